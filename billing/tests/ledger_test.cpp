// The customer ledger: the rows a customer's view lists and their balance, the invoice and
// receipt numbers drawn under the counter's lock (also by two workstations at once), and rows
// added and edited as the Accounting tab's dialog gives them.
#include "billing/ledger.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <set>

#include "billing/invoice_numbers.h"
#include "data/data_module.h"
#include "data/dataset_settings.h"
#include "data/record_fields.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/billing_kit.h"
#include "xb_dataset.h"

namespace ledger_test {

namespace {

// Builds a ledger row with a fixed invoice date and hands it to the kit. The returned value is
// then used with SetRecNo on both tbInvoices and tbCustomerInvoices, so both are expected to share
// record numbers. The tests treat invoice number 0 as a payment.
int addLedgerRow(DocumentKit& kit, const std::string& code, int invNo, const std::string& amount,
                 const std::string& paid = "") {
    RowValues v = {{"INVNO", std::to_string(invNo)},
                   {"CUSCODE", code},
                   {"AMOUNT", amount},
                   {"IDATE", "02/01/2024"}};
    // PDATE is written only when a paid date is given, so an unpaid row has no PDATE value at all.
    if (!paid.empty()) v.push_back({"PDATE", paid});
    return kit.addRow("tbInvoices", v);
}

// Lists INVNO for every row the dataset currently shows, in its current index order, and leaves
// the cursor at Eof. A payment appears as 0.
std::vector<int> shownNumbers(TXbDataSet& ds) {
    std::vector<int> numbers;
    for (ds.First(); !ds.Eof(); ds.Next()) numbers.push_back(rec::integer(ds, "INVNO"));
    return numbers;
}

// Both counters sit on the first record of tbControl, so the cursor is moved there before the
// edit.
void setCounters(DocumentKit& kit, int invoice, int receipt) {
    TXbDataSet& control = kit.data->tbControl;
    control.First();
    rec::editAndPost(control, false, [&] {
        rec::putInteger(control, "INVOICE", invoice);
        rec::putInteger(control, "RECEIPT", receipt);
    });
}

// Moves back to the first control record on each call, because other code may have moved the
// cursor in between.
int counter(DocumentKit& kit, const char* column) {
    TXbDataSet& control = kit.data->tbControl;
    control.First();
    return rec::integer(control, column);
}

TEST(Ledger, ACustomersViewListsItsOpenRowsOrAllWithTheirBalance) {
    BillingKit kit;
    addLedgerRow(kit, "B1", 101, "100.00");
    addLedgerRow(kit, "B1", 102, "50.00", "12/30/1899");
    // The third and fifth rows are payments. Their invoice number is 0, and their amounts are
    // stored below zero.
    addLedgerRow(kit, "B1", 0, "-30.00", "12/29/1899");  // a payment, open
    addLedgerRow(kit, "B1", 103, "80.00", "03/15/2010");
    addLedgerRow(kit, "B1", 0, "-80.00", "03/15/2010");
    // This row is added only so it can be deleted. Neither the listing nor the balance may include
    // it.
    const int gone = addLedgerRow(kit, "B1", 104, "999.00");
    addLedgerRow(kit, "B10", 105, "7.00");
    addLedgerRow(kit, "C2", 106, "5.00");
    TXbDataSet& ds = kit.data->tbCustomerInvoices;
    ds.SetRecNo(gone);
    ds.Delete();

    struct Case {
        std::string code;
        bool history;
        std::vector<int> shown;
        std::string balance;
    };
    // B1 open: 101 (100.00) + 102 (50.00) + payment (-30.00) = 120.00; rows 102 and the -30
    // payment still count as open despite their PDATE. With history, 103 (80.00) and its payment
    // (-80.00) are added and cancel out, so the balance stays 120.00. B10 and C2 never appear
    // under B1, which shows the code is matched exactly, not as a prefix.
    const Case cases[] = {
        {"B1", false, {101, 102, 0}, "120.00"},
        {"B1", true, {101, 102, 0, 103, 0}, "120.00"},
        {"B10", false, {105}, "7.00"},
        {"ZZ", true, {}, "0.00"},
        {"", true, {}, "0.00"},  // a blank code is no wildcard
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.code + (t.history ? " history" : ""));
        const Currency balance = ledger::showCustomerRows(ds, t.code, t.history);
        EXPECT_EQ(balance.toString(), t.balance);
        EXPECT_EQ(shownNumbers(ds), t.shown);
        // Whatever the case, the view must be left on the CUSCODE index.
        EXPECT_EQ(ds.IndexName(), "CUSCODE");
    }
    // A row added since is listed at the next display.
    addLedgerRow(kit, "B1", 107, "1.00");
    // 120.00 + 1.00: the filter is evaluated again on each call, not kept from the earlier call.
    EXPECT_EQ(ledger::showCustomerRows(ds, "B1", false).toString(), "121.00");
}

TEST(Ledger, CodesHoldingQuotesAreWrittenAsLiteralsOrRefused) {
    BillingKit kit;
    addLedgerRow(kit, "O'NEIL\"S", 201, "10.00");
    addLedgerRow(kit, "O'NEIL", 202, "20.00");
    addLedgerRow(kit, "X", 203, "40.00");
    TXbDataSet& ds = kit.data->tbCustomerInvoices;
    // Only 201 matches. The row coded "O'NEIL" is a prefix of the code and must not be listed.
    EXPECT_EQ(ledger::showCustomerRows(ds, "O'NEIL\"S", false).toString(), "10.00");
    EXPECT_EQ(shownNumbers(ds), std::vector<int>{201});
    // A code with every delimiter in it never becomes a filter.
    EXPECT_THROW(ledger::customerRowsFilter("A\"B'C]D", false), std::exception);
    // Nor does a code change what the filter selects.
    EXPECT_EQ(ledger::showCustomerRows(ds, "X\") .OR. (\"1\"=\"1", true).toString(), "0.00");
    // The injected text is taken as a literal code that no row holds, so nothing is listed and the
    // balance is 0.00.
    EXPECT_TRUE(shownNumbers(ds).empty());
}

TEST(Ledger, InvoiceNumbersFollowTheLargerOfCounterAndLedgerAndReceiptsTheCounter) {
    struct Case {
        const char* what;
        int counter;
        std::vector<int> ledgerNumbers;  // negative: a row marked deleted
        int proposed;
    };
    // The proposal is the larger of the counter and the highest ledger invoice number, plus 1.
    // Counter 10 with ledger 57 gives 58; counter 100 with ledger 57 gives 101. Deleted row 41
    // still counts, giving 42. Payment rows (0) add nothing, so they give 1.
    const Case cases[] = {
        {"empty ledger, counter 0", 0, {}, 1},
        {"ledger ahead of the counter", 10, {55, 57, 3}, 58},
        {"counter ahead of the ledger", 100, {57}, 101},
        {"only payments", 0, {0, 0}, 1},
        {"a deleted row still holds its number", 0, {40, -41}, 42},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        BillingKit kit;
        setCounters(kit, t.counter, 57);
        for (int n : t.ledgerNumbers) {
            // A negative entry is added under its positive number and then deleted.
            const int rec = addLedgerRow(kit, "B1", n < 0 ? -n : n, "1.00");
            if (n < 0) {
                kit.data->tbInvoices.SetRecNo(rec);
                kit.data->tbInvoices.Delete();
            }
        }
        TXbDataSet& ledgerRows = kit.data->tbInvoices;
        ledgerRows.SetIndexName("RECPTNO");
        EXPECT_EQ(billing::DrawInvoiceNumber(kit.data->tbControl, ledgerRows), t.proposed);
        // The drawn number is written back to INVOICE. That is why a second draw over the same,
        // unchanged ledger gives proposed + 1.
        EXPECT_EQ(counter(kit, "INVOICE"), t.proposed);
        EXPECT_EQ(billing::DrawInvoiceNumber(kit.data->tbControl, ledgerRows), t.proposed + 1);
        EXPECT_EQ(ledgerRows.IndexName(), "RECPTNO");
        // The receipt counter was set to 57. Receipts take only the counter plus 1, whatever the
        // ledger holds, and drawing one leaves INVOICE untouched.
        EXPECT_EQ(ledger::drawReceiptNumber(kit.data->tbControl), 58);
        EXPECT_EQ(counter(kit, "RECEIPT"), 58);
        EXPECT_EQ(counter(kit, "INVOICE"), t.proposed + 1);
    }
}

TEST(Ledger, TwoWorkstationsDrawingAtOnceNeverGetTheSameNumber) {
    BillingKit kit;
    setCounters(kit, 500, 900);
    // Each child process is given the same drive Q root and settings file, so all of them open the
    // same control table.
    const QString drive = QString::fromStdString(paths::driveRoot('Q'));
    const QString settings = QString::fromStdString(kit.ws.settingsFile());
    for (const char* kind : {"invoice", "receipt"}) {
        SCOPED_TRACE(kind);
        QProcess first, second;
        // Each process draws 25 numbers of the given kind and prints each on its own line. The two
        // processes are started back to back, so their draws overlap.
        first.start(LEDGER_NUMBER_PROCESS, {drive, settings, "25", kind});
        second.start(LEDGER_NUMBER_PROCESS, {drive, settings, "25", kind});
        // The wait is 120 seconds per process. ASSERT ends the case if a process hangs instead of
        // reading partial output.
        ASSERT_TRUE(first.waitForFinished(120000));
        ASSERT_TRUE(second.waitForFinished(120000));
        std::multiset<int> numbers;
        for (QProcess* p : {&first, &second}) {
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
            for (const QString& line :
                 QString::fromLocal8Bit(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
                numbers.insert(line.toInt());
        }
        // 2 processes × 25 draws = 50 numbers.
        ASSERT_EQ(numbers.size(), 50u);
        // The set is the same size as the multiset only if no number was drawn twice.
        EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 50u);
        // The counters start at 500 and 900. Fifty distinct numbers running from lowest to lowest
        // + 49 leave no gap.
        const int lowest = std::string(kind) == "invoice" ? 501 : 901;
        EXPECT_EQ(*numbers.begin(), lowest);
        EXPECT_EQ(*numbers.rbegin(), lowest + 49);
    }
}

TEST(Ledger, PaymentsAreStoredNegativeAndEditedBackUnchanged) {
    BillingKit kit;
    TXbDataSet& ds = kit.data->tbCustomerInvoices;
    ledger::Entry pay;
    pay.receipt = true;
    pay.receiptNo = 58;
    pay.invNo = 4700;  // typed in the dialog: a payment carries 0 all the same
    pay.date = "03/01/2024";
    pay.cusRefer = "CHECK 1001";
    pay.notes = "thanks";
    pay.amount = Currency::fromInt(40);
    ledger::appendRow(ds, "B1", pay);
    // After appendRow the cursor is on the new row, so RecNo identifies it.
    const int payRec = ds.RecNo();
    ledger::Entry inv;
    inv.invNo = 300;
    inv.date = "03/02/2024";
    inv.paidDate = "03/20/2024";
    inv.amount = Currency::fromUnits(1234500);  // 123.45
    ledger::appendRow(ds, "B1", inv);
    const int invRec = ds.RecNo();
    // As an earlier version stored a payment typed with an invoice number; and a credit, an
    // invoice below 0 without a receipt number, which stays an invoice.
    ledger::Entry earlier;
    earlier.invNo = 300;
    earlier.receiptNo = 59;
    earlier.date = "03/03/2024";
    earlier.amount = -Currency::fromInt(125);
    ledger::appendRow(ds, "B1", earlier);
    const int earlierRec = ds.RecNo();
    ledger::Entry credit;
    credit.invNo = 301;
    credit.date = "03/03/2024";
    credit.amount = -Currency::fromInt(10);
    ledger::appendRow(ds, "B1", credit);
    const int creditRec = ds.RecNo();

    struct Case {
        int rec;
        bool receipt;
        std::string shown, stored;
        int invNo;
    };
    // Payment: shown 40.00, stored -40.00, INVNO forced to 0. Invoice: stored as typed. The
    // earlier payment shows 125.00 but keeps invoice 300. The credit has no receipt number, so it
    // stays an invoice at -10.00.
    for (const Case& t :
         {Case{payRec, true, "40.00", "-40.00", 0}, Case{invRec, false, "123.45", "123.45", 300},
          Case{earlierRec, true, "125.00", "-125.00", 300},
          Case{creditRec, false, "-10.00", "-10.00", 301}}) {
        ds.SetRecNo(t.rec);
        const ledger::Row row = ledger::readRow(ds);
        EXPECT_EQ(row.amount.toString(), t.stored);
        // Whether the dialog treats the row as a receipt comes from IsInvoiceRow on the dataset.
        // It does not come from the sign of the amount.
        const ledger::Entry shown = ledger::entryOf(row, IsInvoiceRow(ds));
        EXPECT_EQ(shown.receipt, t.receipt);
        EXPECT_EQ(shown.amount.toString(), t.shown);
        ledger::editRow(ds, t.rec, "B1", shown);  // confirmed without changes
        ds.SetRecNo(t.rec);
        const ledger::Row again = ledger::readRow(ds);
        EXPECT_EQ(again.amount.toString(), t.stored);
        EXPECT_EQ(ledger::entryOf(again, !t.receipt).date, shown.date);
        EXPECT_EQ(ledger::entryOf(again, !t.receipt).paidDate, shown.paidDate);
        // Confirmed unchanged, a row keeps its numbers: the earlier version's payment the
        // number of the invoice it paid.
        EXPECT_EQ(again.invNo, t.invNo);
    }
    ds.SetRecNo(payRec);
    const ledger::Row p = ledger::readRow(ds);
    EXPECT_EQ(p.invNo, 0);
    EXPECT_EQ(p.receipt, 58);
    EXPECT_EQ(p.cusRefer, "CHECK 1001");
    EXPECT_EQ(p.notes, "thanks");
    EXPECT_EQ(rec::text(ds, "PDATE"), "");
    // With history off, invoice 300 is closed by its paid date. The open rows are -40.00 - 125.00
    // - 10.00 = -175.00.
    EXPECT_EQ(ledger::showCustomerRows(ds, "B1", false).toString(), "-175.00");

    // A date that is no date stops the booking before anything is written.
    const int rows = ds.RecordCount();
    // 30 February does not exist. The append must throw before any row is added, so the row count
    // stays the same.
    pay.date = "02/30/2024";
    EXPECT_THROW(ledger::appendRow(ds, "B1", pay), std::exception);
    EXPECT_EQ(ds.RecordCount(), rows);
    // Month 13 is refused. Reading through tbInvoices at the same record number shows the stored
    // PDATE still unchanged.
    inv.paidDate = "13/01/2024";
    EXPECT_THROW(ledger::editRow(ds, invRec, "B1", inv), std::exception);
    TXbDataSet& all = kit.data->tbInvoices;
    all.SetRecNo(invRec);
    EXPECT_EQ(rec::text(all, "PDATE"), "03/20/2024");
}

TEST(Ledger, TypedNumbersThatTheLedgerHoldsAreRefused) {
    BillingKit kit;
    TXbDataSet& ds = kit.data->tbCustomerInvoices;
    TXbDataSet& control = kit.data->tbControl;
    addLedgerRow(kit, "B1", 5005, "252.55");
    const int gone = addLedgerRow(kit, "B1", 5006, "10.00");
    kit.data->tbInvoices.SetRecNo(gone);
    kit.data->tbInvoices.Delete();  // a deleted row holds no number
    ledger::Entry payment;
    payment.receipt = true;
    payment.receiptNo = 58;
    payment.date = "03/01/2024";
    payment.amount = Currency::fromInt(40);
    // An empty string means the row was accepted and written.
    ASSERT_EQ(ledger::appendRowChecked(ds, control, "B1", payment), "");
    const int paymentRec = ds.RecNo();
    const int rows = ds.RecordCount();

    struct Case {
        int invNo, receiptNo;
        std::string refusal;
    };
    const Case cases[] = {
        {5005, 0, "Invoice number 5005 is already in the ledger."},
        {0, 58, "Receipt number 58 is already in the ledger."},
    };
    for (const Case& t : cases) {
        ledger::Entry e;
        // An entry without an invoice number is booked as a receipt.
        e.receipt = t.invNo == 0;
        e.invNo = t.invNo;
        e.receiptNo = t.receiptNo;
        e.date = "03/02/2024";
        EXPECT_EQ(ledger::appendRowChecked(ds, control, "B1", e), t.refusal);
        EXPECT_EQ(ds.RecordCount(), rows);
        // Another row may not be given the number either; the row's own number stays.
        EXPECT_EQ(ledger::editRowChecked(ds, control, kit.data->tbDetail, paymentRec, "B1", e),
                  t.receiptNo == 58 ? "" : t.refusal);
    }
    ds.SetRecNo(paymentRec);
    // The refused edit asking for 5005 left the payment's INVNO at 0.
    EXPECT_EQ(rec::integer(ds, "INVNO"), 0);
    // An invoice numbered 0 would read as a payment.
    ledger::Entry unnumbered;
    unnumbered.date = "03/02/2024";
    unnumbered.amount = Currency::fromInt(15);
    // Because 0 marks a payment, an invoice must carry a number above 0.
    EXPECT_EQ(ledger::appendRowChecked(ds, control, "B1", unnumbered),
              "An invoice needs an invoice number above 0.");
    EXPECT_EQ(ds.RecordCount(), rows);
    ledger::Entry fresh;
    // 5006 is held only by a deleted row, so it is free to use.
    fresh.invNo = 5006;
    fresh.date = "03/02/2024";
    EXPECT_EQ(ledger::appendRowChecked(ds, control, "B1", fresh), "");
    EXPECT_EQ(ds.RecordCount(), rows + 1);
    // The counter row is not left locked: a number can still be drawn.
    const int drawn = ledger::drawReceiptNumber(control);
    EXPECT_EQ(drawn, counter(kit, "RECEIPT"));
}

// A user who answers the clash question Yes and, while it is open, checks that another
// workstation can lock the counter row.
class CounterFreeWhileAsked final : public ui::SilentUserDialogs {
  public:
    explicit CounterFreeWhileAsked(const std::string& folder) : folder_(folder) {}

    // asked counts the questions shown. counterFree turns false if the second open could not lock
    // the counter row.
    int asked = 0;
    bool counterFree = true;

    bool askYesNo(const QString&, const QString&) override {
        ++asked;
        // Opens tbControl separately, with the table and lock protocol from the data dictionary,
        // as another workstation would.
        const datadict::DatasetDef& def = *datadict::findDataset("tbControl");
        TXbDataSet other;
        other.SetDatabaseName(folder_);
        other.SetTableName(def.tableName);
        other.SetLockProtocol(def.lockProtocol);
        other.Open();
        other.First();
        try {
            // Edit takes the record lock and throws if it is already held; Cancel releases it
            // again.
            other.Edit();
            other.Cancel();
        } catch (const std::exception&) {
            counterFree = false;
        }
        other.Close();
        // Returning true answers Yes, so the pending edit goes ahead.
        return true;
    }

  private:
    std::string folder_;
};

TEST(Ledger, AClashWithAnotherWorkstationIsAskedWithTheCounterRowFree) {
    BillingKit kit;
    const int recNo = addLedgerRow(kit, "B1", 101, "100.00");
    TXbDataSet& ds = kit.data->tbInvoices;
    ds.SetRecNo(recNo);
    // The row is read before the other workstation changes it. row.loaded is passed in so that
    // editRowChecked can see the row changed after it was loaded.
    const ledger::Row row = ledger::readRow(ds);
    {
        TXbDataSet other;  // another workstation's open of the ledger
        other.SetDatabaseName(kit.ws.dataFolder());
        // Writes the ledger table directly, by its file name, outside the data module.
        other.SetTableName("STATMENT.DBF");
        other.Open();
        other.SetRecNo(recNo);
        other.Edit();
        other.FieldByName("CUSREFER").SetAsString("THEIRS");
        other.Post();
        other.Close();
    }
    ledger::Entry e = ledger::entryOf(row, IsInvoiceRow(ds));
    e.cusRefer = "MINE";
    CounterFreeWhileAsked user(kit.ws.dataFolder());
    // An empty result after exactly one question means the clash was asked about and the Yes
    // answer kept this edit's value.
    EXPECT_EQ(ledger::editRowChecked(ds, kit.data->tbControl, kit.data->tbDetail, recNo, "B1", e,
                                     row.loaded),
              "");
    EXPECT_EQ(user.asked, 1);
    EXPECT_TRUE(user.counterFree);
    // No message box was shown besides the question.
    EXPECT_TRUE(user.messages().isEmpty());
    ds.SetRecNo(recNo);
    EXPECT_EQ(ledger::readRow(ds).cusRefer, "MINE");
}

}  // namespace

}  // namespace ledger_test
