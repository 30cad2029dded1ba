#include "billing/invoice_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "billing/invoice_numbers.h"
#include "billing/invoice_pages.h"
#include "billing/invoice_repairs.h"
#include "billing/invoice_reprint.h"
#include "billing/money_text.h"
#include "billing/shown_invoice.h"
#include "billing/unprinted_invoices.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "data/record_fields.h"
#include "platform/paths/windows_path.h"
#include "platform/tests/support/scratch_dir.h"
#include "support/billing_kit.h"
#include "support/record_lock_holder.h"
#include "xb_dataset.h"
#include "xb_error.h"
#include "xb_fault.h"
#include "xb_text.h"

namespace invoice_run_test {

// The invoice run on a made data folder: numbers, ledger rows and stamps read back from the
// tables, the invoices from the recording printer.

namespace {

using ui::MessageKind;

void setCounter(BillingKit& kit, int invoice) {
    TXbDataSet& control = kit.data->tbControl;
    if (!control.Active()) control.Open();
    control.First();
    control.Edit();
    rec::putInteger(control, "INVOICE", invoice);
    control.Post();
}

Currency money(const char* text) { return Currency::fromDouble(std::stod(text)); }

int counter(BillingKit& kit) {
    TXbDataSet& control = kit.data->tbControl;
    control.First();
    return rec::integer(control, "INVOICE");
}

int invNoOf(BillingKit&, int record) {
    TDetail line;
    line.LoadByRecNo(record);
    return line.InvNo;
}

std::vector<const PrintOp*> ops(BillingKit& kit, PrintOp::Kind kind) {
    std::vector<const PrintOp*> found;
    for (const PrintOp& op : kit.recorder().ops())
        if (op.kind == kind) found.push_back(&op);
    return found;
}

std::vector<const PrintOp*> textOps(BillingKit& kit, const std::string& text) {
    std::vector<const PrintOp*> found;
    for (const PrintOp* op : ops(kit, PrintOp::Kind::Text))
        if (op->text == text) found.push_back(op);
    return found;
}

// `count` lines of customer `code`, LIEN_FEE 10.00 and POSTAGE 1.00 each; their records.
std::vector<int> addLines(BillingKit& kit, const std::string& code, int count, int firstOrder,
                          const RowValues& more = {}) {
    std::vector<int> records;
    for (int i = 0; i < count; ++i) {
        RowValues values = {{"LIEN_FEE", "10.00"}, {"POSTAGE", "1.00"}, {"DATE", "03/31/2026"}};
        values.insert(values.end(), more.begin(), more.end());
        records.push_back(kit.addLine(firstOrder + i, code, 0, values));
    }
    return records;
}

}  // namespace

TEST(InvoiceNumbersTest, TheFirstNumberIsTheBaseAboveCounterAndLedger) {
    struct Case {
        int counter;
        std::vector<int> ledger;
        int drawn;
    };
    const Case cases[] = {
        {995, {1000}, 1001},        // counter below the highest invoice
        {1000, {1000}, 1001},       // equal: the base itself, no number skipped
        {1005, {1000}, 1006},       // counter above
        {0, {}, 1},                 // an empty ledger starts at 1, never 0
        {1000, {990, 1001}, 1002},  // a number typed on the Accounting tab is skipped
    };
    for (const Case& c : cases) {
        BillingKit kit;
        setCounter(kit, c.counter);
        for (int number : c.ledger) kit.addInvoice(number, "VAR1", "01/02/2026", "1.00");
        EXPECT_EQ(billing::DrawInvoiceNumber(kit.data->tbControl, kit.data->tbInvoices), c.drawn)
            << c.counter;
        EXPECT_EQ(counter(kit), c.drawn);
        EXPECT_EQ(billing::DrawInvoiceNumber(kit.data->tbControl, kit.data->tbInvoices),
                  c.drawn + 1);
    }
}

TEST(InvoiceRunTest, OneInvoicePerCustomerWithItsLedgerRowStampsAndCounter) {
    BillingKit kit;
    setCounter(kit, 1000);
    kit.addInvoice(1000, "ZERO", "01/02/2026", "5.00");
    const int a1 = kit.addLine(5001, "VAR1", 0, {{"LIEN_FEE", "45.00"}, {"CANCEL", "30.00"}});
    const int a2 = kit.addLine(5002, "VAR1", 0, {{"LIEN_FEE", "60.00"}, {"ADD_FEE", "9.00"}});
    const int b1 = kit.addLine(5003, "FLAT2", 0, {{"LIEN_FEE", "60.00"}, {"POSTAGE", "1.50"}});
    kit.addInvoice(777, "FLAT2", "01/02/2026", "99.00");
    const int done = kit.addLine(5004, "FLAT2", 777, {{"LIEN_FEE", "99.00"}});
    const int gone = kit.addLine(5005, "FLAT2", 0, {{"LIEN_FEE", "99.00"}});
    kit.data->tbDetail.SetRecNo(gone);
    kit.data->tbDetail.Delete();

    PrintInvoices(kit.billing, 0, {"Thank you", "Net 30"});

    // READY keeps a customer's lines together, FLAT2 before VAR1.
    EXPECT_EQ(invNoOf(kit, b1), 1001);
    EXPECT_EQ(invNoOf(kit, a1), 1002);
    EXPECT_EQ(invNoOf(kit, a2), 1002);
    EXPECT_EQ(invNoOf(kit, done), 777);
    EXPECT_EQ(invNoOf(kit, gone), 0);
    EXPECT_EQ(counter(kit), 1002);
    EXPECT_EQ(kit.invoiceAmount(1001), "61.50");
    EXPECT_EQ(kit.invoiceAmount(1002), "90.00");
    EXPECT_EQ(kit.invoiceColumn(1002, "CUSCODE").substr(0, 4), "VAR1");
    EXPECT_EQ(kit.invoiceColumn(1001, "IDATE"), "04/01/2026");
    EXPECT_EQ(kit.invoiceColumn(1002, "NOTES"), "Thank you\r\nNet 30");
    EXPECT_EQ(kit.customerColumn("VAR1", "COUNT"), "5");  // printing counts nothing

    const std::vector<const PrintOp*> jobs = ops(kit, PrintOp::Kind::Begin);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0]->job.title, "Invoice 1001");
    EXPECT_EQ(jobs[1]->job.title, "Invoice 1002");
    EXPECT_EQ(jobs[0]->job.copies, 1);  // copies 0 prints one
    EXPECT_EQ(jobs[0]->job.orientation, TOrientation::Landscape);
    EXPECT_EQ(textOps(kit, "Thank you").size(), 2u);
    EXPECT_EQ(textOps(kit, "1001").size(), 1u);
}

