#include "billing/invoice_repairs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <stdexcept>

#include "billing/billing_lock.h"
#include "billing/invoice_numbers.h"
#include "billing/invoice_reprint.h"
#include "billing/ledger.h"
#include "billing/unprinted_invoices.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "data/record_fields.h"
#include "support/billing_kit.h"
#include "xb_dataset.h"

namespace invoice_repairs_test {

// The repairs and the reprint on a made data folder, the tables read back; "another
// workstation" is a second process holding a billing table open.

namespace {

using ui::MessageKind;

const TDateTime kDay = dates::EncodeDate(2026, 4, 1);

// Another workstation: a child process that holds `table` open until the object goes.
class OtherWorkstation {
  public:
    OtherWorkstation(BillingKit& kit, const std::string& table) {
        int opened[2], release[2];
        if (pipe(opened) != 0 || pipe(release) != 0) throw std::runtime_error("pipe");
        const std::string folder = kit.data->DataFolder();
        child_ = fork();
        if (child_ < 0) throw std::runtime_error("fork");
        if (child_ == 0) {
            int status = 1;
            try {
                TXbDataSet ds;
                ds.SetDatabaseName(folder);
                ds.SetTableName(table);
                ds.Open();
                char go = 1;
                if (write(opened[1], &go, 1) == 1 && read(release[0], &go, 1) == 1) status = 0;
                ds.Close();
            } catch (...) {
            }
            _exit(status);
        }
        close(opened[1]);
        close(release[0]);
        release_ = release[1];
        char byte = 0;
        const bool holds = read(opened[0], &byte, 1) == 1;
        close(opened[0]);
        if (!holds) throw std::runtime_error("the other workstation did not open " + table);
    }
    ~OtherWorkstation() {
        const char go = 1;
        if (write(release_, &go, 1) != 1) kill(child_, SIGKILL);
        close(release_);
        int status = 0;
        waitpid(child_, &status, 0);
    }
    OtherWorkstation(const OtherWorkstation&) = delete;
    OtherWorkstation& operator=(const OtherWorkstation&) = delete;

  private:
    pid_t child_ = -1;
    int release_ = -1;
};

int rows(TXbDataSet& ds) {
    const bool filtered = ds.Filtered();
    ds.SetFiltered(false);
    int n = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) ++n;
    ds.SetFiltered(filtered);
    return n;
}

// Every line's RECNO holds its record number (after a pack too).
void expectRecnoIsRecord(BillingKit& kit) {
    TXbDataSet& detail = kit.data->tbDetail;
    detail.SetFiltered(false);
    for (detail.First(); !detail.Eof(); detail.Next())
        EXPECT_EQ(rec::integer(detail, "RECNO"), detail.RecNo());
}

void expectOpenShared(BillingKit& kit) {
    for (TXbDataSet* ds : {&kit.data->tbDetail, &kit.data->tbInvoices}) {
        EXPECT_TRUE(ds->Active());
        EXPECT_FALSE(ds->Exclusive());
    }
}

// Two invoices of kDay (2001 with two lines, 2002 with one), 2003 of another day with one
// line, a pending line and a pending line marked deleted.
void fillLedger(BillingKit& kit) {
    kit.addInvoice(2001, "VAR1", "04/01/2026", "0");
    kit.addInvoice(2002, "FLAT2", "04/01/2026", "0");
    kit.addInvoice(2003, "VAR1", "04/02/2026", "0");
    kit.addLine(5001, "VAR1", 2001, {{"LIEN_FEE", "45.00"}, {"CANCEL", "30.00"}});
    kit.addLine(5002, "VAR1", 2001, {{"LIEN_FEE", "20.00"}, {"OS_MVR", "3.00"}});
    kit.addLine(5003, "FLAT2", 2002, {{"LIEN_FEE", "60.00"}});
    kit.addLine(5004, "VAR1", 2003, {{"LIEN_FEE", "70.00"}});
    kit.addLine(5005, "VAR1", 0, {{"LIEN_FEE", "80.00"}});
    const int gone = kit.addLine(5006, "VAR1", 0, {{"LIEN_FEE", "80.00"}});
    kit.data->tbDetail.SetRecNo(gone);
    kit.data->tbDetail.Delete();
}

}  // namespace

