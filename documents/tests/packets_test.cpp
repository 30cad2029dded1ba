// The packets, the single-form choices and the customer reprints, read back as the sequence of
// forms and page breaks each prints.
#include "documents/packets.h"

#include <functional>

#include "data/data_module.h"
#include "data/text_helpers.h"
#include "documents/certifications.h"
#include "documents/disposal_notices.h"
#include "documents/letters.h"
#include "documents/lien_applications.h"
#include "documents/notices.h"
#include "documents/other_dmv_forms.h"
#include "documents/parties.h"
#include "documents/reprints.h"
#include "documents/single_forms.h"
#include "documents/vehicle_report.h"
#include "support/document_test.h"
#include "xb_dataset.h"

namespace {

// Documents that print no form image, named by a text only they print.
const std::pair<std::string, std::string> kTextDocuments[] = {
    {"ATTENTION Foreign State Vehicle Titling Authority:", "osdmv"},
    {"Instructions to Lienholder:", "cover"},
    {kVehicleReportHeading, "ksr"},
};

// formSequence, with the documents of kTextDocuments in it too.
std::string packetSequence(const std::vector<PrintOp>& ops) {
    std::string out;
    for (const PrintOp& op : ops) {
        std::string token = formSequence({op});
        if (token.empty() && op.kind == PrintOp::Kind::Text)
            for (const auto& [text, name] : kTextDocuments)
                if (op.text == text) token = name;
        if (token.empty()) continue;
        if (!out.empty()) out += ' ';
        out += token;
    }
    return out;
}

class Packets : public DocumentTest {
  protected:
    Packets() {
        // Marked images and vector forms for the documents the kit leaves without.
        for (const char* number : {"256a", "343-1", "343-2", "wssb", "wssv"})
            kit.addFormImage(number, number);
        kit.reloadForms();
        for (int id : {31, 38, 42}) {
            kit.addRow("tbForms", {{"FORMID", std::to_string(id)}, {"PAGE", "P"}});
            kit.addRow("tbFData", {{"FORMID", std::to_string(id)},
                                   {"TYPE", "T"},
                                   {"X1", "0.5"},
                                   {"Y1", "0.5"},
                                   {"SIZE", "10"},
                                   {"TEXT", vectorFormMarker(id)}});
        }
    }
    // Loads the order mailed on `mailed` with its customer and parties, as a run does.
    void load(int orderNo, TDateTime mailed) {
        kit.loadOrder(orderNo);
        kit.order.Lien = mailed;
        kit.customer.LoadByCode(kit.order.Customer);
        DocumentContext c = kit.context();
        kit.state.RunPartyCount = kit.order.Rli =
            CollectNames(c, orderNo, Right(kit.order.Hold, 1), kit.order.TowType, kit.order.State,
                         kit.order.Letter);
        kit.state.RunMailDate = day(2026, 3, 2);
    }
    std::string sequence(const std::function<void(DocumentContext&)>& printer) {
        kit.recorder().clear();
        DocumentContext c = kit.context();
        c.frame.StartPrintJob("Packet", "Portrait", "Duplex");
        printer(c);
        c.frame.EndPrintJob();
        return packetSequence(kit.recorder().ops());
    }

