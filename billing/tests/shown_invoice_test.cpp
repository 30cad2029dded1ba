/*
 * Tests how invoice lines are priced, shown, saved and added, each test on a BillingKit of its
 * own. LineAmount is checked on bare lines. The other tests place tbInvoices on a ledger row
 * through show and load it with LoadShownInvoice, then save, rewrite or add lines and read the
 * result back through the kit's row helpers.
 */
#include "billing/shown_invoice.h"

#include <gtest/gtest.h>

#include "billing/invoice_total.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "data/record_fields.h"
#include "support/billing_kit.h"
#include "xb_dataset.h"

namespace shown_invoice_test {

namespace {

Currency money(const char* text) { return Currency::fromDouble(std::stod(text)); }

// Puts tbInvoices on the invoice and shows it.
Currency show(BillingKit& kit, int invNo, TInvoice& shown) {
    // LoadShownInvoice reads the invoice the dataset is placed on, so the Locate comes first. Its
    // result is the ledger's AMOUNT, not a sum of the lines.
    kit.data->tbInvoices.Locate("INVNO", Variant(invNo), 0);
    return billing::LoadShownInvoice(*kit.data, shown);
}

}  // namespace

TEST(InvoiceTotalTest, LineAmountChargesCancelOrLienFeeAndNetsPaymentOnlyInPortrait) {
    struct Case {
        const char *lienFee, *cancel, *payment;
        bool portrait;
        const char* amount;
    };
    // Every line also has POSTAGE 1.50, CERT_FEE 3.25, ADD_KSR 4.00, ADD_FEE 9.99, OS_MVR 7.77.
    const Case cases[] = {
        {"45.00", "30.00", "0", false, "38.75"},    {"45.00", "0", "0", false, "53.75"},
        {"45.00", "0", "20.00", false, "53.75"},    {"45.00", "0", "20.00", true, "33.75"},
        {"45.00", "30.00", "20.00", true, "18.75"}, {"0", "0", "0", true, "8.75"},
    };
    // The expected amounts show that ADD_FEE and OS_MVR never count: the 8.75 of the all-zero case
    // is POSTAGE 1.50 + CERT_FEE 3.25 + ADD_KSR 4.00. A non-zero CANCEL takes the lien fee's place
    // (30.00 + 8.75 = 38.75), and PAYMENT comes off only in portrait (53.75 - 20.00 = 33.75).
    for (const Case& c : cases) {
        TDetailLine line;
        line.Lien_Fee = money(c.lienFee);
        line.Cancel = money(c.cancel);
        line.Payment = money(c.payment);
        line.Postage = money("1.50");
        line.Cert_Fee = money("3.25");
        line.Add_Ksr = money("4.00");
        line.Add_Fee = money("9.99");
        line.OS_Mvr = money("7.77");
        EXPECT_EQ(billing::LineAmount(line, c.portrait).toString(2), c.amount)
            << c.lienFee << " " << c.cancel << " " << c.payment << " " << c.portrait;
    }
}

TEST(ShownInvoiceTest, ShowingLoadsTheLiveLinesAndTheLedgerAmountAndWritesNothing) {
    BillingKit kit;
    kit.addInvoice(2001, "VAR1", "04/01/2026", "100.00");
    kit.addLine(5001, "VAR1", 2001, {{"LIEN_FEE", "45.00"}, {"CANCEL", "30.00"}});
    kit.addLine(5002, "VAR1", 2001, {{"LIEN_FEE", "82.50"}, {"ADD_FEE", "5.00"}});
    const int gone = kit.addLine(5003, "VAR1", 2001, {{"LIEN_FEE", "60.00"}});
    kit.addLine(5004, "FLAT2", 2001, {{"LIEN_FEE", "60.00"}});  // another customer's number
    billing::DeleteInvoiceLine(*kit.data, gone);

    TInvoice shown;
    EXPECT_EQ(show(kit, 2001, shown).toString(2), "100.00");  // the ledger's one total
    // Of the four lines added, the deleted one and FLAT2's are left out.
    EXPECT_EQ(shown.Lines.size(), 2u);
    EXPECT_EQ(shown.CustName, "CUSTOMER VAR1");
    EXPECT_EQ(kit.invoiceAmount(2001), "100.00");

    // A change of a line rewrites the stored amount.
    EXPECT_EQ(billing::RewriteInvoiceAmount(*kit.data, shown, false).toString(2), "112.50");
    // The rewrite sums the two live lines and stores the sum on the ledger row: 30.00 (CANCEL in
    // place of LIEN_FEE 45.00) plus 82.50 (ADD_FEE not counted) gives 112.50.
    EXPECT_EQ(kit.invoiceAmount(2001), "112.50");
}

TEST(ShownInvoiceTest, SavingALineKeepsItsAmountsMarksItPostedAndSetsLongByCode) {
    const std::pair<const char*, int> codes[] = {{"3", 1}, {"4", 1}, {"", 0}, {"A", 0}, {"1", 0}};
    // Codes "3" and "4" give a long line and any other code a short one, whatever LONG the row
    // held before; the row starts with LONG 1.
    for (const auto& [code, isLong] : codes) {
        BillingKit kit;
        kit.addInvoice(2001, "VAR1", "04/01/2026", "0");
        kit.addLine(5000, "VAR1", 0);  // a line before it, so record and RECNO differ
        const int record = kit.addLine(
            5001, "VAR1", 2001, {{"LIEN_FEE", "45.00"}, {"PAYMENT", "20.00"}, {"LONG", "1"}});
        TInvoice shown;
        show(kit, 2001, shown);
        ASSERT_EQ(shown.LineRecords.size(), 1u);
        TDetailLine row = shown.Lines[0];
        row.Code = code;
        row.Add_Fee = money("12.34");
        row.Cancel = money("30.01");
        // Saves the edited copy through the row the shown invoice keeps for its first line;
        // PAYMENT, untouched in the copy, must still read 20.00.
        billing::SaveInvoiceLine(*kit.data, shown.LineRows[0], row);

        TDetail saved;
        saved.LoadByRecNo(record);
        EXPECT_EQ(saved.RecNo, record);
        EXPECT_EQ(saved.Code, code);
        EXPECT_TRUE(saved.Posted);
        EXPECT_EQ(saved.Long, isLong == 1) << code;
        EXPECT_EQ(saved.Payment.toString(2), "20.00");
        EXPECT_EQ(saved.Add_Fee.toString(2), "12.34");
        EXPECT_EQ(saved.Cancel.toString(2), "30.01");
        EXPECT_EQ(saved.Lien_No, 5001);
    }
}

TEST(ShownInvoiceTest, CustomLinesArePricedFromTheInvoicesOwnCustomer) {
    struct Case {
        int type;
        const char *code, *lienFee, *addFee;
    };
    // The kit's customers: SHORT 60.00, LONG 125.25, DISPOSAL 45.00; RATES ADD_FEE 2.50.
    const Case cases[] = {
        {0, "1", "60.00", "0.00"}, {1, "2", "45.00", "0.00"}, {2, "3", "62.63", "0.00"},
        {3, "4", "62.62", "2.50"}, {4, "5", "60.00", "0.00"}, {5, "6", "0.00", "0.00"},
        {8, "9", "0.00", "0.00"},  {9, "A", "0.00", "0.00"},
    };
    // Types 2 and 3 split LONG 125.25 into 62.63 and 62.62, and type 3 also takes RATES ADD_FEE
    // 2.50. Types 0 and 4 take SHORT 60.00, type 1 DISPOSAL 45.00, the others no fee. The code is
    // the type plus one, with type 9 giving "A".
    for (const Case& c : cases) {
        BillingKit kit;
        TXbDataSet& rates = kit.data->tbRates;
        rates.First();
        rates.Edit();
        rates.FieldByName("ADD_FEE").SetAsString("2.50");
        rates.Post();
        kit.addInvoice(2001, "FLAT2", "04/01/2026", "0");
        TInvoice shown;
        show(kit, 2001, shown);
        // The half day added to the time is dropped in the line's DATE, while the date in the
        // request becomes MAILED.
        ASSERT_TRUE(billing::AddCustomLine(*kit.data, shown,
                                           {7001, c.type, dates::EncodeDate(2026, 3, 2)},
                                           dates::EncodeDate(2026, 4, 3) + 0.5));
        std::vector<TDetailLine> lines = kit.linesOf(7001);
        ASSERT_EQ(lines.size(), 1u);
        const TDetailLine& line = lines[0];
        EXPECT_EQ(line.Code, c.code);
        EXPECT_EQ(line.Lien_Fee.toString(2), c.lienFee) << c.type;
        EXPECT_EQ(line.Add_Fee.toString(2), c.addFee) << c.type;
        EXPECT_EQ(line.CusCode, "FLAT2");
        EXPECT_EQ(line.InvNo, 2001);
        EXPECT_EQ(line.Date, dates::EncodeDate(2026, 4, 3));
        EXPECT_EQ(line.Mailed, dates::EncodeDate(2026, 3, 2));
        billing::RewriteInvoiceAmount(*kit.data, shown, false);
        // The invoice total equals LIEN_FEE alone, since ADD_FEE does not enter it.
        EXPECT_EQ(kit.invoiceAmount(2001), c.lienFee);
    }
}

TEST(ShownInvoiceTest, ACustomLineForAnInvoiceWithoutCustomerIsRefused) {
    BillingKit kit;
    // No customer row has code NOSUCH, so there is no fee schedule to price the line from.
    kit.addInvoice(2001, "NOSUCH", "04/01/2026", "0");
    TInvoice shown;
    show(kit, 2001, shown);
    EXPECT_FALSE(billing::AddCustomLine(*kit.data, shown, {7001, 0, 0}, 46000));
    EXPECT_TRUE(kit.linesOf(7001).empty());
}

}  // namespace shown_invoice_test