TEST(InvoiceRunTest, PagesBreakAfterTwentyLinesInLandscapeAndThirtyThreeInPortrait) {
    struct Case {
        bool portrait;
        int lines, pages;
        double lastY;
    };
    const Case cases[] = {
        {false, 25, 2, 4.2 + 0.15 * 4}, {true, 33, 1, 4.2 + 0.15 * 32}, {true, 34, 2, 4.2}};
    for (const Case& c : cases) {
        BillingKit kit;
        kit.company.PortraitInvoice = c.portrait;
        kit.company.NoInvoiceAddress = true;
        addLines(kit, "VAR1", c.lines, 6000);
        PrintInvoices(kit.billing, 1, {});
        EXPECT_EQ(ops(kit, PrintOp::Kind::NewPage).size(), size_t(c.pages - 1)) << c.lines;
        EXPECT_EQ(textOps(kit, "Page: " + std::to_string(c.pages)).size(), 1u);
        EXPECT_EQ(textOps(kit, "Continued on Next Page").size(), size_t(c.pages - 1));
        const std::vector<const PrintOp*> totals = textOps(kit, "Total Liens Invoiced:");
        ASSERT_EQ(totals.size(), 1u);
        EXPECT_DOUBLE_EQ(totals[0]->y1, c.portrait ? 9.35 : 7.35);
        EXPECT_EQ(textOps(kit, std::to_string(c.lines)).size(), 1u);
        // The last line's order number at its place.
        const std::vector<const PrintOp*> last = textOps(kit, std::to_string(6000 + c.lines - 1));
        ASSERT_EQ(last.size(), 1u);
        EXPECT_NEAR(last[0]->y1, c.lastY, 1e-9);
        EXPECT_DOUBLE_EQ(last[0]->x1, c.portrait ? 2.8 : 4.3);
    }
}

