/*
 * Tests the certification printers (the vehicle and vessel forms, the new bill of sale and the
 * credit protection agreement) by running each inside a print job and checking the recorded print
 * operations: where each text landed, which boxes got an "X", which forms were laid down and on
 * which page a text first appears. The fixture's load() puts a known order into the DocumentKit,
 * and print() then builds a fresh DocumentContext, starts a job, calls the printer, ends the job
 * and returns the ops. The printer's return value is kept in result. VesselCertifications and
 * CreditProtection reuse that fixture and adjust the order, customer and form tables in SetUp
 * before each test.
 */
#include "documents/certifications.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <map>

#include "data/data_module.h"
#include "support/document_kit.h"
#include "support/form_markers.h"
#include "xb_dataset.h"

namespace certifications_test {

namespace {

// Calendar dates for the cases; a bare 0 is assigned elsewhere where a date is to be absent, as
// for Billed, Lien, Sale and Exp2.
TDateTime day(int y, int m, int d) { return dates::EncodeDate(y, m, d); }
// Charges are built from doubles such as 12.5 and -47.5, which the expected totals below sum
// exactly; Currency() is used where a charge is to be empty.
Currency dollars(double v) { return Currency::fromDouble(v); }

using Printer = bool (*)(DocumentContext&);
using Places = std::vector<std::pair<std::string, std::string>>;  // text, place

// Builds the place string that placeOf's answers are compared with: x and y to three decimals,
// "r0" and the font. For example, at(4.3, 6.68, kBold7) gives "4.300 6.680 r0 7 bold MS Sans
// Serif".
std::string at(double x, double y, const char* font) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.3f %.3f r0 %s", x, y, font);
    return buf;
}
// Fonts are written as size, then weight, then face: the vehicle forms and the long vessel form
// expect 7 bold, and the short vessel form expects 8 bold.
constexpr const char* kBold7 = "7 bold MS Sans Serif";
constexpr const char* kBold8 = "8 bold MS Sans Serif";

// Where each "X" was printed ("x y"), sorted.
std::vector<std::string> marks(const std::vector<PrintOp>& ops) {
    // Only Text ops whose text is exactly "X" count, so box marks are told apart from data that
    // merely contains an X. Coordinates are kept to two decimals, and sorting makes the result
    // independent of print order while keeping duplicates.
    std::vector<std::string> found;
    for (const PrintOp& op : ops) {
        if (op.kind != PrintOp::Kind::Text || op.text != "X") continue;
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.2f %.2f", op.x1, op.y1);
        found.push_back(buf);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The page (1 on) on which `text` was first printed; 0 when it was not.
int pageOf(const std::vector<PrintOp>& ops, const std::string& text) {
    // Pages count from 1, and each NewPage op seen before the text advances the count. A text that
    // follows two page breaks is therefore on page 3, which matches the "177 np np np" cases
    // below.
    int page = 1;
    for (const PrintOp& op : ops) {
        if (op.kind == PrintOp::Kind::NewPage) ++page;
        if (op.kind == PrintOp::Kind::Text && op.text == text) return page;
    }
    return 0;
}

// Each text at its place; a repeated text is looked up at its next occurrence.
void expectPlaces(const std::vector<PrintOp>& ops, const Places& expected,
                  const std::string& context = "") {
    // seen[text]++ passes the number of earlier lookups of the same text and then raises it. The
    // second expected "N/A" therefore asks placeOf for occurrence 1, the third for occurrence 2,
    // and so on.
    std::map<std::string, int> seen;
    for (const auto& [text, place] : expected)
        EXPECT_EQ(placeOf(ops, text, seen[text]++), place) << context << " " << text;
}

class Certifications : public ::testing::Test {
  protected:
    // Ten days of storage at 10.00 from DATEIN up to the sale, five up to the mailing.
    void load(int orderNo) {
        // The order is loaded and then overwritten field by field, so every test starts from the
        // same values whatever the kit stored. From DateIn to Sale the expected storage is 100.00,
        // ten days at 10.00. With OTHER2 at 25 the expected total is 150 + 100 + 12.50 + (35 + 25)
        // = 322.50.
        kit.loadOrder(orderNo);
        TOrder& o = kit.order;
        o.Lic = "7ABC123";
        o.Year = 2004;
        o.Model = "ACCORD";
        o.Body = "4D";
        o.Engno = "E-55";
        o.DateIn = day(2024, 1, 1);
        o.Lien = day(2024, 1, 5);
        o.Sale = day(2024, 1, 10);
        o.Rate = dollars(10);
        o.Towing = dollars(150);
        o.Labor = dollars(12.5);
        o.Other3 = dollars(35);
        o.CustPhone1 = "(510)555-0123";
        // Printed by a batch run.
        kit.batch = BatchMark{"9400111899223100012345", day(2024, 2, 1)};
    }
    std::vector<PrintOp> print(Printer printer, const std::string& orientation = "Portrait") {
        // Clearing the recorder first means the returned ops belong to this job alone, so tests
        // can print several times in a row.
        kit.recorder().clear();
        DocumentContext c = kit.context();
        // The context is built anew on each call, so isTower is read at print time. That lets a
        // case change the fixture field just before printing.
        c.isTower = isTower;
        c.frame.StartPrintJob("Certification", orientation, "Duplex");
        // result is overwritten on each print; tests check it right after the print whose outcome
        // they care about.
        result = printer(c);
        c.frame.EndPrintJob();
        return kit.recorder().ops();
    }
    DocumentKit kit;
    // Handed to each context as its isTower; it is separate from the company row's own setting.
    bool isTower = false;  // as the main window read it at start-up
    bool result = false;
};

TEST_F(Certifications, VehicleFormsPrintTheirChargesUpToTheSale) {
    struct Case {
        Printer printer;
        int order;
        const char* sequence;
        std::string reference, cert, vin;
        // Towing, storage, labor, OTHER3 + OTHER2, the lien fee, the VC amount, the total; then
        // vehicle fields.
        Places charges;
    } cases[] = {
        {CertVShort,
         1001,
         "168a",
         at(6.75, 1.0, kBold7),
         at(5.0, 4.97, kBold7),
         at(5.4, 2.12, kBold7),
         {{"    150.00", at(4.3, 6.68, kBold7)},
          {"    100.00", at(4.3, 6.83, kBold7)},
          {"     12.50", at(4.3, 6.99, kBold7)},
          {"     60.00", at(4.3, 7.15, kBold7)},
          {"35.00 Lien Fee", at(4.85, 7.13, kBold7)},
          {"25.00 Pursuant to VC 10652.5(b)", at(4.85, 7.25, kBold7)},
          {"    322.50", at(5.5, 7.48, kBold7)},
          {"7ABC123", at(1.61, 2.12, kBold7)},
          {"2004", at(3.15, 2.45, kBold7)},
          {"ACCORD", at(3.9, 2.45, kBold7)},
          {"E-55", at(5.4, 2.45, kBold7)}}},
        {CertVLong,
         1006,
         "168",
         at(7.25, 1.0, kBold7),
         at(5.05, 3.7, kBold7),
         at(5.86, 2.12, kBold7),
         {{"    150.00", at(4.3, 6.45, kBold7)},
          {"    100.00", at(4.3, 6.63, kBold7)},
          {"     12.50", at(4.3, 6.8, kBold7)},
          {"     60.00", at(4.3, 6.97, kBold7)},
          {"35.00 Lien Fee", at(7.35, 6.87, kBold7)},
          // Beside the sheet's edge the line goes on below.
          {"25.00 Pursuant to", at(7.35, 6.97, kBold7)},
          {"VC 10652.5(b)", at(7.35, 7.07, kBold7)},
          {"    322.50", at(5.5, 7.28, kBold7)},
          {"7ABC123", at(1.51, 2.12, kBold7)},
          {"2004", at(3.37, 2.45, kBold7)},
          {"ACCORD", at(4.01, 2.45, kBold7)},
          {"E-55", at(5.86, 2.45, kBold7)}}},
    };
    // load() runs for every case because the case before it cleared OTHER2, and each printer needs
    // its own order number.
    for (const Case& k : cases) {
        load(k.order);
        kit.order.Other2 = dollars(25);
        // Set before printing and expected false afterwards, so each case checks that the printer
        // clears it.
        kit.state.FormContrast = true;
        auto ops = print(k.printer);
        EXPECT_TRUE(result);
        EXPECT_EQ(formSequence(ops), k.sequence);
        EXPECT_FALSE(kit.state.FormContrast);
        EXPECT_EQ(placeOf(ops, kit.order.Vin), k.vin);
        EXPECT_EQ(placeOf(ops, std::to_string(k.order) + "-REF" + std::to_string(k.order)),
                  k.reference);
        // The short and long vehicle forms word the batch line differently, so the expected text
        // depends on the printer.
        const std::string certLine =
            k.printer == CertVShort ? "Bundled Under Cert # " : "Bundled on Cert No: ";
        EXPECT_EQ(placeOf(ops, certLine + kit.batch->certNumber), k.cert);
        expectPlaces(ops, k.charges, k.sequence);

        // Without OTHER2 the combined line is the lien fee alone, kept right-aligned in ten
        // characters, and there is no breakdown.
        kit.order.Other2 = Currency();
        ops = print(k.printer);
        // charges[3] is the place of the combined OTHER3 + OTHER2 line. Without OTHER2 it shows
        // only the 35.00 lien fee, padded to ten characters.
        EXPECT_EQ(placeOf(ops, "     35.00"), k.charges[3].second) << k.sequence;
        EXPECT_EQ(placeOf(ops, "35.00 Lien Fee"), "missing");
        EXPECT_EQ(placeOf(ops, "25.00 Pursuant to VC 10652.5(b)"), "missing");
        // The total is found by its text rather than by index because the long form has one more
        // breakdown line, which moves the total from index 6 to index 7. Without OTHER2 the total
        // falls by 25, from 322.50 to 297.50.
        const auto total = std::find_if(k.charges.begin(), k.charges.end(),
                                        [](const auto& c) { return c.first == "    322.50"; });
        ASSERT_NE(total, k.charges.end());
        EXPECT_EQ(placeOf(ops, "    297.50"), total->second);
    }
}

TEST_F(Certifications, ShortVehicleMarksItsBoxesByDaysAndParties) {
    // Each case gives the sorted X positions expected for a number of days and a party count. Days
    // 2, 3 and 4 each mark one box. With no days and no parties the marks are at 4.11 and 4.60.
    // With 7 days, or with no days but parties present, the marks move to 3.13 and 4.60.
    struct Case {
        int days, parties;
        std::vector<std::string> marks;
    } cases[] = {
        {2, 2, {"1.54 3.61"}},
        {3, 0, {"1.54 3.76"}},
        {4, 2, {"1.54 3.93"}},
        {0, 0, {"1.54 4.11", "1.54 4.60"}},
        {0, 2, {"1.54 3.13", "1.54 4.60"}},
        {7, 1, {"1.54 3.13", "1.54 4.60"}},
    };
    // Loaded once; only Days and PartyCount change between cases, and the print reads them fresh
    // each time.
    load(1001);
    for (const Case& k : cases) {
        kit.order.Days = k.days;
        kit.state.PartyCount = k.parties;
        EXPECT_EQ(marks(print(CertVShort)), k.marks) << k.days << " " << k.parties;
    }
}

TEST_F(Certifications, LongVehicleDatesFollowTheAgencyAndTheBilling) {
    load(1006);
    // FDT is the date expected in the towed box, and Billed is the date expected in the billing
    // box.
    kit.order.FDT = day(2024, 1, 2);
    kit.order.Billed = day(2024, 1, 12);
    struct Case {
        std::string agency;
        bool lttr, billed;
        std::string billedText, towed;
        bool secondDateIn;
    } cases[] = {
        {"CHP", false, true, "01/12/2024", "01/02/2024", true},
        {"CHP", false, false, "02/01/2024", "01/02/2024", true},  // the batch's day
        {"CHP", true, true, "01/12/2024", "01/02/2024", false},
        {"PPI", false, true, "01/12/2024", "01/02/2024", false},
        {"MCH", false, true, "01/12/2024", "01/02/2024", false},
        {"SSF", false, true, "01/12/2024", "Date Towed Not Needed", false},
    };
    for (const Case& k : cases) {
        kit.order.Agency = k.agency;
        kit.order.Lttr = k.lttr;
        // A zero Billed stands for an order never billed, and it sends the billed box to the
        // batch's day.
        kit.order.Billed = k.billed ? day(2024, 1, 12) : 0;
        const auto ops = print(CertVLong);
        const std::string what = k.agency + (k.lttr ? " lttr" : "");
        EXPECT_EQ(placeOf(ops, k.billedText), at(3.37, 2.78, kBold7)) << what;
        EXPECT_EQ(placeOf(ops, k.towed), at(5.6, 2.78, kBold7)) << what;
        // The first "01/01/2024" is DateIn at x 1.6; the lookup at index 1 below checks whether a
        // second copy was printed.
        EXPECT_EQ(placeOf(ops, "01/01/2024"), at(1.6, 2.78, kBold7)) << what;
        EXPECT_EQ(placeOf(ops, "01/01/2024", 1),
                  k.secondDateIn ? at(6.75, 2.78, kBold7) : "missing")
            << what;
        // These three marks are expected in every case, whatever the agency, letter or billing.
        EXPECT_EQ(marks(ops), (std::vector<std::string>{"1.48 3.05", "1.48 3.40", "1.48 3.90"}));
    }
    // The sale in two-digit parts, none without a sale; the batch number stored on the order
    // wins over the batch's.
    kit.order.DMV2 = "9400111899223100099999";
    auto ops = print(CertVLong);
    // The sale date 01/10/2024 is expected as month, day and two-digit year in three places.
    expectPlaces(ops, {{"01", at(1.7, 5.3, kBold7)},
                       {"10", at(2.15, 5.3, kBold7)},
                       {"24", at(2.6, 5.3, kBold7)},
                       {"Bundled on Cert No: 9400111899223100099999", at(5.05, 3.7, kBold7)}});
    kit.order.Sale = 0;
    // With no sale date the split parts are absent, and storage prints as 0.00 since there is no
    // end day to count to.
    ops = print(CertVLong);
    EXPECT_EQ(placeOf(ops, "10"), "missing");
    EXPECT_EQ(placeOf(ops, "      0.00"), at(4.3, 6.63, kBold7));  // no sale, no storage
}

TEST_F(Certifications, VehicleSignerBlocksFollowTheTowerSetting) {
    // The company's mailing fields are expected only in the long form's tower block, as "PO Box 9"
    // and "Oakland 94604". The customer blocks use street addresses.
    kit.company.Address2 = "PO Box 9";
    kit.company.MCity = "Oakland";
    kit.company.MZip = "94604";
    struct Case {
        Printer printer;
        int order;
        bool tower;
        Places expected;
    } cases[] = {
        {CertVShort,
         1001,
         true,
         {{"Harbor Lien Services", at(1.51, 9.31, kBold7)},
          {"510-555-0100", at(3.35, 9.31, kBold7)},
          {"12 Dock Street", at(1.51, 9.62, kBold7)},
          {"Oakland, CA 94607", at(1.51, 9.93, kBold7)},
          {"BAY TOW by", at(3.15, 10.45, kBold7)},
          {"R-4471", "missing"},
          {"400 Pier Road", "missing"}}},
        {CertVShort,
         1001,
         false,
         {{"BAY TOW", at(1.51, 8.77, kBold7)},
          {"510", at(6.9, 8.77, kBold7)},
          {"555-0123", at(7.2, 8.77, kBold7)},
          {"400 Pier Road", at(1.51, 9.12, kBold7)},
          {"Alameda", at(5.1, 9.12, kBold7)},
          {"94501", at(7.35, 9.12, kBold7)},
          {"Harbor Lien Services", at(1.51, 9.44, kBold7)},
          {"R-4471", at(5.27, 9.44, kBold7)},
          {"555-0100", at(7.2, 9.44, kBold7)},
          {"12 Dock Street", at(1.51, 9.76, kBold7)},
          {"Oakland", at(5.1, 9.76, kBold7)},
          {"94607", at(7.35, 9.76, kBold7)},
          {"BAY TOW by", at(3.15, 10.45, kBold7)}}},
        {CertVLong,
         1006,
         true,
         {{"Harbor Lien Services", at(1.6, 8.7, kBold7)},
          {"555-0100", at(7.3, 8.7, kBold7)},
          {"PO Box 9", at(1.6, 9.08, kBold7)},
          {"Oakland 94604", at(5.15, 9.08, kBold7)},
          {"Harbor Lien Services by", at(3.1, 10.35, kBold7)},
          {"R-4471", "missing"}}},
        {CertVLong,
         1006,
         false,
         {{"BAY TOW", at(1.6, 8.7, kBold7)},
          {"510", at(6.9, 8.7, kBold7)},
          {"400 Pier Road", at(1.6, 9.08, kBold7)},
          {"Alameda, CA 94501", at(5.15, 9.08, kBold7)},
          {"Harbor Lien Services", at(1.6, 9.4, kBold7)},
          {"R-4471", at(5.15, 9.4, kBold7)},
          {"12 Dock Street", at(1.6, 9.72, kBold7)},
          {"Oakland, CA 94607", at(5.15, 9.72, kBold7)},
          {"BAY TOW by", at(3.1, 10.35, kBold7)}}},
    };
    for (const Case& k : cases) {
        // Each case reloads its order so that the form and order number stay paired. isTower and
        // the company's Pause are then set from the same case value.
        load(k.order);
        // The main window's copy of the option decides, not the company row loaded now.
        isTower = k.tower;
        kit.company.Pause = !k.tower;
        expectPlaces(print(k.printer), k.expected, k.tower ? "tower" : "customer");
    }
}

// A vessel towing its trailer, 44 days of storage up to the sale.
class VesselCertifications : public Certifications {
  protected:
    // The boat order gets DateIn 01/03/2024 and Sale 02/15/2024, 44 days at 10.00 and so 440.00 of
    // storage. The expected total of 637.50 is 150 + 440 + 12.50 + 35, with OTHER2's 25 left out.
    void SetUp() override {
        load(DocumentKit::kTowedBoat);
        TOrder& o = kit.order;
        o.Exp = day(2025, 6, 30);
        o.TStatus = "22FT";
        o.DateIn = day(2024, 1, 3);
        o.Sale = day(2024, 2, 15);
        o.Other2 = dollars(25);  // not charged on a vessel
        o.CustPhone1 = "(415)555-0199";
        o.CustAddress2 = "Dock 4";
        o.CustMCity = "Sausalito";
        o.CustMZip = "94966";
        o.Lic2 = "TRL55";
        o.Year2 = 2019;
        // A zero trailer expiry is expected to print as "N/A", or as "CA N/A" on the long form.
        o.Exp2 = 0;
        kit.customer.Newspaper = "Marin Independent";
        kit.company.Address2 = "PO Box 9";
        kit.company.MCity = "Oakland";
        kit.company.MZip = "94604";
        kit.company.Phone1 = "(510)555-0100";
    }
};

TEST_F(VesselCertifications, FormsPrintVesselTrailerDatesAndChargesWithoutOther2) {
    struct Case {
        Printer printer;
        const char* form;
        Places expected;
    } cases[] = {
        {CertBShort,
         "177",
         {{"1020-REF1020", at(0.5, 1.0, kBold8)},
          {"Bundled under Cert#: 9400111899223100012345", at(5.5, 4.8, kBold8)},
          {"06/30/2025", at(3.1, 2.36, kBold8)},
          {"22FT", at(5.61, 2.36, kBold8)},
          {"TRL55", at(1.61, 2.69, kBold8)},
          {"N/A", at(3.1, 2.69, kBold8)},
          {"19", at(4.47, 2.69, kBold8)},
          {"1HGCM82633A101021", at(5.61, 2.69, kBold8)},
          {"01", at(4.86, 2.9, kBold8)},
          {"03", at(5.46, 2.9, kBold8)},
          {"24", at(6.11, 2.9, kBold8)},
          {"Marin Independent", at(1.51, 4.25, kBold8)},
          {"02", at(1.61, 5.52, kBold8)},
          {"15", at(2.11, 5.52, kBold8)},
          {"2024", at(2.56, 5.52, kBold8)},
          {"    440.00", at(5.1, 6.76, kBold8)},
          {"     35.00", at(5.1, 7.1, kBold8)},
          {"    637.50", at(5.1, 7.56, kBold8)},
          {"02/15/2024", at(1.61, 8.77, kBold8)},
          {"COAST MARINA STORAGE by", at(3.15, 8.77, kBold8)},
          {"415", at(3.5, 9.06, kBold8)},
          {"555-0199", at(4.0, 9.06, kBold8)},
          {"Sausalito, CA 94965", at(1.61, 9.68, kBold8)}}},
        {CertBLong,
         "178",
         {{"1020-REF1020", at(7.0, 0.5, kBold7)},
          {"9400111899223100012345", at(4.52, 4.35, kBold7)},
          {"CA 2025", at(3.03, 2.39, kBold7)},
          {"22FT", at(5.86, 2.39, kBold7)},
          {"CA N/A", at(3.03, 2.71, kBold7)},
          {"2019", at(5.04, 2.71, kBold7)},
          {"1HGCM82633A101021", at(6.86, 2.71, kBold7)},
          {"01", at(4.75, 2.91, kBold7)},
          {"03", at(5.4, 2.91, kBold7)},
          {"24", at(5.9, 2.91, kBold7)},
          {"Marin Independent", at(1.51, 5.05, kBold7)},
          {"02", at(1.65, 6.1, kBold7)},
          {"15", at(2.05, 6.1, kBold7)},
          {"24", at(2.45, 6.1, kBold7)},
          {"    440.00", at(4.3, 7.49, kBold7)},
          {"    637.50", at(4.3, 8.19, kBold7)},
          {"N/A", at(5.8, 7.29, kBold7)},
          {"N/A", at(5.8, 7.49, kBold7)},
          {"N/A", at(5.8, 7.69, kBold7)},
          {"N/A", at(5.8, 7.89, kBold7)},
          {"N/A", at(5.8, 8.19, kBold7)},
          {"02/15/2024", at(1.6, 9.4, kBold7)},
          {"COAST MARINA STORAGE", at(3.1, 9.4, kBold7)},
          {"555-0199", at(3.45, 9.7, kBold7)},
          {"Dock 4", at(0.6, 10.02, kBold7)},
          {"Sausalito 94966", at(0.6, 10.34, kBold7)}}},
    };
    for (const Case& k : cases) {
        // FormContrast is set before every print, so each printer's clearing of it is checked.
        kit.state.FormContrast = true;
        const auto ops = print(k.printer);
        EXPECT_TRUE(result);
        // Only the first three characters are compared because the form number can be followed by
        // page entries such as " np".
        EXPECT_EQ(formSequence(ops).substr(0, 3), k.form);
        EXPECT_FALSE(kit.state.FormContrast);
        expectPlaces(ops, k.expected, k.form);
    }
    // Without dates the two-digit parts are left out; the long form then has no sale date.
    kit.order.DateIn = 0;
    kit.order.Sale = 0;
    EXPECT_EQ(placeOf(print(CertBShort), "01"), "missing");
    const auto ops = print(CertBLong);
    EXPECT_EQ(placeOf(ops, "01"), "missing");
    EXPECT_EQ(placeOf(ops, "02"), "missing");
}

TEST_F(VesselCertifications, MarksAndTheAgentBlockFollowPartiesDaysAndTheCompanyOption) {
    struct ShortCase {
        int parties;
        std::vector<std::string> marks;
    } shortCases[] = {{0, {"1.49 3.28", "1.49 4.45"}}, {3, {"1.49 3.34", "1.49 4.47"}}};
    for (const ShortCase& k : shortCases) {
        kit.state.PartyCount = k.parties;
        EXPECT_EQ(marks(print(CertBShort)), k.marks) << k.parties;
    }
    struct LongCase {
        int days;
        std::vector<std::string> marks;
    } longCases[] = {{0, {"1.49 3.26", "1.49 4.03", "1.49 4.66"}},
                     {1, {}},
                     {2, {"1.49 2.82"}},
                     {3, {"1.49 2.94"}},
                     {4, {}}};
    for (const LongCase& k : longCases) {
        kit.order.Days = k.days;
        EXPECT_EQ(marks(print(CertBLong)), k.marks) << k.days;
    }

    // The company row's own option decides here, whatever the main window read at start-up.
    isTower = true;
    kit.company.Pause = false;
    expectPlaces(print(CertBShort), {{"Harbor Lien Services", at(4.92, 9.06, kBold8)},
                                     {"R-4471", at(6.87, 9.06, kBold8)},
                                     {"12 Dock Street", at(4.92, 9.37, kBold8)},
                                     {"510", at(6.62, 9.37, kBold8)},
                                     {"555-0100", at(7.05, 9.37, kBold8)},
                                     {"Oakland, CA 94607", at(4.92, 9.68, kBold8)}});
    expectPlaces(print(CertBLong), {{"Harbor Lien Services", at(4.35, 9.7, kBold7)},
                                    {"R-4471", at(6.85, 9.7, kBold7)},
                                    {"PO Box 9", at(4.35, 10.02, kBold7)},
                                    {"555-0100", at(7.25, 10.02, kBold7)},
                                    {"Oakland 94604", at(4.35, 10.34, kBold7)}});
    isTower = false;
    kit.company.Pause = true;
    // Both vessel printers must leave out the agent's name and licence when the option is off.
    for (Printer printer : {CertBShort, CertBLong}) {
        const auto ops = print(printer);
        EXPECT_EQ(placeOf(ops, "Harbor Lien Services"), "missing");
        EXPECT_EQ(placeOf(ops, "R-4471"), "missing");
    }
}

TEST_F(VesselCertifications, DmvReportsOfTheVesselAndItsTrailerFollowOnPagesOfTheirOwn) {
    const std::string vessel = "BOAT RECORD 1003", trailer = "TRAILER RECORD 1021";
    // The trailer's report row is keyed by order 1021 and control C1021, which matches ReqNo2 in
    // the trailer cases.
    kit.addRow("tbKSRs", {{"RECNO", "3"},
                          {"ORDER", "1021"},
                          {"CONTROL", "C1021"},
                          {"D_LINES", "-1"},
                          {"DATA", trailer}});
    // A row whose control was never filled must not pass for an order without a request.
    kit.addRow("tbKSRs", {{"RECNO", "4"}, {"ORDER", "1099"}, {"D_LINES", "-1"}, {"DATA", "STRAY"}});
    struct Case {
        Printer printer;
        bool useKsr;
        std::string towType, reqNo, reqNo2;
        const char* sequence;
        int vesselPage, trailerPage;
    } cases[] = {
        {CertBShort, false, "", "C1003", "", "177 np", 0, 0},
        {CertBShort, true, "", "C1003", "", "177 np", 2, 0},
        {CertBShort, true, "", "NO SUCH", "", "177 np", 0, 0},
        {CertBShort, true, "", "", "", "177 np", 0, 0},
        {CertBShort, false, "T", "C1003", "C1021", "177 np np np", 0, 3},
        {CertBLong, true, "T", "C1003", "C1021", "178 np np np", 2, 3},
        {CertBLong, true, "T", "C1003", "NO SUCH", "178 np np np", 2, 0},
    };
    for (const Case& k : cases) {
        kit.company.Extract = k.useKsr;
        kit.order.TowType = k.towType;
        kit.order.ReqNo = k.reqNo;
        kit.order.ReqNo2 = k.reqNo2;
        // The index is moved away from ORDER before each print. The check after printing then
        // shows that the printer leaves tbKSRs on the ORDER index.
        kit.ksr.SetIndex("KCtrl");
        const auto ops = print(k.printer);
        const std::string what = std::string(k.sequence) + " " + k.reqNo + "/" + k.reqNo2;
        EXPECT_EQ(formSequence(ops), k.sequence) << what;
        EXPECT_EQ(pageOf(ops, vessel), k.vesselPage) << what;
        EXPECT_EQ(pageOf(ops, trailer), k.trailerPage) << what;
        EXPECT_EQ(pageOf(ops, "STRAY"), 0) << what;
        EXPECT_EQ(QString::fromStdString(kit.data->tbKSRs.IndexName()).toUpper(), "ORDER") << what;
        // After a trailer report, the ksr record is expected to still hold the trailer's control.
        if (k.trailerPage) {
            EXPECT_EQ(kit.ksr.Control, "C1021");
        }
    }
}

TEST_F(Certifications, NewBillOfSaleOnlyForCustomersWhoUseItAndItsSaleDateUnlessSuppressed) {
    load(1001);
    kit.order.Year = 2004;
    kit.order.CustPhone1 = "(510)555-0123";
    TXbDataSet& customers = kit.data->tbCustomers;
    // A large Courier font is set in the state, yet the bill of sale's texts are expected in
    // 8-point regular MS Sans Serif.
    kit.state.PrintFont = PrintFont{"Courier New", 20, true, true};

    // The order's customer is loaded whatever row the dataset stands on and whatever CUSTNO
    // holds (customers added here keep 0).
    ASSERT_TRUE(customers.Locate("CUSCODE", Variant("C2"), 0));
    // With the dataset on another customer's row and CustNo at 0, the order's own customer is
    // still loaded, as CName shows. That customer has not chosen the new bill of sale, so nothing
    // prints and result is false.
    kit.order.CustNo = 0;
    kit.customer.UseNewBS = true;  // stale
    auto ops = print(NewBS);
    EXPECT_FALSE(result);
    EXPECT_TRUE(textsOf(ops).empty());
    EXPECT_EQ(kit.customer.CName, "BAY TOW");

    ASSERT_TRUE(customers.Locate("CUSCODE", Variant("B1"), 0));
    // Turns on USENEWBS in the order's customer row, then moves the dataset back to C2 so the
    // print cannot depend on where the cursor stands.
    customers.Edit();
    customers.FieldByName("USENEWBS").SetAsString("T");
    customers.Post();
    const char* regular8 = "8 MS Sans Serif";
    ASSERT_TRUE(customers.Locate("CUSCODE", Variant("C2"), 0));
    // The company's Supress option is expected only to drop the sale date beside the second
    // customer-name line.
    for (bool suppressed : {false, true}) {
        kit.company.Supress = suppressed;
        ops = print(NewBS);
        EXPECT_TRUE(result);
        EXPECT_EQ(formSequence(ops), "");  // no form: the stock is in the printer
        expectPlaces(ops, {{"1001-REF1001", at(7.0, 0.5, regular8)},
                           {kit.order.Vin, at(0.7, 1.78, regular8)},
                           {"2004", at(3.5, 1.78, regular8)},
                           {"7ABC123", at(5.05, 1.78, regular8)},
                           {"BAY TOW", at(1.0, 2.26, regular8)},
                           {"BAY TOW", at(1.0, 7.96, regular8)},
                           {"01/10/2024", suppressed ? "missing" : at(6.1, 7.96, regular8)},
                           {"400 Pier Road Alameda, CA 94501", at(1.0, 9.0, regular8)},
                           {"(510)555-0123", at(6.8, 9.0, regular8)}});
    }
    // An order whose customer cannot be found prints nothing and returns false.
    kit.order.Customer = "GONE";
    EXPECT_TRUE(textsOf(print(NewBS)).empty());
    EXPECT_FALSE(result);
}

// A credit protection agreement over a vector form whose last text is in the narrow face.
class CreditProtection : public Certifications {
  protected:
    void SetUp() override {
        // Form 38 is given a single thin 12-point text carrying the vector marker. The printer is
        // then expected to lay it down as "v38".
        kit.addRow("tbForms", {{"FORMID", "38"}, {"PAGE", "P"}});
        kit.addRow("tbFData", {{"FORMID", "38"},
                               {"TYPE", "T"},
                               {"X1", "0.3"},
                               {"Y1", "0.5"},
                               {"FONT", "12"},
                               {"THIN", "T"},
                               {"TEXT", vectorFormMarker(38)}});
        load(1001);
        // The rate is 25 a day, so the sixty-day figure is 150 towing + 60 × 25 + 35 = 1,685.00,
        // with labor not included. Thirty customer days give 150 + 750 + 35 = 935.00.
        kit.order.Rate = dollars(25);
        kit.order.Lien = day(2024, 1, 10);
        kit.order.Sale = day(2024, 2, 20);
        kit.order.DateIn = day(2024, 1, 2);
        kit.order.Model = "ACCORDION";
        kit.customer.Counts = 30;
    }
};

TEST_F(CreditProtection, EndDateAndTotalsFollowTheCustomersDays) {
    const char* f = "9 bold Arial Narrow";
    struct Case {
        int days;
        TDateTime lien, sale;
        std::string endDate;
        double endX;
        std::string sixtyAtTop, customerTotal;
    } cases[] = {
        // 30 days end before the sale: they count from the mailing.
        {30, day(2024, 1, 10), day(2024, 2, 20), "02/09/2024", 1.3, at(4.65, 1.83, f), "$935.00"},
        // 45 days would pass the sale 30 days after the mailing: the sale ends it.
        {45, day(2024, 1, 10), day(2024, 2, 9), "02/09/2024", 1.25, "missing", "$1,310.00"},
        // Not mailed yet: nothing to count from, so the sale ends it.
        {30, 0, day(2024, 2, 20), "02/20/2024", 1.25, "missing", "$935.00"},
    };
    for (const Case& k : cases) {
        // Counts is the customer's number of days. It sets the customer total (45 days give 150 +
        // 1,125 + 35 = 1,310.00) and the end date: 30 days after the 01/10 mailing is 02/09.
        kit.customer.Counts = k.days;
        kit.order.Lien = k.lien;
        kit.order.Sale = k.sale;
        // The expected model is "ACCOR", the first five letters of ACCORDION.
        const auto ops = print(PrintCPA);
        EXPECT_TRUE(result);
        const std::string what = std::to_string(k.days) + " " + k.endDate;
        EXPECT_EQ(formSequence(ops), "v38") << what;
        expectPlaces(
            ops, {{"BAY TOW", at(0.65, 0.77, f)},       {"REF1001", at(3.65, 0.77, f)},
                  {"01/02/2024", at(4.65, 0.77, f)},    {"Alameda, CA 94501", at(0.65, 1.01, f)},
                  {"150.00", at(7.15, 1.13, f)},        {"25.00", at(7.15, 1.33, f)},
                  {"35.00", at(7.15, 1.53, f)},         {"1,685.00", k.sixtyAtTop},
                  {"ACCOR", at(6.78, 2.43, f)},         {"60", at(2.65, 3.85, f)},
                  {"$1,685.00", at(5.65, 3.85, f)},     {std::to_string(k.days), at(3.65, 4.43, f)},
                  {k.customerTotal, at(1.25, 4.46, f)}, {k.endDate, at(5.3, 4.46, f)},
                  {k.endDate, at(5.85, 4.75, f)},       {"60", at(6.05, 5.95, f)},
                  {"$1,685.00", at(2.25, 6.09, f)},     {std::to_string(k.days), at(7.05, 6.81, f)},
                  {k.customerTotal, at(1.55, 6.83, f)}, {k.endDate, at(k.endX, 6.97, f)},
                  {k.endDate, at(5.0, 7.25, f)},        {"REF1001", at(1.55, 9.73, f)}},
            what);
    }
}

TEST_F(CreditProtection, NegativeTotalsInParenthesesAndTheJobTurnedPortrait) {
    // With no rate and a towing credit of 47.50, the totals are -47.50 + 35 = -12.50. Both the
    // sixty-day and the customer totals show this as "(12.50)" or "($12.50)".
    kit.order.Rate = Currency();
    kit.order.Towing = dollars(-47.5);  // a credit larger than the fee
    const auto ops = print(PrintCPA, "Landscape");
    const char* f = "9 bold Arial Narrow";
    // The 60-day total and the customer's total are both minus 12.50 here.
    expectPlaces(ops, {{"(12.50)", at(4.65, 1.83, f)},
                       {"(47.50)", at(7.15, 1.13, f)},
                       {"($12.50)", at(5.65, 3.85, f)},
                       {"($12.50)", at(1.25, 4.46, f)},
                       {"($12.50)", at(2.25, 6.09, f)},
                       {"($12.50)", at(1.55, 6.83, f)}});
    // The job was started in Landscape, yet the printer ends up Portrait, and the state keeps
    // Landscape as the saved orientation.
    EXPECT_EQ(kit.printer->Orientation(), TOrientation::Portrait);
    EXPECT_EQ(kit.state.SavedOrientation, TOrientation::Landscape);
}

}  // namespace

}  // namespace certifications_test
