// The mailing and customer packets, read back as the sequence of forms and page breaks each
// prints, and a whole batch of them printed to PDF.
#include "documents/packets.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "data/company.h"
#include "documents/single_forms.h"
#include "platform/print/pdf_backend.h"
#include "support/packet_test.h"
#include "support/pdf_reading.h"

namespace packets_test {

namespace {

// `text` `count` times, joined by blanks.
std::string times(int count, const std::string& text) {
    // times(3, "a") gives "a a a", with blanks only between copies. A count of 0 or less gives "".
    std::string out;
    for (int n = 0; n < count; ++n) out += (n ? " " : "") + text;
    return out;
}

// Declared here so the tests above its definition at the end of the namespace can call it.
void checkPackets(Packets& t, const std::vector<PacketCase>& cases);

TEST_F(Packets, MailingPacketsPrintEachPartysDocumentsThenTheFileCopy) {
    // Unless a case needs a date cutoff, cases use this date mailed.
    const TDateTime in2026 = day(2026, 2, 27);
    const std::string shortParty = "668:ccw np np";
    // Each case gives a label, an order, a date mailed, a packet printer, setup applied to the kit
    // and the expected form sequence. Party groups repeat once per party, and one closing group
    // ends the packet.
    const std::vector<PacketCase> cases = {
        {"short vehicle, no options", 1001, in2026, prtShortVehMailingPacket, kNoSetup,
         times(3, shortParty) + " 668:ccw np"},
        {"short vehicle, billing notices", 1001, in2026, prtShortVehMailingPacket,
         [](DocumentKit& k) { k.company.Billings = true; },
         times(3, "668:ccw np nbi np") + " 668:ccw np"},
        {"short vehicle, separate invoices", 1001, in2026, prtShortVehMailingPacket,
         [](DocumentKit& k) { k.company.Billings = k.company.Cats = true; },
         times(3, "668:ccw np np nbi np np") + " 668:ccw np"},
        {"short vehicle, stored vehicle", 1001, in2026, prtShortVehMailingPacket,
         [](DocumentKit& k) {
             k.company.Billings = true;
             k.order.Other2 = Currency::fromInt(40);
         },
         times(3, "668:ccw np tnsv np") + " 668:ccw np"},
        {"short vehicle, DOJ notice", 1001, in2026, prtShortVehMailingPacket,
         [](DocumentKit& k) { k.company.FDOJ = true; },
         times(3, shortParty) + " v31 np np 668:ccw np"},
        {"short vehicle out of state: the DMV office gets its letter", 1002, in2026,
         prtShortVehMailingPacket, [](DocumentKit& k) { k.company.Billings = true; },
         times(2, "668:ccw np nbi np") + " 668:ccw np osdmv np 668:ccw np"},
        {"short vehicle without parties", 1001, in2026, prtShortVehMailingPacket,
         [](DocumentKit& k) {
             k.state.PartyLines.fill(Lines{});
             k.company.FDOJ = true;
         },
         "v31 np np 668:ccw np"},
        {"long application mailed 12/31/2010", 1004, day(2010, 12, 31), prtLongVehAppsMailing,
         kNoSetup, "656 np np np np np np np"},
        {"long application mailed 12/31/2010, billing notices on sheets of their own", 1004,
         day(2010, 12, 31), prtLongVehAppsMailing,
         [](DocumentKit& k) { k.company.Billings = true; }, "656 np np np np np nbi np np nbi np"},
        {"long application mailed 01/01/2011", 1004, day(2011, 1, 1), prtLongVehAppsMailing,
         kNoSetup, "656-1 np 656-2 np"},
        {"long application mailed 01/01/2011, stored vehicle", 1004, day(2011, 1, 1),
         prtLongVehAppsMailing,
         [](DocumentKit& k) {
             k.company.Billings = true;
             k.order.Other2 = Currency::fromInt(40);
         },
         "656-1 np 656-2 np tnsv np np tnsv np"},
        {"long final", 1006, in2026, prtLongVehFinalMailing, kNoSetup,
         times(2, "280:ccw np np") + " 280:ccw np"},
        {"long final, DOJ notice", 1006, in2026, prtLongVehFinalMailing,
         [](DocumentKit& k) { k.company.FDOJ = true; },
         times(2, "280:ccw np np v31 np np") + " 280:ccw np"},
        {"disposal", 1008, in2026, prtDisposalVehMailing, kNoSetup, "684a:ccw np np 684a:ccw np"},
        {"disposal, billing notices", 1008, in2026, prtDisposalVehMailing,
         [](DocumentKit& k) { k.company.Billings = true; }, "684a:ccw np nbi np 684a:ccw np nbi"},
        {"abandoned, mailed 04/06/2005", 1008, day(2005, 4, 6), prtDisposalVehMailing,
         [](DocumentKit& k) { k.order.TowType = "E"; }, times(2, "684b:ccw np v23 np nbi np")},
        {"abandoned, mailed 04/07/2005", 1008, day(2005, 4, 7), prtDisposalVehMailing,
         [](DocumentKit& k) { k.order.TowType = "E"; }, times(2, "684b:ccw np nbi np")},
        {"abandoned, separate invoices", 1008, in2026, prtDisposalVehMailing,
         [](DocumentKit& k) {
             k.order.TowType = "E";
             k.company.Cats = true;
         },
         "684b:ccw np np nbi np 684b:ccw np np nbi np np"},
        {"short boat", 1003, in2026, prtShortBoatMailingPacket, kNoSetup,
         times(3, "156b:ccw np nbi np")},
        {"short boat, separate invoices and statement of facts", 1003, in2026,
         prtShortBoatMailingPacket, [](DocumentKit& k) { k.company.Cats = k.company.NoSOF = true; },
         times(2, "156b:ccw np np nbi np np") + " 156b:ccw np np nbi np 256a np 256b"},
        {"long boat application, legal notices not certified", 1005, in2026, prtLongBoatAppsMailing,
         kNoSetup, "152:ccw np"},
        {"long boat application, legal notices certified (the AZ office too)", 1005, in2026,
         prtLongBoatAppsMailing, [](DocumentKit& k) { k.order.CustUseNotice = true; },
         times(3, "152:ccw np nbi np") + " 152:ccw np"},
        {"long boat application, certified, stored vessel", 1005, in2026, prtLongBoatAppsMailing,
         [](DocumentKit& k) {
             k.order.CustUseNotice = true;
             k.order.Other2 = Currency::fromInt(40);
         },
         times(3, "152:ccw np tnsv np") + " 152:ccw np"},
        {"long boat final", 1007, in2026, prtLongBoatFinalMailing,
         [](DocumentKit& k) { k.state.SkipFinalNewPage = true; },
         times(2, "166:ccw np np") + " 166:ccw np"},
    };
    // Runs each case through the fixture's check, in table order.
    checkPackets(*this, cases);
}

TEST_F(Packets, CustomerPacketsFollowTheCompanyOptions) {
    const TDateTime in2026 = day(2026, 2, 27);
    // Matches the in-state sequence of AppForRegistration in the DMV form tests.
    const std::string appReg = "343-1 np 343-2 np 156-1 np";
    const std::vector<PacketCase> cases = {
        {"short vehicle, no options", 1001, in2026, prtShortVehCustomerPacket, kNoSetup,
         "168a np np"},
        {"short vehicle, cover sheet ticked", 1001, in2026, prtShortVehCustomerPacket,
         [](DocumentKit& k) { k.coverSheet = true; }, "cover np np 168a np np"},
        {"short vehicle, every option", 1001, in2026, prtShortVehCustomerPacket,
         [](DocumentKit& k) {
             TCompany& co = k.company;
             co.Extract = co.NoApp = co.Transfer = co.NoSOF = true;
             co.Notice = 2;
             co.Warrenty = 2;
             k.order.ReqNo = "C1001";
         },
         "168a np ksr np " + appReg + " np 138a np 138b np " + times(2, "668:ccw np np") +
             " wssv:ccw np np wssv:ccw np np 256a np 256b"},
        {"trouble sheet with facts, and a mail-log page", 1001, in2026, prtShortVehCustomerPacket,
         [](DocumentKit& k) {
             k.company.Trouble = true;
             k.order.Facts = "Towed from a closed lot";
             k.order.DMV3 = "4";
         },
         "tt:ccw np np np np 168a np np"},
        {"trouble sheet without facts", 1001, in2026, prtShortVehCustomerPacket,
         [](DocumentKit& k) { k.company.Trouble = true; }, "168a np np"},
        {"long application mailed 12/31/2010", 1004, day(2010, 12, 31), prtLongVehAppsCustomer,
         kNoSetup, "656 np np np"},
        {"long application mailed 01/01/2011", 1004, day(2011, 1, 1), prtLongVehAppsCustomer,
         kNoSetup, "656-1 np 656-2"},
        {"long final, no options", 1006, in2026, prtLongVehFinalCustomer, kNoSetup,
         "280:ccw np np 168 np"},
        {"long final, every option", 1006, in2026, prtLongVehFinalCustomer,
         [](DocumentKit& k) {
             TCompany& co = k.company;
             co.Extract = co.IncludeLongApp = co.Transfer = true;
             co.Warrenty = 1;
             k.order.ReqNo = "C1001";
             k.coverSheet = true;
         },
         "cover np np 280:ccw np np 168 np ksr np " + appReg + " np 138a np 138b np wslb:ccw np"},
        {"disposal mailed 2026", 1008, in2026, prtDisposalVehCustomer,
         [](DocumentKit& k) { k.state.SkipFinalNewPage = true; }, "684a:ccw np np 686a np"},
        {"disposal mailed 04/06/2005: the older statement ends its page", 1008, day(2005, 4, 6),
         prtDisposalVehCustomer, [](DocumentKit& k) { k.state.SkipFinalNewPage = true; },
         "684a:ccw np np v18 np np"},
        {"abandoned mailed 2026, vehicle report once at the end", 1008, in2026,
         prtDisposalVehCustomer,
         [](DocumentKit& k) {
             k.order.TowType = "E";
             k.company.Extract = true;
             k.order.ReqNo = "C1001";
         },
         "684b:ccw np v49 np np ksr"},
        {"abandoned mailed 04/06/2005", 1008, day(2005, 4, 6), prtDisposalVehCustomer,
         [](DocumentKit& k) { k.order.TowType = "E"; }, "684b:ccw np v23 np v32 np np"},
        {"short boat, no options", 1003, in2026, prtShortBoatCustomerPacket, kNoSetup,
         "156b:ccw np np 177 np np"},
        {"short boat, every option", 1003, in2026, prtShortBoatCustomerPacket,
         [](DocumentKit& k) {
             TCompany& co = k.company;
             co.NoApp = co.Transfer = true;
             co.Warrenty = 1;
         },
         "156b:ccw np np 177 np np " + appReg + " np 138a np 138b np wssb:ccw np"},
        {"long boat application", 1005, in2026, prtLongBoatAppsCustomer, kNoSetup, "152:ccw"},
        {"long boat final", 1007, in2026, prtLongBoatFinalCustomer,
         [](DocumentKit& k) { k.company.Warrenty = 1; }, "166:ccw np np 178 np np wslb:ccw np"},
    };
    // Same loop as the mailing test.
    checkPackets(*this, cases);
}

TEST_F(Packets, DisposalPacketsStopForAnOrderWithoutADateMailed) {
    // Both disposal packets must refuse an order whose date mailed is 0.
    for (auto packet : {prtDisposalVehMailing, prtDisposalVehCustomer}) {
        load(1008, 0);
        kit.order.TowType = "E";
        // The inner catch checks the message and then rethrows, so EXPECT_THROW still sees the
        // EOrderNotPrintable type.
        EXPECT_THROW(
            {
                try {
                    sequence(packet);
                } catch (const EOrderNotPrintable& e) {
                    EXPECT_STREQ(e.what(), "Error with Order#: 1008.");
                    throw;
                }
            },
            EOrderNotPrintable);
    }
}

// A full batch of the kit's orders (mailing packet, new page, customer packet, for every order)
// printed into one PDF, kept in the build folder for a person to look at.
TEST_F(Packets, EveryPacketOfTheKitsOrdersPrintsIntoOnePdfPageForPage) {
    // Taken by position from singleForms(), so reordering that list changes which packets run
    // here.
    const FormChoice& customerPacket = singleForms()[19];
    const FormChoice& mailingPacket = singleForms()[20];
    // The batch runs twice, first against the recorder and then against a PDF printer. The two
    // page counts can then be compared.
    auto batch = [&](DocumentContext& c) {
        c.frame.StartPrintJob("Packets of the kit's orders", "Portrait", "Duplex");
        for (const DocumentKit::OrderSeed& seed : DocumentKit::orderSeeds()) {
            // Each order is reloaded and the options switched on again before printing, so nothing
            // carries over from the previous order's edits.
            load(seed.order, day(2026, 2, 27));
            kit.company.Billings = kit.company.Extract = kit.company.Transfer = true;
            kit.company.Warrenty = 1;
            kit.order.ReqNo = "C" + std::to_string(seed.order);
            // Built after ReqNo and the options are set, from the reloaded order's Hold and
            // TowType.
            const FormTarget target{kit.order.Hold, kit.order.TowType};
            mailingPacket.print(c, target);
            c.frame.Printer().NewPage();
            customerPacket.print(c, target);
            c.frame.Printer().NewPage();
        }
        c.frame.EndPrintJob();
    };
    kit.recorder().clear();
    DocumentContext recorded = kit.context();
    batch(recorded);
    const std::vector<PrintOp>& ops = kit.recorder().ops();
    // Pages are NewPage operations plus one, since the first page needs no NewPage. For example,
    // two NewPage operations give three pages.
    const auto recordedPages = 1 + std::count_if(ops.begin(), ops.end(), [](const PrintOp& op) {
                                   return op.kind == PrintOp::Kind::NewPage;
                               });
    const std::string sequence = packetSequence(ops);
    EXPECT_NE(sequence.find("668:ccw"), std::string::npos);
    EXPECT_NE(sequence.find("684a:ccw"), std::string::npos);
    EXPECT_NE(sequence.find("ksr"), std::string::npos);

    const std::string pdf = CLAIMDESK_BINARY_DIR "/claimdesk-packets.pdf";
    // The old file is removed first, so pdfinfo cannot read a stale PDF if this run writes none.
    // Failure to remove a missing file is ignored.
    std::remove(pdf.c_str());
    TReportPrinter pdfPrinter(std::make_unique<PdfBackend>(pdf));
    DocumentContext printed = kit.context(pdfPrinter);
    batch(printed);
    // The recorded run must span more than 100 pages for the comparison below to mean much.
    EXPECT_GT(recordedPages, 100);
    const QString info = runTool("pdfinfo", {QString::fromStdString(pdf)});
    // The page count is read from pdfinfo's "Pages:" line. ASSERT stops before captured(1) if the
    // line is absent, and the tool's output is shown.
    const QRegularExpressionMatch pages = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
    ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
    EXPECT_EQ(pages.captured(1).toLong(), recordedPages);
}

// Runs each case through the fixture's check, in table order.
void checkPackets(Packets& t, const std::vector<PacketCase>& cases) {
    for (const PacketCase& k : cases) t.check(k);
}

}  // namespace

}  // namespace packets_test