TEST(InvoiceRunTest, TheFooterPrintsTheLegendAndTheAddressPageUnlessTurnedOff) {
    for (const bool noAddress : {false, true}) {
        for (const bool portrait : {false, true}) {
            BillingKit kit;
            kit.company.PortraitInvoice = portrait;
            kit.company.NoInvoiceAddress = noAddress;
            addLines(kit, "VAR1", 1, 6000, {{"PAYMENT", "4.00"}});
            PrintInvoices(kit.billing, 2, {});
            for (const char* legend :
                 {"[1] Short Lien", "[6] Duplicate Documents", "[A] Acquisition"})
                EXPECT_EQ(textOps(kit, legend).size(), 1u) << legend;
            const std::vector<const PrintOp*> six = textOps(kit, "[6] Duplicate Documents");
            EXPECT_LT(six[0]->x1 + 1.5, portrait ? 8.5 : 11.0);
            EXPECT_EQ(ops(kit, PrintOp::Kind::Begin)[0]->job.copies, 2);
            // Landscape does not net the advance payment, portrait does.
            EXPECT_EQ(textOps(kit, portrait ? "      7.00" : "     11.00").size(),
                      portrait ? 2u : 2u);
            const std::vector<const PrintOp*> name = textOps(kit, "CUSTOMER VAR1");
            ASSERT_EQ(name.size(), noAddress ? 1u : 2u);
            EXPECT_EQ(ops(kit, PrintOp::Kind::NewPage).size(), noAddress ? 0u : 1u);
            if (!noAddress) {
                EXPECT_EQ(name[1]->rotation, portrait ? 0 : 90);
            }
        }
    }
}

TEST(InvoiceRunTest, AFailedStampLeavesTheInvoicesLinesPendingAndTheRunGoesOn) {
    BillingKit kit;
    setCounter(kit, 1000);
    const std::vector<int> a = addLines(kit, "FLAT2", 3, 6000);
    const std::vector<int> b = addLines(kit, "VAR1", 1, 7000);
    const std::vector<int> none = addLines(kit, "", 2, 8000);
    // Another workstation holds the third line.
    RecordLockHolder other(kit.data->DataFolder(), "detail.DBF", "DETAIL.CDX", [&](TXbDataSet& ds) {
        ds.SetRecNo(a[2]);
        return true;
    });
    ASSERT_TRUE(other.holding());

    kit.dialogs.expectMessage(MessageKind::Error, "Record is locked by another user");
    kit.dialogs.expectMessage(MessageKind::Warning,
                              "2 invoice lines without a customer code were not invoiced.");
    PrintInvoices(kit.billing, 1, {});
    other.release();

    for (int record : a) EXPECT_EQ(invNoOf(kit, record), 0);
    for (int record : none) EXPECT_EQ(invNoOf(kit, record), 0);
    // FLAT2's number 1001 was given back: no number is used without a ledger row.
    EXPECT_EQ(invNoOf(kit, b[0]), 1001);
    EXPECT_EQ(kit.invoiceAmount(1001), "11.00");
    EXPECT_EQ(counter(kit), 1001);
    EXPECT_EQ(ops(kit, PrintOp::Kind::Begin).size(), 1u);
    // The next run invoices what was left.
    kit.dialogs.expectMessage(MessageKind::Warning,
                              "2 invoice lines without a customer code were not invoiced.");
    PrintInvoices(kit.billing, 1, {});
    EXPECT_EQ(invNoOf(kit, a[2]), 1002);
    EXPECT_EQ(kit.invoiceAmount(1002), "33.00");
}