TEST(InvoiceRepairsTest, ResetAndReverseWaitForExclusiveUseAndDeleteNothingBefore) {
    for (const char* held : {"detail.DBF", "STATMENT.DBF"}) {
        BillingKit kit;
        fillLedger(kit);
        OtherWorkstation other(kit, held);
        int count = 0;
        if (std::string(held) == "detail.DBF") {
            EXPECT_FALSE(billing::ResetInvoices(*kit.data, count));
        }
        EXPECT_FALSE(billing::ReverseInvoices(*kit.data, kDay, count));
        EXPECT_EQ(rows(kit.data->tbDetail), 6);
        EXPECT_EQ(rows(kit.data->tbInvoices), 3);
        EXPECT_EQ(kit.linesOf(5005).size(), 1u);
        expectOpenShared(kit);
    }
}

TEST(InvoiceRepairsTest, ResetDropsThePendingLinesAndPacks) {
    BillingKit kit;
    fillLedger(kit);
    int deleted = 0;
    ASSERT_TRUE(billing::ResetInvoices(*kit.data, deleted));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(rows(kit.data->tbDetail), 4);  // the deleted line packed away too
    EXPECT_TRUE(kit.linesOf(5005).empty());
    EXPECT_EQ(kit.linesOf(5001).size(), 1u);
    expectRecnoIsRecord(kit);
    expectOpenShared(kit);
}

TEST(InvoiceRepairsTest, ReverseRemovesTheDaysInvoicesAndTheirLinesOnly) {
    BillingKit kit;
    fillLedger(kit);
    int reversed = 0;
    int lastRow = 0, total = 0;
    ASSERT_TRUE(billing::ReverseInvoices(*kit.data, kDay, reversed, [&](int row, int rows) {
        if (rows) lastRow = row, total = rows;
    }));
    EXPECT_EQ(reversed, 2);
    EXPECT_EQ(lastRow, 3);
    EXPECT_EQ(total, 3);
    EXPECT_EQ(rows(kit.data->tbInvoices), 1);
    EXPECT_EQ(kit.invoiceColumn(2003, "INVNO"), "2003");
    for (int order : {5001, 5002, 5003}) EXPECT_TRUE(kit.linesOf(order).empty()) << order;
    EXPECT_EQ(kit.linesOf(5004).size(), 1u);
    EXPECT_EQ(kit.linesOf(5005).size(), 1u);
    EXPECT_EQ(rows(kit.data->tbDetail), 2);
    expectRecnoIsRecord(kit);
    expectOpenShared(kit);

    // A day without invoices deletes nothing and packs nothing (the deleted line would go).
    BillingKit other;
    fillLedger(other);
    ASSERT_TRUE(billing::ReverseInvoices(*other.data, kDay + 10, reversed));
    EXPECT_EQ(reversed, 0);
    EXPECT_EQ(rows(other.data->tbDetail), 6);
}

// A payment booked on the day is no invoice: it stays, and so do the lines not yet invoiced.
TEST(InvoiceRepairsTest, ReverseKeepsTheDaysPaymentsAndThePendingLines) {
    BillingKit kit;
    fillLedger(kit);
    kit.addInvoice(0, "VAR1", "04/01/2026", "-50.00");
    int reversed = 0;
    ASSERT_TRUE(billing::ReverseInvoices(*kit.data, kDay, reversed));
    EXPECT_EQ(reversed, 2);
    EXPECT_EQ(rows(kit.data->tbInvoices), 2);
    EXPECT_EQ(kit.invoiceAmount(0), "-50.00");
    EXPECT_EQ(kit.linesOf(5005).size(), 1u);
    EXPECT_EQ(kit.linesOf(5004).size(), 1u);
    expectRecnoIsRecord(kit);
}

