#include "documents/mail_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "data/data_module.h"
#include "data/order.h"
#include "data/rli.h"
#include "data/text_helpers.h"
#include "documents/cert_numbers.h"
#include "platform/print/print_font.h"
#include "support/document_kit.h"
#include "support/placed_texts.h"
#include "xb_fault.h"
#include "xb_text.h"

namespace mail_log_test {

namespace {

constexpr const char* kBatch20 = "94071118990000000018";  // serial 1, check digit 8
constexpr const char* kBatch22 = "9205590175547700000015";

// Marks the kit's orders as mailed in one batch on `date`.
void mail(DocumentKit& kit, const std::vector<int>& orders, const std::string& batch,
          TDateTime date) {
    for (int n : orders) {
        kit.loadOrder(n);
        kit.order.DMV2 = batch;
        kit.order.Lien = date;
        ASSERT_TRUE(kit.order.Save(n));
    }
}

// The texts of page `page` (1-based) by row, keyed by x.
std::map<int, std::map<double, std::string>> rowsOf(const RecordingBackend& rec, int page) {
    std::map<int, std::map<double, std::string>> rows;
    int p = 1;
    for (const PrintOp& op : rec.ops()) {
        if (op.kind == PrintOp::Kind::NewPage) ++p;
        if (op.kind != PrintOp::Kind::Text || p != page || op.y1 < 1.25 || op.y1 > 6.6) continue;
        rows[static_cast<int>(std::lround((op.y1 - 1.3) / 0.12))][op.x1] = op.text;
    }
    return rows;
}

std::string textAt(const RecordingBackend& rec, double x, double y, int page = 1) {
    int p = 1;
    for (const PrintOp& op : rec.ops()) {
        if (op.kind == PrintOp::Kind::NewPage) ++p;
        if (op.kind == PrintOp::Kind::Text && p == page && std::abs(op.x1 - x) < 1e-6 &&
            std::abs(op.y1 - y) < 1e-6)
            return op.text;
    }
    return "<none>";
}

std::string storedCert(int recNo) {
    TRli p;
    p.LoadByRecNo(recNo);
    return p.CertNo;
}

// The disk fills while the second order's numbers are stored: the log ends there, naming that
// order as printed but not marked with the disk full as the reason; the first is stored, the
// third is not on the log.
TEST(MailLog, AnOrderWhoseNumbersCannotBeStoredEndsTheLog) {
    DocumentKit kit;
    DocumentContext c = kit.context();
    const TDateTime day = dates::EncodeDate(2007, 5, 13);
    mail(kit, {1001, 1002, 1006}, kBatch20, day);
    int posts = 0;
    kit.data->tbRLI.BeforePost = [&posts](TDataSet&) {
        if (++posts == 4) xbfault::SetPlan({xbfault::kWrite, 1, xbfault::Action::Fail});
    };
    std::string said;
    try {
        StartMailLog(c, kBatch20, false, false, day);
    } catch (const std::exception& e) {
        said = e.what();
    }
    kit.data->tbRLI.BeforePost = nullptr;
    xbfault::ClearPlan();
    EXPECT_EQ(said.rfind("Only the first mail-log line of order 1002 came out, but it is not "
                         "marked printed.\r\n"
                         "The disk is full: Error writing to ",
                         0),
              0u)
        << said;
    std::set<std::string> logged;
    for (auto& [r, cols] : rowsOf(kit.recorder(), 1)) logged.insert(cols[0.25]);
    EXPECT_EQ(logged.count("1001-I-S"), 1u);
    EXPECT_EQ(logged.count("1002-R-S"), 1u);
    EXPECT_EQ(logged.count("1006-R-R"), 0u);
    kit.loadOrder(1001);
    EXPECT_EQ(kit.order.Rli, 3);
}

// A ten-digit order of the widest values, with a four-figure certified fee and with the widest
// fee the column holds, under 22-digit numbers: every text of the log whole on the sheet and
// none over another, measured in the recorder's font metrics.
TEST(MailLog, TenDigitOrdersAndWideFeesStayWholeOnTheSheet) {
    constexpr int kOrder = 2147470001;
    const std::string order = std::to_string(kOrder);
    for (const Currency fee : {Currency::fromUnits(12345600), Currency::fromUnits(9999999999900)}) {
        DocumentKit kit;
        DocumentContext c = kit.context();
        const TDateTime day = dates::EncodeDate(2026, 3, 10);
        kit.addRow("tbOrders", {{"ORDER", order},
                                {"HOLD", "RL"},
                                {"STATE", "NV"},
                                {"CUSTOMER", "B1"},
                                {"VIN", widest(20)},
                                {"LIC", widest(7)}});
        for (const char* type : {"R", "L"})
            kit.addParty(kOrder, type, widest(40), widest(40), widest(40), widest(30), "NV",
                         "897110250");
        mail(kit, {kOrder}, kBatch22, day);
        kit.company.Cert = fee;
        kit.company.MFee = fee;
        StartMailLog(c, kBatch22, false, false, day);

        const std::string feeText = fee.toString(2);
        EXPECT_EQ(placementFaults(kit.recorder()), std::vector<std::string>{}) << feeText;
        std::multiset<std::string> texts;
        for (const PrintOp& op : kit.recorder().ops())
            if (op.kind == PrintOp::Kind::Text) texts.insert(op.text);
        for (const std::string& id : {order + "-R-R", order + "-L-R", "R-" + order + "-I"})
            EXPECT_EQ(texts.count(id), 1u) << id;
        EXPECT_EQ(texts.count(feeText), 3u) << feeText;
    }
}

TEST(MailLog, PrintsTheBatchInTextOrderAndWritesTheNumbersBack) {
    DocumentKit kit;
    DocumentContext c = kit.context();
    const TDateTime day = dates::EncodeDate(2007, 5, 13);
    kit.addRow("tbOrders", {{"ORDER", "10000"},
                            {"HOLD", "NL"},
                            {"STATE", "CA"},
                            {"CUSTOMER", "B1"},
                            {"VIN", "XYZ123456"},
                            {"LIC", "9ABC123"}});
    const int stored = kit.addParty(10000, "L", "BANK", "", "1 Vault", "Reno", "NV", "89501",
                                    "70001234567890123456");
    mail(kit, {10000, 1001, 1002, 1006}, kBatch20, day);
    mail(kit, {1004}, kBatch20, day + 1);            // another day
    mail(kit, {1011}, "94071118990000000025", day);  // another batch
    kit.company.CustomerLegal = false;

    StartMailLog(c, kBatch20, false, false, day + 0.5);
    const RecordingBackend& rec = kit.recorder();
    ASSERT_FALSE(rec.ops().empty());
    EXPECT_EQ(rec.ops().front().job.title, "Lien Mail Log - 94071118990000000018");

    auto rows = rowsOf(rec, 1);
    // 10000 (one party, N class without the certified condition: shows its stored number),
    // 1001 (R, L, I), 1002 (R, L, NV office), 1006 (class R: every party certified).
    std::vector<std::string> firsts;
    for (auto& [r, cols] : rows) firsts.push_back(cols[0.25]);
    EXPECT_EQ(firsts,
              (std::vector<std::string>{"10000-L-N", "1001-R-S", "1001-L-S", "1001-I-S", "1002-R-S",
                                        "1002-L-S", "S-1002-I", "1006-R-R", "1006-L-R"}));
    EXPECT_EQ(rows[0][9.35], "70001234567890123456");
    EXPECT_EQ(rows[0][10.65], "4.64");
    EXPECT_EQ(rows[1][0.85], "OWNER 1001 ");  // NAME, a blank and an empty NAME2
    EXPECT_EQ(rows[1][4.45], "1001 Main St");
    EXPECT_EQ(rows[1][6.55], "San Jose, CA 95112-0001");
    EXPECT_EQ(rows[1][8.85], "101001");
    EXPECT_EQ(rows[1].count(9.35), 0u);
    EXPECT_EQ(rows[1][10.65], "0.30");
    EXPECT_EQ(rows[2][0.85], "LENDER 1001 LOAN DEPT");
    EXPECT_EQ(rows[2][6.55], "Fresno, CA 93706");
    EXPECT_EQ(rows[6][0.85], "Nevada DMV Records");
    EXPECT_EQ(rows[6][4.45], "555 Wright Way");
    EXPECT_EQ(rows[6][6.55], "Carson City, NV 89711");
    EXPECT_EQ(rows[6][10.65], "0.30");
    // The first new number is the batch serial plus one; the next follows without a gap.
    EXPECT_EQ(rows[7][9.35], "94071118990000000025");
    EXPECT_EQ(rows[8][9.35], "94071118990000000032");
    EXPECT_EQ(rows[8][10.65], "4.64");
    EXPECT_EQ(textAt(rec, 1.25, 6.85), "9");
    EXPECT_EQ(textAt(rec, 8.2, 6.85), "Bundled With Cert #94071118990000000018");
    EXPECT_EQ(textAt(rec, 8.2, 6.97), "Date Prepared: 05/13/2007");

    // Written back: the numbers, and per order its pieces and legal owners.
    EXPECT_EQ(storedCert(stored), "70001234567890123456");
    kit.loadOrder(1006);
    EXPECT_EQ(kit.order.Rli, 2);
    EXPECT_EQ(kit.order.Mileage, 1);
    kit.loadOrder(1002);
    EXPECT_EQ(kit.order.Rli, 2);  // the DMV office is a piece but no party
    kit.loadOrder(1004);
    EXPECT_EQ(kit.order.Rli, 0);

    // A second run keeps the stored numbers; with renumbering they are given afresh.
    kit.recorder().clear();
    StartMailLog(c, kBatch20, false, false, day);
    EXPECT_EQ(rowsOf(rec, 1)[8][9.35], "94071118990000000032");
    kit.recorder().clear();
    StartMailLog(c, kBatch20, false, true, day);
    EXPECT_EQ(rowsOf(rec, 1)[7][9.35], "94071118990000000025");
}

TEST(MailLog, TwentyTwoDigitBatchesNumberEachCertifiedLineApart) {
    DocumentKit kit;
    DocumentContext c = kit.context();
    const TDateTime day = dates::EncodeDate(2012, 3, 1);
    mail(kit, {1006, 1007}, kBatch22, day);
    kit.company.Cert = Currency::fromInt(3);
    StartMailLog(c, kBatch22, false, false, day);
    auto rows = rowsOf(kit.recorder(), 1);
    std::vector<std::string> numbers;
    for (auto& [r, cols] : rows) numbers.push_back(cols[9.35]);
    EXPECT_EQ(numbers,
              (std::vector<std::string>{"9205590175547700000022", "9205590175547700000039",
                                        "9205590175547700000046", "9205590175547700000053"}));
    EXPECT_EQ(rows[0][10.65], "3.00");
}

TEST(MailLog, BreaksThePageBeforeAnOrderThatDoesNotFit) {
    DocumentKit kit;
    DocumentContext c = kit.context();
    const TDateTime day = dates::EncodeDate(2010, 1, 4);
    // 15, 15 and 13 pieces fill 43 rows; the two of 1008 would pass row 44.
    for (const auto& [order, extra] : {std::pair{1001, 12}, {1004, 13}, {1006, 11}})
        for (int i = 0; i < extra; ++i)
            kit.addParty(order, "I", "CLAIMANT " + std::to_string(order) + "-" + std::to_string(i));
    mail(kit, {1001, 1004, 1006, 1008}, kBatch20, day);
    StartMailLog(c, kBatch20, false, false, day);
    const RecordingBackend& rec = kit.recorder();
    EXPECT_EQ(rowsOf(rec, 1).size(), 43u);
    EXPECT_EQ(textAt(rec, 1.25, 6.85, 1), "43");
    EXPECT_EQ(rowsOf(rec, 2).size(), 2u);
    EXPECT_EQ(textAt(rec, 9.75, 0.85, 2), "PAGE: 2");
    EXPECT_EQ(textAt(rec, 1.25, 6.85, 2), "2");
}

// The log lists the parties the notices went to: an order with more parties than a party list
// holds logs, counts and numbers only those that were sent a notice.
TEST(MailLog, ListsOnlyThePartiesTheNoticesAddressed) {
    DocumentKit kit;
    DocumentContext c = kit.context();
    const TDateTime day = dates::EncodeDate(2010, 1, 4);
    for (int i = 0; i < 15; ++i) kit.addParty(1006, "I", "CLAIMANT " + std::to_string(i));
    mail(kit, {1006}, kBatch20, day);
    StartMailLog(c, kBatch20, false, false, day);
    const RecordingBackend& rec = kit.recorder();
    auto rows = rowsOf(rec, 1);
    EXPECT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows[14][0.85], "CLAIMANT 12");
    EXPECT_EQ(textAt(rec, 1.25, 6.85), "15");
    kit.loadOrder(1006);
    EXPECT_EQ(kit.order.Rli, 15);
    TXbDataSet& parties = kit.data->tbRLI;
    ASSERT_TRUE(parties.Locate("NAME", Variant("CLAIMANT 13"), 0));
    EXPECT_TRUE(IsBlank(parties.FieldByName("CERTNO").AsString()));
}

// A value wider than its column is cut where the next column begins; the table keeps it whole.
TEST(MailLog, AValueWiderThanItsColumnIsCutAtTheNext) {
    DocumentKit kit;
    DocumentContext c = kit.context();
    const TDateTime day = dates::EncodeDate(2010, 1, 4);
    const int row =
        kit.addParty(1006, "I", "CLAIMANT", "", "1 Long Rd", "WWWWWWWWWWWWWWWWWWWW", "CA", "93001");
    mail(kit, {1006}, kBatch20, day);
    StartMailLog(c, kBatch20, false, false, day);
    const RecordingBackend& rec = kit.recorder();
    std::string shown;
    double room = 0;
    for (const PrintOp& op : rec.ops())
        if (op.kind == PrintOp::Kind::Text && std::abs(op.x1 - 6.55) < 1e-6 &&
            op.text.rfind("WWW", 0) == 0) {
            shown = op.text;
            room = textWidthInches(op.font, QString::fromStdString(op.text));
        }
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(room, 8.25 - 6.55) << shown;
    EXPECT_LT(shown.size(), std::string("WWWWWWWWWWWWWWWWWWWW, CA 93001").size());
    TRli p;
    p.LoadByRecNo(row);
    EXPECT_EQ(xbTrimSpaces(p.City), "WWWWWWWWWWWWWWWWWWWW");
}

// A party that joins the batch after the first log gets a number of its own on the next run;
// the stored numbers of the other lines stay as they are.
TEST(MailLog, ASecondRunGivesAJoiningPartyANumberNoOtherLineHas) {
    for (const char* batch : {kBatch20, kBatch22}) {
        DocumentKit kit;
        DocumentContext c = kit.context();
        const TDateTime day = dates::EncodeDate(2012, 3, 1);
        mail(kit, {1006, 1007}, batch, day);
        const auto numbers = [&] {
            std::vector<std::string> out;
            for (auto& [r, cols] : rowsOf(kit.recorder(), 1)) out.push_back(cols[9.35]);
            return out;
        };
        StartMailLog(c, batch, false, false, day);
        const std::vector<std::string> first = numbers();
        ASSERT_EQ(first.size(), 4u) << batch;

        kit.addParty(1006, "I", "LATE CLAIMANT", "", "5 Yard Rd", "Hayward", "CA", "94541");
        kit.recorder().clear();
        StartMailLog(c, batch, false, false, day);
        const std::vector<std::string> second = numbers();
        ASSERT_EQ(second.size(), 5u) << batch;
        const std::set<std::string> distinct(second.begin(), second.end());
        EXPECT_EQ(distinct.size(), 5u) << batch;
        EXPECT_EQ(distinct.count(batch), 0u) << batch;
        for (const std::string& n : first) EXPECT_EQ(distinct.count(n), 1u) << batch << " " << n;
    }
}

// Renumbering gives no line a number that another line of the run keeps: here the stored
// number of a class N owner is the first one the batch would give.
TEST(MailLog, RenumberingSkipsTheNumbersOtherLinesKeep) {
    for (const auto& [batch, kept] :
         {std::pair{kBatch20, "94071118990000000025"}, {kBatch22, "9205590175547700000022"}}) {
        DocumentKit kit;
        DocumentContext c = kit.context();
        const TDateTime day = dates::EncodeDate(2012, 3, 1);
        kit.addRow("tbOrders", {{"ORDER", "10000"}, {"HOLD", "NL"}, {"STATE", "CA"}});
        const int keeper =
            kit.addParty(10000, "L", "BANK", "", "1 Vault", "Reno", "NV", "89501", kept);
        mail(kit, {10000, 1006}, batch, day);
        kit.company.CustomerLegal = false;
        StartMailLog(c, batch, false, true, day);
        std::vector<std::string> numbers;
        for (auto& [r, cols] : rowsOf(kit.recorder(), 1))
            for (double x : {9.25, 9.35})
                if (cols.count(x)) numbers.push_back(cols[x]);
        ASSERT_EQ(numbers.size(), 3u) << batch;
        EXPECT_EQ(numbers[0], kept);
        EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), 3u) << batch;
        EXPECT_EQ(storedCert(keeper), kept);
        std::set<std::string> stored;
        TXbDataSet& parties = kit.data->tbRLI;
        for (parties.First(); !parties.Eof(); parties.Next()) {
            const std::string n = parties.FieldByName("CERTNO").AsString();
            const int order = parties.FieldByName("ORDER").AsInteger();
            if ((order == 10000 || order == 1006) && !IsBlank(n)) {
                EXPECT_TRUE(stored.insert(n).second) << batch << " twice: " << n;
            }
        }
    }
}