TEST(InvoicePrintTest, TheTabsPrintLeavesAcquisitionLinesOutButKeepsTheirPlace) {
    BillingKit kit;
    kit.company.NoInvoiceAddress = true;
    InvoicePrint invoice;
    invoice.invNo = 3001;
    invoice.customer = InvoiceCustomer::ByCode("VAR1");
    invoice.skipAcquisitions = true;
    for (const char* code : {"1", "A", "5"}) {
        TDetailLine line;
        line.Lien_No = code[0] == 'A' ? 7002 : code[0] == '1' ? 7001 : 7003;
        line.Code = code;
        line.Lien_Fee = Currency::fromInt(10);
        invoice.lines.push_back(line);
    }
    EXPECT_EQ(PrintInvoice(kit.docs, invoice, dates::EncodeDate(2026, 4, 1)).toString(2), "20.00");
    EXPECT_TRUE(textOps(kit, "7002").empty());
    const std::vector<const PrintOp*> third = textOps(kit, "7003");
    ASSERT_EQ(third.size(), 1u);
    EXPECT_NEAR(third[0]->y1, 4.2 + 0.15 * 2, 1e-9);
    const std::vector<const PrintOp*> count = textOps(kit, "Total Liens Invoiced:");
    ASSERT_EQ(count.size(), 1u);
    EXPECT_EQ(textOps(kit, "2").size(), 1u);
}

TEST(InvoiceTotalTest, AnIssuedInvoiceKeepsItsLedgerTotalWhenTheLayoutChanges) {
    struct Case {
        bool issuedPortrait;
        const char* total;    // gross 252.55, or net of the 20.00 advance 232.55
        const char* changed;  // after its lien fee is raised by 1.00
    };
    for (const Case& c : {Case{false, "252.55", "253.55"}, Case{true, "232.55", "233.55"}}) {
        BillingKit kit;
        kit.company.NoInvoiceAddress = true;
        kit.company.PortraitInvoice = c.issuedPortrait;
        setCounter(kit, 5004);
        kit.addLine(5001, "VAR1", 0,
                    {{"LIEN_FEE", "240.00"},
                     {"POSTAGE", "12.55"},
                     {"PAYMENT", "20.00"},
                     {"DATE", "04/01/2026"}});
        PrintInvoices(kit.billing, 1, {});
        ASSERT_EQ(kit.invoiceAmount(5005), c.total);

        kit.company.PortraitInvoice = !c.issuedPortrait;
        TInvoice shown;
        kit.data->tbInvoices.Locate("INVNO", Variant(5005), 0);
        EXPECT_EQ(billing::LoadShownInvoice(*kit.data, shown).toString(2), c.total);
        kit.recorder().clear();
        RePrintInvoices(kit.docs, 5005, 5005, dates::EncodeDate(2026, 4, 1),
                        dates::EncodeDate(2026, 4, 2));
        EXPECT_EQ(textOps(kit, billing::MoneyField(money(c.total))).size(), 2u) << c.total;
        // A repair and a change of its lines keep the rule it was issued under.
        EXPECT_EQ(billing::FixInvoices(*kit.data, dates::EncodeDate(2026, 4, 1),
                                       kit.company.PortraitInvoice),
                  1);
        EXPECT_EQ(kit.invoiceAmount(5005), c.total);
        EXPECT_EQ(billing::RewriteInvoiceAmount(*kit.data, shown, kit.company.PortraitInvoice)
                      .toString(2),
                  c.total);
        // Its line changed where its total was not written again (another program): a fix
        // still sums it by its own rule, whose amount now fits neither.
        TXbDataSet& detail = kit.data->tbDetail;
        detail.SetFiltered(false);
        ASSERT_TRUE(detail.Locate("INVNO", Variant(5005), 0));
        rec::editAndPost(detail, false,
                         [&] { rec::putMoney(detail, "LIEN_FEE", money("241.00")); });
        EXPECT_EQ(billing::FixInvoices(*kit.data, dates::EncodeDate(2026, 4, 1),
                                       kit.company.PortraitInvoice),
                  1);
        EXPECT_EQ(kit.invoiceAmount(5005), c.changed);
    }
}