  public:
    template <class Case>
    void check(const Case& k) {
        load(k.order, k.mailed);
        kit.company.Load();
        kit.coverSheet = false;
        k.setup(kit);
        EXPECT_EQ(sequence(k.packet), k.expected) << k.what;
    }
};

// `text` `count` times, joined by blanks.
std::string times(int count, const std::string& text) {
    std::string out;
    for (int n = 0; n < count; ++n) out += (n ? " " : "") + text;
    return out;
}

using Setup = std::function<void(DocumentKit&)>;
const Setup kNone = [](DocumentKit&) {};

struct PacketCase {
    const char* what;
    int order;
    TDateTime mailed;
    void (*packet)(DocumentContext&);
    Setup setup;
    std::string expected;
};

void checkPackets(Packets& t, const std::vector<PacketCase>& cases);

TEST_F(Packets, MailingPacketsPrintEachPartysDocumentsThenTheFileCopy) {
    const TDateTime in2026 = day(2026, 2, 27);
    const std::string shortParty = "668:ccw np np";
    const std::vector<PacketCase> cases = {
        {"short vehicle, no options", 1001, in2026, prtShortVehMailingPacket, kNone,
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
         kNone, "656 np np np np np np np"},
        {"long application mailed 12/31/2010, billing notices on sheets of their own", 1004,
         day(2010, 12, 31), prtLongVehAppsMailing,
         [](DocumentKit& k) { k.company.Billings = true; }, "656 np np np np np nbi np np nbi np"},
        {"long application mailed 01/01/2011", 1004, day(2011, 1, 1), prtLongVehAppsMailing, kNone,
         "656-1 np 656-2 np"},
        {"long application mailed 01/01/2011, stored vehicle", 1004, day(2011, 1, 1),
         prtLongVehAppsMailing,
         [](DocumentKit& k) {
             k.company.Billings = true;
             k.order.Other2 = Currency::fromInt(40);
         },
         "656-1 np 656-2 np tnsv np np tnsv np"},
        {"long final", 1006, in2026, prtLongVehFinalMailing, kNone,
         times(2, "280:ccw np np") + " 280:ccw np"},
        {"long final, DOJ notice", 1006, in2026, prtLongVehFinalMailing,
         [](DocumentKit& k) { k.company.FDOJ = true; },
         times(2, "280:ccw np np v31 np np") + " 280:ccw np"},
        {"disposal", 1008, in2026, prtDisposalVehMailing, kNone, "684a:ccw np np 684a:ccw np"},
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
        {"short boat", 1003, in2026, prtShortBoatMailingPacket, kNone,
         times(3, "156b:ccw np nbi np")},
        {"short boat, separate invoices and statement of facts", 1003, in2026,
         prtShortBoatMailingPacket, [](DocumentKit& k) { k.company.Cats = k.company.NoSOF = true; },
         times(2, "156b:ccw np np nbi np np") + " 156b:ccw np np nbi np 256a np 256b"},
        {"long boat application, legal notices not certified", 1005, in2026, prtLongBoatAppsMailing,
         kNone, "152:ccw np"},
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
    checkPackets(*this, cases);
}

TEST_F(Packets, CustomerPacketsFollowTheCompanyOptions) {
    const TDateTime in2026 = day(2026, 2, 27);
    const std::string appReg = "343-1 np 343-2 np 156-1 np";
    const std::vector<PacketCase> cases = {
        {"short vehicle, no options", 1001, in2026, prtShortVehCustomerPacket, kNone, "168a np np"},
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
         kNone, "656 np np np"},
        {"long application mailed 01/01/2011", 1004, day(2011, 1, 1), prtLongVehAppsCustomer, kNone,
         "656-1 np 656-2"},
        {"long final, no options", 1006, in2026, prtLongVehFinalCustomer, kNone,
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
        {"short boat, no options", 1003, in2026, prtShortBoatCustomerPacket, kNone,
         "156b:ccw np np 177 np np"},
        {"short boat, every option", 1003, in2026, prtShortBoatCustomerPacket,
         [](DocumentKit& k) {
             TCompany& co = k.company;
             co.NoApp = co.Transfer = true;
             co.Warrenty = 1;
         },
         "156b:ccw np np 177 np np " + appReg + " np 138a np 138b np wssb:ccw np"},
        {"long boat application", 1005, in2026, prtLongBoatAppsCustomer, kNone, "152:ccw"},
        {"long boat final", 1007, in2026, prtLongBoatFinalCustomer,
         [](DocumentKit& k) { k.company.Warrenty = 1; }, "166:ccw np np 178 np np wslb:ccw np"},
    };
    checkPackets(*this, cases);
}

TEST_F(Packets, DisposalPacketsStopForAnOrderWithoutADateMailed) {
    for (auto packet : {prtDisposalVehMailing, prtDisposalVehCustomer}) {
        load(1008, 0);
        kit.order.TowType = "E";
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

void checkPackets(Packets& t, const std::vector<PacketCase>& cases) {
    for (const PacketCase& k : cases) t.check(k);
}

}  // namespace