// The dialog's OK checks the number before anything is read or printed, and asks before it
// gives every certified piece a new number.
TEST(MailLog, OkChecksTheNumberAndAsksBeforeRenumbering) {
    DocumentKit kit;
    DocumentContext c = kit.context();
    const TDateTime day = dates::EncodeDate(2010, 1, 4);
    mail(kit, {1006}, kBatch20, day);
    MailLogSettings s;
    s.mailDate = day;
    for (const char* bad :
         {"94071118990000000019", "9407111899000000001", "", "94071118990000000O18"}) {
        s.certNumber = bad;
        kit.dialogs.expectMessage(ui::MessageKind::Error, kInvalidCertNumber);
        EXPECT_FALSE(RunMailLog(c, s)) << bad;
    }
    EXPECT_TRUE(kit.recorder().ops().empty());

    // The registered owner of 1006 (class R: certified) holds a number already.
    TXbDataSet& parties = kit.data->tbRLI;
    ASSERT_TRUE(parties.Locate("ORDER", Variant(1006), 0));
    parties.Edit();
    parties.FieldByName("CERTNO").SetAsString("70001234567890123456");
    parties.Post();
    const auto shown = [&] { return rowsOf(kit.recorder(), 1)[0][9.35]; };
    s.certNumber = kBatch20;
    ASSERT_TRUE(RunMailLog(c, s));
    EXPECT_EQ(shown(), "70001234567890123456");

    kit.recorder().clear();
    s.renumberCerts = true;
    kit.dialogs.expectQuestion(kRenumberCertsQuestion, false);
    EXPECT_FALSE(RunMailLog(c, s));
    EXPECT_TRUE(kit.recorder().ops().empty());
    kit.dialogs.expectQuestion(kRenumberCertsQuestion, true);
    EXPECT_TRUE(RunMailLog(c, s));
    EXPECT_EQ(shown(), "94071118990000000025");
}

TEST(MailLog, ShortBoatVariantLogsTheBatchsShortLiensOnOnePortraitJob) {
    DocumentKit kit;
    DocumentContext c = kit.context();
    const TDateTime day = dates::EncodeDate(2010, 1, 4);
    mail(kit, {1001, 1003, 1004}, kBatch20, day);
    mail(kit, {1009}, kBatch20, day + 1);
    StartMailLogBoats(c, kBatch20, false, false, day);
    const RecordingBackend& rec = kit.recorder();
    EXPECT_EQ(rec.ops().front().job.title, "Short Boat Lien Mail Log");
    EXPECT_EQ(rec.ops().front().job.orientation, TOrientation::Portrait);
    std::vector<std::string> firsts;
    for (auto& [r, cols] : rowsOf(rec, 1)) firsts.push_back(cols[0.25]);
    EXPECT_EQ(firsts, (std::vector<std::string>{"1001-R-S", "1001-L-S", "1001-I-S", "1003-R-S",
                                                "1003-L-S"}));
    EXPECT_EQ(textAt(rec, 1.25, 6.85), "5");
    EXPECT_FALSE(kit.data->tbOrders.Filtered());
}

}  // namespace

}  // namespace mail_log_test