namespace {

// The live lines of detail.DBF: record number, INVNO, customer code.
struct LineState {
    int record, invNo;
    std::string code;
};
std::vector<LineState> lineStates(BillingKit& kit) {
    std::vector<LineState> lines;
    TXbDataSet& detail = kit.data->tbDetail;
    detail.SetFiltered(false);
    for (detail.First(); !detail.Eof(); detail.Next())
        if (!detail.IsRecordDeleted())
            lines.push_back({detail.RecNo(), rec::integer(detail, "INVNO"),
                             xbTrimBoth(rec::text(detail, "CUSCODE"))});
    return lines;
}

// The ledger's invoice rows: number -> amount.
std::map<int, std::string> ledgerRows(BillingKit& kit) {
    std::map<int, std::string> rows;
    TXbDataSet& invoices = kit.data->tbInvoices;
    invoices.SetFiltered(false);
    for (invoices.First(); !invoices.Eof(); invoices.Next())
        if (!invoices.IsRecordDeleted())
            rows[rec::integer(invoices, "INVNO")] = rec::money(invoices, "AMOUNT").toString(2);
    return rows;
}

// The ledger's invoice rows: number -> customer code.
std::map<int, std::string> ledgerCodes(BillingKit& kit) {
    std::map<int, std::string> codes;
    TXbDataSet& invoices = kit.data->tbInvoices;
    invoices.SetFiltered(false);
    for (invoices.First(); !invoices.Eof(); invoices.Next())
        if (!invoices.IsRecordDeleted())
            codes[rec::integer(invoices, "INVNO")] = rec::trimmed(invoices, "CUSCODE");
    return codes;
}

std::string namedLine(int invNo, const std::string& code) {
    return "\r\nInvoice " + std::to_string(invNo) + ", customer " + code;
}

// `kill` as the child takes it: a write's number, or "row:n". With `pdfFolder` the child prints
// each invoice to a PDF file there.
std::string runChild(BillingKit& kit, const QString& kill, bool& killed,
                     const std::string& pdfFolder = "") {
    QProcess child;
    QStringList args = {QString::fromStdString(paths::driveRoot('Q')),
                        QString::fromStdString(kit.ws.settingsFile()), kill};
    if (!pdfFolder.empty()) args << QString::fromStdString(pdfFolder);
    child.start(INVOICE_RUN_PROCESS, args);
    EXPECT_TRUE(child.waitForFinished(60000));
    std::fprintf(stderr, "%s", child.readAllStandardError().constData());
    killed = child.exitStatus() == QProcess::CrashExit;
    kit.data->CloseDatabases();
    kit.data->OpenDatabases();
    return QString::fromLocal8Bit(child.readAllStandardOutput()).toStdString();
}

// `lines` pending lines of each customer, 11.00 a line.
void pendingOf(BillingKit& kit, std::initializer_list<const char*> codes, int lines) {
    setCounter(kit, 1000);
    for (const char* code : codes) addLines(kit, code, lines, 6000);
}

// Three customers with two pending lines each.
void pendingOfThree(BillingKit& kit) { pendingOf(kit, {"FLAT2", "VAR1", "ZERO"}, 2); }

// The file operations a whole run over `fill`'s pending lines makes: its writes, or every
// operation with "file:0"; with `pdfFolder` it prints there.
long operationsOfAWholeRun(const std::function<void(BillingKit&)>& fill, const QString& count,
                           const std::string& pdfFolder = "") {
    BillingKit kit;
    fill(kit);
    bool killed = true;
    const std::string out =
        runChild(kit, count, killed, pdfFolder.empty() ? "" : kit.ws.tempFolder() + pdfFolder);
    EXPECT_FALSE(killed);
    const size_t at = out.find("writes: ");
    EXPECT_NE(at, std::string::npos) << out;
    return at == std::string::npos ? 0 : std::stol(out.substr(at + 8));
}

}  // namespace