TEST(InvoiceRepairsTest, FixWritesEachTotalOfTheDayUnderTheBillingLock) {
    BillingKit kit;
    fillLedger(kit);
    kit.addInvoice(2004, "VAR1", "04/01/2026", "12.00");  // typed, no lines
    kit.addInvoice(0, "VAR1", "04/01/2026", "-40.00");    // a payment
    kit.mailDate = "04/01/2026";
    {
        BillingLock elsewhere;
        ASSERT_TRUE(elsewhere.Acquire(*kit.data));
        kit.dialogs.expectMessage(MessageKind::Error, kBillingBusyMessage);
        billing::FixInvoicesCommand(kit.billing);
        EXPECT_EQ(kit.invoiceAmount(2004), "12.00");
    }
    // The run ends with its word, after the run's other messages.
    kit.dialogs.expectMessage(MessageKind::Information, "Done: 2 invoices of 04/01/2026 fixed.");
    billing::FixInvoicesCommand(kit.billing);
    EXPECT_EQ(kit.invoiceAmount(2001), "50.00");  // 30.00 + 20.00; OS_MVR never
    EXPECT_EQ(kit.invoiceAmount(2002), "60.00");
    EXPECT_EQ(kit.invoiceAmount(2003), "0.00");  // another day
    // The typed invoice and the payment keep what was typed: the customer's balance stands.
    EXPECT_EQ(kit.invoiceAmount(2004), "12.00");
    EXPECT_EQ(kit.invoiceAmount(0), "-40.00");
    EXPECT_FALSE(kit.data->tbInvoices.Filtered());
}

TEST(InvoiceReprintTest, PrintsTheRangeOfOneDayFromTheStartingInvoice) {
    BillingKit kit;
    fillLedger(kit);
    kit.company.NoInvoiceAddress = true;
    std::vector<std::string> shown;
    EXPECT_EQ(RePrintInvoices(kit.docs, 2002, 2003, kDay, kDay,
                              [&](const std::string& text) { shown.push_back(text); }),
              1);
    EXPECT_EQ(shown, std::vector<std::string>{"Printing Invoice: 2002"});
    std::vector<std::string> titles;
    double firstLineY = 0;
    for (const PrintOp& op : kit.recorder().ops()) {
        if (op.kind == PrintOp::Kind::Begin) titles.push_back(op.job.title.toStdString());
        if (op.kind == PrintOp::Kind::Text && op.text == "5003") firstLineY = op.y1;
    }
    EXPECT_EQ(titles, std::vector<std::string>{"Invoice 2002"});
    EXPECT_DOUBLE_EQ(firstLineY, 4.35);

    // A starting number that is no invoice of the day prints nothing.
    EXPECT_EQ(RePrintInvoices(kit.docs, 2003, 2003, kDay, kDay), 0);
    EXPECT_EQ(RePrintInvoices(kit.docs, 2001, 2001, kDay + 1, kDay), 0);
    EXPECT_FALSE(kit.data->tbInvoices.Filtered());
    EXPECT_EQ(rows(kit.data->tbInvoices), 3);
}