// An invoice run killed before each of several of its writes: afterwards no line is lost and
// none is billed twice. Lines stamped with a number that has no ledger row are put back to
// pending by the next run, which says so; then every line is on an invoice whose ledger row
// holds the sum of its lines. Every invoice the killed run issued never printed: the next run
// names each, number and customer.
TEST(InvoiceRunTest, ARunKilledAtAnyWriteLeavesNoLineLostOrBilledTwice) {
    const long writes = operationsOfAWholeRun(pendingOfThree, "0");
    ASSERT_GT(writes, 6);
    const long step = std::max(1L, writes / 12);
    for (long killAt = 1; killAt <= writes; killAt += step) {
        BillingKit kit;
        pendingOfThree(kit);
        bool killed = false;
        runChild(kit, QString::number(killAt), killed);
        EXPECT_TRUE(killed) << killAt;
        // Right after the kill at most the invoice being recorded lacks its row.
        std::map<int, std::string> rows = ledgerRows(kit);
        std::set<int> unrecorded;
        for (const LineState& line : lineStates(kit))
            if (line.invNo != 0 && !rows.count(line.invNo)) unrecorded.insert(line.invNo);
        EXPECT_LE(unrecorded.size(), 1u) << killAt;

        const int released = ReleaseUnrecordedLines(*kit.data);
        EXPECT_EQ(released > 0, !unrecorded.empty()) << killAt;
        // Each invoice before the one at work when the kill came has its page out: only that
        // one may be named.
        const std::map<int, std::string> codes = ledgerCodes(kit);
        std::string named;
        for (const billing::IssuedInvoice& invoice : billing::UnprintedInvoices(*kit.data).Read())
            if (codes.count(invoice.invNo)) {
                EXPECT_EQ(invoice.invNo, codes.rbegin()->first) << killAt;
                named += namedLine(invoice.invNo, invoice.code);
            }
        if (!named.empty())
            kit.dialogs.expectMessage(
                MessageKind::Warning,
                QString::fromStdString(billing::kUnprintedInvoicesMessage + named));
        kit.billing.today = [] { return dates::EncodeDate(2026, 4, 2); };
        PrintInvoices(kit.billing, 1, {});
        EXPECT_EQ(kit.dialogs.pending(), 0) << killAt;

        rows = ledgerRows(kit);
        std::map<int, int> linesOf;
        std::map<int, std::string> codeOf;
        for (const LineState& line : lineStates(kit)) {
            ASSERT_NE(line.invNo, 0) << killAt << " record " << line.record;
            ASSERT_TRUE(rows.count(line.invNo)) << killAt << " invoice " << line.invNo;
            ++linesOf[line.invNo];
            if (codeOf.count(line.invNo)) {
                EXPECT_EQ(codeOf[line.invNo], line.code);
            }
            codeOf[line.invNo] = line.code;
        }
        EXPECT_EQ(lineStates(kit).size(), 6u);
        EXPECT_EQ(rows.size(), 3u) << killAt;  // one invoice per customer, none twice
        for (const auto& [invNo, amount] : rows)
            EXPECT_EQ(amount, linesOf[invNo] == 2 ? "22.00" : "?") << killAt << " " << invNo;
    }
}

// Killed right after an invoice's ledger row, before its page: the next run names that invoice
// alone (those before it printed) and bills the rest.
TEST(InvoiceRunTest, ARunKilledBetweenTwoInvoicesNamesOnlyTheOneWithoutAPage) {
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        BillingKit kit;
        pendingOfThree(kit);
        bool killed = false;
        runChild(kit, "row:" + QString::number(row), killed);
        ASSERT_TRUE(killed);
        const std::map<int, std::string> codes = ledgerCodes(kit);
        ASSERT_EQ(codes.size(), static_cast<size_t>(row));
        const auto& [last, code] = *codes.rbegin();
        kit.dialogs.expectMessage(
            MessageKind::Warning,
            QString::fromStdString(billing::kUnprintedInvoicesMessage + namedLine(last, code)));
        PrintInvoices(kit.billing, 1, {});
        EXPECT_EQ(kit.dialogs.pending(), 0);
        EXPECT_EQ(ledgerRows(kit).size(), 3u);
    }
}

// Runs killed in a row before their warning was closed (one before its first write, one after
// its first ledger row) keep every invoice issued without its page named: a whole run names
// the first run's invoice with the other, and once its warning is closed no run names them.
TEST(InvoiceRunTest, AnInvoiceWithoutItsPageStaysNamedThroughRunsKilledInARow) {
    BillingKit kit;
    pendingOfThree(kit);
    for (const char* kill : {"row:1", "1", "row:1"}) {
        bool killed = false;
        runChild(kit, kill, killed);
        ASSERT_TRUE(killed) << kill;
    }
    const std::map<int, std::string> codes = ledgerCodes(kit);
    ASSERT_EQ(codes.size(), 2u);
    std::string named;
    for (const auto& [invNo, code] : codes) named += namedLine(invNo, code);
    kit.dialogs.expectMessage(MessageKind::Warning,
                              QString::fromStdString(billing::kUnprintedInvoicesMessage + named));
    PrintInvoices(kit.billing, 1, {});
    EXPECT_EQ(kit.dialogs.pending(), 0);
    EXPECT_EQ(ledgerRows(kit).size(), 3u);
    EXPECT_TRUE(billing::UnprintedInvoices(*kit.data).Read().empty());
    addLines(kit, "VAR1", 1, 6000);
    PrintInvoices(kit.billing, 1, {});  // no warning: the kit fails on a box not expected
    EXPECT_EQ(ledgerRows(kit).size(), 4u);
}

// A link planted in place of the list of unprinted invoices (to a file, or to one not there
// yet): the run issues nothing and says so once, naming it; outside the folder nothing changes.
TEST(InvoiceRunTest, ALinkInPlaceOfTheUnprintedListStopsTheRunBeforeAnyInvoice) {
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling);
        BillingKit kit;
        pendingOfThree(kit);
        const ScratchDir outside;
        const std::string target = outside.file("profile.sh");
        if (!dangling) writeFile(target, "echo hello\n");
        const std::string list =
            paths::mapWindowsPath(kit.data->tbInvoices.ResolveFolder()) + "UNPRINTED.TXT";
        ASSERT_EQ(::symlink(target.c_str(), list.c_str()), 0);
        kit.dialogs.expectMessage(MessageKind::Error,
                                  EXbError(XbMsg::NotARegularFile, {"UNPRINTED.TXT"}).what());
        PrintInvoices(kit.billing, 1, {});
        if (dangling)
            EXPECT_FALSE(std::filesystem::exists(target));
        else
            EXPECT_EQ(readFile(target), "echo hello\n");
        EXPECT_EQ(counter(kit), 1000);
        EXPECT_TRUE(ledgerRows(kit).empty());
        for (const LineState& line : lineStates(kit)) EXPECT_EQ(line.invNo, 0) << line.record;
        EXPECT_TRUE(ops(kit, PrintOp::Kind::Begin).empty());
    }
}