// A starting number below the day's invoices reprints them all; the word counts what the day
// holds in the range, or says where the day's numbers lie when none is in it.
TEST(InvoiceReprintTest, TheStartingNumberNeedNotBeAnInvoiceOfTheDay) {
    BillingKit kit;
    fillLedger(kit);
    const struct {
        int first, last;
        TDateTime day;
        int printed;
        const char* word;
    } cases[] = {
        {1000, 9999, kDay, 2, "Done: 2 invoices of 04/01/2026 reprinted."},
        {2002, 2002, kDay, 1, "Done: 1 invoice of 04/01/2026 reprinted."},
        {3000, 9999, kDay, 0,
         "The invoices of 04/01/2026 are numbered 2001 to 2002: the starting invoice 3000 is "
         "past them."},
        {1000, 2000, kDay, 0,
         "The invoices of 04/01/2026 are numbered 2001 to 2002: the ending invoice 2000 is "
         "before them."},
        {1000, 9999, kDay + 5, 0, "There were no invoices of 04/06/2026 to reprint."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const int printed = RePrintInvoices(kit.docs, c.first, c.last, c.day, kDay);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(ReprintEndWord(kit.data->tbInvoices, c.first, c.last, c.day, printed), c.word);
        EXPECT_FALSE(kit.data->tbInvoices.Filtered());
    }
}

// An invoice is known by what it is, never by a receipt number or an amount below 0: rows an
// earlier version stored with both numbers (invoice 7061 with its line, the payment of 7060
// carrying that number, a payment numbered above every invoice) and an invoice booked now at
// -30.00. Each invoice stays one with its number through the numbering, a reprint, an edit
// confirmed unchanged, a fix and the reversal of its day; the payments stay payments.
TEST(InvoiceRepairsTest, InvoicesAreToldByWhatTheyAreThroughEveryRepair) {
    BillingKit kit;
    kit.company.NoInvoiceAddress = true;
    TXbDataSet& rowsShown = kit.data->tbCustomerInvoices;
    TXbDataSet& ledgerRows = kit.data->tbInvoices;
    TXbDataSet& control = kit.data->tbControl;
    ledger::Entry booked;
    booked.invNo = 7062;
    booked.receiptNo = 778;
    booked.date = "04/01/2026";
    booked.amount = -Currency::fromInt(30);
    EXPECT_EQ(ledger::appendRowChecked(rowsShown, control, "VAR1", booked),
              "An invoice takes no receipt number. Choose Receipt for a payment.");
    booked.receiptNo = 0;
    ASSERT_EQ(ledger::appendRowChecked(rowsShown, control, "VAR1", booked), "");
    const auto earlier = [&](int invNo, int receipt, const char* amount) {
        return kit.addRow("tbInvoices", {{"INVNO", std::to_string(invNo)},
                                         {"RECEIPT", std::to_string(receipt)},
                                         {"CUSCODE", "VAR1"},
                                         {"IDATE", "04/01/2026"},
                                         {"AMOUNT", amount},
                                         {"COM", "1"}});
    };
    struct Row {
        int recNo, invNo;
        bool invoice;
    };
    std::vector<Row> rowsOfDay = {{earlier(7060, 0, "45.00"), 7060, true},
                                  {earlier(7061, 778, "-30.00"), 7061, true},
                                  {earlier(7060, 301, "-45.00"), 7060, false},
                                  {earlier(9999, 302, "-40.00"), 9999, false}};
    ledgerRows.Locate("INVNO", Variant(7062), 0);
    rowsOfDay.push_back({ledgerRows.RecNo(), 7062, true});
    kit.addLine(5000, "VAR1", 7060, {{"LIEN_FEE", "45.00"}});
    kit.addLine(5001, "VAR1", 7061, {{"LIEN_FEE", "45.00"}});
    const auto expectRows = [&](const char* after) {
        SCOPED_TRACE(after);
        for (const Row& r : rowsOfDay) {
            ledgerRows.SetRecNo(r.recNo);
            EXPECT_EQ(rec::integer(ledgerRows, "INVNO"), r.invNo) << r.recNo;
            EXPECT_EQ(IsInvoiceRow(ledgerRows), r.invoice) << r.invNo;
        }
    };
    expectRows("booking");

    // Numbers come from invoices only.
    control.First();
    rec::editAndPost(control, false, [&] { rec::putInteger(control, "INVOICE", 7000); });
    EXPECT_EQ(billing::HighestInvoiceNumber(ledgerRows), 7062);
    EXPECT_EQ(billing::LedgerInvoiceNumbers(ledgerRows), (std::set<int>{7060, 7061, 7062}));
    EXPECT_EQ(billing::DrawInvoiceNumber(control, ledgerRows), 7063);
    billing::UnprintedInvoices list(*kit.data);
    list.Note({9999, "VAR1", ""});
    list.Note({7061, "VAR1", ""});
    kit.dialogs.expectMessage(MessageKind::Warning, QString(billing::kUnprintedInvoicesMessage) +
                                                        "\r\nInvoice 7061, customer VAR1");
    billing::ReportUnprintedInvoices(*kit.data);

    EXPECT_EQ(RePrintInvoices(kit.docs, 7060, 7061, kDay, kDay), 2);
    expectRows("the reprint");
    for (const Row& r : rowsOfDay) {
        rowsShown.SetRecNo(r.recNo);
        const ledger::Row row = ledger::readRow(rowsShown);
        EXPECT_EQ(ledger::editRowChecked(rowsShown, control, kit.data->tbDetail, r.recNo, "VAR1",
                                         ledger::entryOf(row, IsInvoiceRow(rowsShown)), row.loaded),
                  "");
    }
    expectRows("an edit confirmed unchanged");
    EXPECT_EQ(billing::FixInvoices(*kit.data, kDay, false), 2);
    EXPECT_EQ(kit.invoiceAmount(7062), "-30.00");
    expectRows("the fix");
    int reversed = 0;
    ASSERT_TRUE(billing::ReverseInvoices(*kit.data, kDay, reversed));
    EXPECT_EQ(reversed, 3);
    EXPECT_EQ(rows(ledgerRows), 2);
    EXPECT_EQ(kit.invoiceAmount(9999), "-40.00");
}

// An earlier version's invoice stored with a receipt number and -30.00, its line billed, and its
// payment of the next day carrying the same number: both rows hold both numbers, the customer's
// line is billed under that number. The earlier row is the invoice, the later its payment, so a
// fix or a reversal of the payment's day leaves the payment's money and row alone.
TEST(InvoiceRepairsTest, AnEarlierVersionsPaymentCarryingItsInvoicesNumberStaysAPayment) {
    BillingKit kit;
    TXbDataSet& ledgerRows = kit.data->tbInvoices;
    const auto earlier = [&](int receipt, const char* day) {
        return kit.addRow("tbInvoices", {{"INVNO", "7061"},
                                         {"RECEIPT", std::to_string(receipt)},
                                         {"CUSCODE", "VAR1"},
                                         {"IDATE", day},
                                         {"AMOUNT", "-30.00"},
                                         {"COM", "1"}});
    };
    const int invoice = earlier(778, "04/01/2026"), payment = earlier(779, "04/02/2026");
    kit.addLine(5001, "VAR1", 7061, {{"LIEN_FEE", "45.00"}});
    const auto expectRows = [&](const char* after) {
        SCOPED_TRACE(after);
        ledgerRows.SetRecNo(invoice);
        EXPECT_TRUE(IsInvoiceRow(ledgerRows));
        ledgerRows.SetRecNo(payment);
        EXPECT_FALSE(IsInvoiceRow(ledgerRows));
        EXPECT_EQ(rec::money(ledgerRows, "AMOUNT").toString(), "-30.00");
        EXPECT_EQ(rec::integer(ledgerRows, "RECEIPT"), 779);
    };
    expectRows("booking");
    EXPECT_EQ(billing::FixInvoices(*kit.data, kDay + 1, false), 0);
    expectRows("the fix of the payment's day");
    int reversed = 0;
    ASSERT_TRUE(billing::ReverseInvoices(*kit.data, kDay + 1, reversed));
    EXPECT_EQ(reversed, 0);
    expectRows("the reversal of the payment's day");
}

// A ledger row of invoice number 74 as an earlier version stored both invoices and payments.
static int addEarlierRow(BillingKit& kit, int receipt, const char* day, const char* amount) {
    return kit.addRow("tbInvoices", {{"INVNO", "74"},
                                     {"RECEIPT", std::to_string(receipt)},
                                     {"CUSCODE", "VAR1"},
                                     {"IDATE", day},
                                     {"AMOUNT", amount},
                                     {"COM", "1"}});
}

// An earlier version's payment stored before its own invoice, both holding invoice number 74
// and both numbers: the invoice is the row with the lines, issued first, wherever either stands
// in the table. Fix and Reverse of the payment's day leave its money and every line alone;
// Reverse of the invoice's day removes the invoice and its own line only (another customer's
// line of that number stays), and the payment stays as it was.
TEST(InvoiceRepairsTest, AnEarlierVersionsInvoiceIsToldByItsLinesWhateverTheTablesOrder) {
    const TDateTime invoiceDay = dates::EncodeDate(2026, 12, 13);
    const TDateTime paymentDay = invoiceDay + 1;
    for (const bool paymentFirst : {true, false}) {
        SCOPED_TRACE(paymentFirst ? "payment stored first" : "invoice stored first");
        BillingKit kit;
        TXbDataSet& ledgerRows = kit.data->tbInvoices;
        const auto earlier = [&](int receipt, const char* day, const char* amount) {
            return addEarlierRow(kit, receipt, day, amount);
        };
        int payment = 0, invoice = 0;
        if (paymentFirst) {
            payment = earlier(82, "12/14/2026", "-25.00");
            invoice = earlier(81, "12/13/2026", "-30.00");
        } else {
            invoice = earlier(81, "12/13/2026", "-30.00");
            payment = earlier(82, "12/14/2026", "-25.00");
        }
        const int ownLine =
            kit.addLine(5001, "VAR1", 74, {{"LIEN_FEE", "15.00"}, {"PAYMENT", "45.00"}});
        const int othersLine = kit.addLine(5002, "FLAT2", 74, {{"LIEN_FEE", "60.00"}});
        const auto lineAlive = [&](int record) {
            TXbDataSet& detail = kit.data->tbDetail;
            detail.SetFiltered(false);
            for (detail.First(); !detail.Eof(); detail.Next())
                if (rec::integer(detail, "LIEN_NO") == (record == ownLine ? 5001 : 5002))
                    return !detail.IsRecordDeleted() &&
                           rec::money(detail, "LIEN_FEE").toString(2) ==
                               (record == ownLine ? "15.00" : "60.00");
            return false;
        };
        // The row of that receipt: its kind and amount; "gone" when no row has it.
        const auto rowOf = [&](int receipt) -> std::string {
            ledgerRows.SetFiltered(false);
            for (ledgerRows.First(); !ledgerRows.Eof(); ledgerRows.Next())
                if (rec::integer(ledgerRows, "RECEIPT") == receipt && !ledgerRows.IsRecordDeleted())
                    return std::string(IsInvoiceRow(ledgerRows) ? "invoice " : "payment ") +
                           rec::money(ledgerRows, "AMOUNT").toString(2) + " COM " +
                           std::to_string(rec::integer(ledgerRows, "COM"));
            return "gone";
        };
        ledgerRows.SetRecNo(payment);
        EXPECT_FALSE(IsInvoiceRow(ledgerRows));
        ledgerRows.SetRecNo(invoice);
        EXPECT_TRUE(IsInvoiceRow(ledgerRows));

        // The payment and the other customer's line stay as they are through every step.
        const auto expectRows = [&](const char* invoiceRow, bool ownLineAlive) {
            EXPECT_EQ(rowOf(81), invoiceRow);
            EXPECT_EQ(rowOf(82), "payment -25.00 COM 1");
            EXPECT_EQ(lineAlive(ownLine), ownLineAlive);
            EXPECT_TRUE(lineAlive(othersLine));
        };

        EXPECT_EQ(billing::FixInvoices(*kit.data, paymentDay, true), 0);
        int reversed = -1;
        ASSERT_TRUE(billing::ReverseInvoices(*kit.data, paymentDay, reversed));
        EXPECT_EQ(reversed, 0);
        expectRows("invoice -30.00 COM 1", true);

        // Issued net of payments, its line gives the same total: the fix changes no money and
        // marks the rule it was issued under.
        EXPECT_EQ(billing::FixInvoices(*kit.data, invoiceDay, false), 1);
        expectRows("invoice -30.00 COM 3", true);

        ASSERT_TRUE(billing::ReverseInvoices(*kit.data, invoiceDay, reversed));
        EXPECT_EQ(reversed, 1);
        expectRows("gone", false);
    }
}

// Two customers' invoices of one number 74, each with its own line, stored in either order: an
// earlier version's (both numbers, -30.00) and a plain one or a second earlier one. Each is an
// invoice of its customer, and reversing either's day removes that row and its own line only.
TEST(InvoiceRepairsTest, TwoCustomersInvoicesOfOneNumberAreEachTheirCustomersInvoice) {
    const TDateTime varDay = dates::EncodeDate(2026, 12, 13);
    struct Case {
        const char* name;
        bool otherPlain, varFirst;
    };
    for (const Case& c : {Case{"plain other, earlier first", true, true},
                          Case{"plain other, plain first", true, false},
                          Case{"both earlier, VAR1 first", false, true},
                          Case{"both earlier, FLAT2 first", false, false}}) {
        SCOPED_TRACE(c.name);
        BillingKit kit;
        TXbDataSet& ledgerRows = kit.data->tbInvoices;
        const auto var = [&] {
            return kit.addRow("tbInvoices", {{"INVNO", "74"},
                                             {"RECEIPT", "81"},
                                             {"CUSCODE", "VAR1"},
                                             {"IDATE", "12/13/2026"},
                                             {"AMOUNT", "-30.00"},
                                             {"COM", "1"}});
        };
        const auto other = [&] {
            return kit.addRow("tbInvoices", {{"INVNO", "74"},
                                             {"RECEIPT", c.otherPlain ? "0" : "90"},
                                             {"CUSCODE", "FLAT2"},
                                             {"IDATE", "12/14/2026"},
                                             {"AMOUNT", c.otherPlain ? "60.00" : "-60.00"},
                                             {"COM", "1"}});
        };
        int varRow = 0, otherRow = 0;
        if (c.varFirst) {
            varRow = var();
            otherRow = other();
        } else {
            otherRow = other();
            varRow = var();
        }
        kit.addLine(5001, "VAR1", 74, {{"LIEN_FEE", "30.00"}});
        kit.addLine(5002, "FLAT2", 74, {{"LIEN_FEE", "60.00"}});
        for (int row : {varRow, otherRow}) {
            ledgerRows.SetRecNo(row);
            EXPECT_TRUE(IsInvoiceRow(ledgerRows)) << row;
        }
        int reversed = 0;
        ASSERT_TRUE(billing::ReverseInvoices(*kit.data, varDay, reversed));
        EXPECT_EQ(reversed, 1);
        EXPECT_TRUE(kit.linesOf(5001).empty());
        EXPECT_EQ(kit.linesOf(5002).size(), 1u);
        EXPECT_EQ(rows(ledgerRows), 1);
        EXPECT_EQ(kit.invoiceColumn(74, "CUSCODE"), "FLAT2");
    }
}

// An earlier version's invoice row marked deleted (not packed) with its line still live, and its
// payment of the next day: the line is the deleted invoice's, so the payment stays a payment and
// a fix or a reversal of its day changes neither its money nor the line.
TEST(InvoiceRepairsTest, APaymentOfADeletedEarlierInvoiceStaysAPayment) {
    for (const bool paymentFirst : {true, false}) {
        SCOPED_TRACE(paymentFirst ? "payment stored first" : "invoice stored first");
        BillingKit kit;
        TXbDataSet& ledgerRows = kit.data->tbInvoices;
        const auto earlier = [&](int receipt, const char* day, const char* amount) {
            return addEarlierRow(kit, receipt, day, amount);
        };
        int payment = 0, invoice = 0;
        if (paymentFirst) payment = earlier(82, "12/14/2026", "-25.00");
        invoice = earlier(81, "12/13/2026", "-30.00");
        if (!paymentFirst) payment = earlier(82, "12/14/2026", "-25.00");
        kit.addLine(5001, "VAR1", 74, {{"LIEN_FEE", "30.00"}});
        ledgerRows.SetRecNo(invoice);
        ledgerRows.Delete();
        ledgerRows.SetRecNo(payment);
        EXPECT_FALSE(IsInvoiceRow(ledgerRows));
        const TDateTime paymentDay = dates::EncodeDate(2026, 12, 14);
        EXPECT_EQ(billing::FixInvoices(*kit.data, paymentDay, false), 0);
        int reversed = -1;
        ASSERT_TRUE(billing::ReverseInvoices(*kit.data, paymentDay, reversed));
        EXPECT_EQ(reversed, 0);
        EXPECT_EQ(kit.linesOf(5001).size(), 1u);
        ledgerRows.SetRecNo(payment);
        EXPECT_EQ(rec::money(ledgerRows, "AMOUNT").toString(2), "-25.00");
    }
}

}  // namespace invoice_repairs_test