// The list, or the file it is staged in, as a second name of a file outside the folder:
// noting an invoice stops with an error; a staged name left so is removed and the list staged
// anew; either way that file stays as it was.
TEST(InvoiceRunTest, TheUnprintedListIsNeverWrittenThroughASecondNameOfAnotherFile) {
    const struct Case {
        const char* name;
        std::function<void(billing::UnprintedInvoices&)> change;
        bool refused;
    } cases[] = {
        {"UNPRINTED.TXT",
         [](auto& list) {
             list.Note({1001, "ACME", ""});
         },
         true},
        {"UNPRINTED.NEW",
         [](auto& list) {
             list.Note({1001, "ACME", ""});
             list.Note({1002, "ACME", ""});
             list.Drop({{1001, "ACME", ""}});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BillingKit kit;
        const ScratchDir outside;
        const std::string target = outside.file("ledger.csv");
        writeFile(target, "kept\n");
        const std::string folder = paths::mapWindowsPath(kit.data->tbInvoices.ResolveFolder());
        std::filesystem::create_hard_link(target, folder + c.name);
        billing::UnprintedInvoices list(*kit.data);
        if (c.refused) {
            EXPECT_THROW(c.change(list), EXbError);
        } else {
            c.change(list);
            ASSERT_EQ(list.Read().size(), 1u);
            EXPECT_EQ(list.Read()[0].invNo, 1002);
        }
        EXPECT_EQ(readFile(target), "kept\n");
    }
}

TEST(InvoiceRunTest, AFullDiskUsesNoNumberAndSaysItOnce) {
    BillingKit kit;
    pendingOfThree(kit);
    // Every ledger row that the run appends fails at its first write, as on a full disk.
    kit.data->tbInvoices.BeforePost = [](TDataSet&) {
        xbfault::SetPlan({xbfault::kWrite, 1, xbfault::Action::Fail});
    };
    // The first write of a change is the table's journal beside it: the box names the table.
    kit.dialogs.expectMessage(MessageKind::Error,
                              "The disk is full: Error writing to STATMENT.DBF");
    PrintInvoices(kit.billing, 1, {});
    kit.data->tbInvoices.BeforePost = nullptr;
    xbfault::ClearPlan();
    EXPECT_EQ(counter(kit), 1000);
    for (const LineState& line : lineStates(kit)) EXPECT_EQ(line.invNo, 0) << line.record;
    EXPECT_TRUE(ledgerRows(kit).empty());
    EXPECT_TRUE(ops(kit, PrintOp::Kind::Begin).empty());
}

// Lines that a stopped run left stamped with a number the ledger lacks are pending again when
// the next run starts, which says how many and bills them.
TEST(InvoiceRunTest, LinesStampedWithoutALedgerRowArePutBackAndBilled) {
    BillingKit kit;
    setCounter(kit, 1000);
    const std::vector<int> orphans = addLines(kit, "VAR1", 2, 6000);
    for (int record : orphans) {
        kit.data->tbDetail.SetRecNo(record);
        rec::editAndPost(kit.data->tbDetail, false,
                         [&] { rec::putInteger(kit.data->tbDetail, "INVNO", 1000); });
    }
    kit.addInvoice(990, "FLAT2", "01/02/2026", "11.00");
    const int recorded = kit.addLine(6100, "FLAT2", 990, {{"LIEN_FEE", "11.00"}});
    kit.dialogs.expectMessage(MessageKind::Information,
                              QString::fromStdString("2" + std::string(kUnrecordedLinesMessage)));
    PrintInvoices(kit.billing, 1, {});
    for (int record : orphans) EXPECT_EQ(invNoOf(kit, record), 1001);
    EXPECT_EQ(kit.invoiceAmount(1001), "22.00");
    EXPECT_EQ(invNoOf(kit, recorded), 990);
}

namespace {

// Two customers with a pending line each: the first invoice's page is out before the second is
// issued.
void pendingOfTwo(BillingKit& kit) { pendingOf(kit, {"FLAT2", "VAR1"}, 1); }

}  // namespace

// Each invoice printed to a file of its own: a run killed before any one of its file operations
// leaves the next run naming exactly the invoices that have a ledger row and no file, also when
// the kill came between an invoice's page and the list's update.
TEST(InvoiceRunTest, AKilledRunNamesExactlyTheInvoicesWhosePageDidNotComeOut) {
    const long operations = operationsOfAWholeRun(pendingOfTwo, "file:0", "whole");
    ASSERT_GT(operations, 6);
    for (long killAt = 1; killAt <= operations; ++killAt) {
        SCOPED_TRACE(killAt);
        BillingKit kit;
        pendingOfTwo(kit);
        const std::string folder = kit.ws.tempFolder() + "pages";
        bool killed = false;
        runChild(kit, "file:" + QString::number(killAt), killed, folder);
        ASSERT_TRUE(killed);
        std::string named;
        for (const auto& [invNo, code] : ledgerCodes(kit))
            if (!QFileInfo::exists(
                    QString::fromStdString(folder + "/Invoice " + std::to_string(invNo) + ".pdf")))
                named += namedLine(invNo, code);
        if (!named.empty())
            kit.dialogs.expectMessage(
                MessageKind::Warning,
                QString::fromStdString(billing::kUnprintedInvoicesMessage + named));
        billing::ReportUnprintedInvoices(*kit.data);
        EXPECT_EQ(kit.dialogs.pending(), 0);
    }
}

}  // namespace invoice_run_test
