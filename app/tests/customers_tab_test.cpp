/*
 * Builds customer rows and two users in the fixture, then works the Customers tab by calling the
 * window's handlers by name and checks columns by record number. Dialogs and messages a handler
 * will show are queued through f.dialogs before the call that raises them, and the fixture answers
 * them in order. The tests cover how each box shows and stores its column, the rep, county and
 * variable-billing boxes, adding and cancelling, the find dialog, checks that refuse a save before
 * anything is written, and saves blocked by locks held through RecordLockHolder.
 */
#include "app/customers/customers_tab.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "app/customers/customer_screen.h"
#include "app/customers/find_customer_dlg.h"
#include "app/ms_currency_edit.h"
#include "app/ms_status_bar.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "platform/ui/radio_group.h"
#include "support/main_window_fixture.h"
#include "support/record_lock_holder.h"
#include "xb_dataset.h"
#include "xb_text.h"

namespace customers_tab_test {

// The Customers tab through the window's handlers on a made data folder, the rows read back
// from CUSTOMER.DBF.

namespace {

using ui::MessageKind;

// Error text expected whenever a save meets a lock held by another workstation, either on a
// customer row or on the counter row of CONTROL.DBF.
constexpr const char* kLocked = "Record is locked by another user";

class CustomersTab : public ::testing::Test {
  protected:
    CustomersTab() {
        // The rep box lists these users by NAME and stores their NUMBER, so REP 3 shows JANE and
        // choosing BOB saves 5.
        f.addRow("tbUsers", {{"NAME", "JANE"}, {"NUMBER", "3"}, {"ACCESS", "10"}});
        f.addRow("tbUsers", {{"NAME", "BOB"}, {"NUMBER", "5"}, {"ACCESS", "10"}});
    }
    // A customer row; `extra` adds or overrides columns.
    void addCustomer(const std::string& code, const std::string& name,
                     std::vector<std::pair<std::string, std::string>> extra = {}) {
        std::vector<std::pair<std::string, std::string>> values = {
            {"CUSCODE", code}, {"CNAME", name}, {"STATE", "1"}, {"REP", "0"}};
        values.insert(values.end(), extra.begin(), extra.end());
        f.addRow("tbCustomers", values);
    }
    void start() {
        f.start();
        tab = f.frm->tsCustomers;
    }
    void call(const char* handler) { f.frm->Handlers.call(handler); }
    std::string stored(int recNo, const char* column) {
        // Records are numbered in the order rows were added, not in the name order the tab moves
        // through; in the add test, for example, BRAVO is record 1 and ALPHA is record 2.
        return xbTrimBoth(storedColumn(f.ws.dataFolder(), "CUSTOMER.DBF", recNo, column));
    }
    int rows() { return f.frm->DataModule->tbCustomers.RecordCount(); }
    // What the status bar says the last button did.
    QString note() const { return f.frm->msStatusBar1->ModePane->Caption(); }
    // Finds through the dialog: search item, text, partial search; `notFound`: "Record Not
    // Found" comes.
    void find(int item, const QString& text, bool partial, bool notFound = false) {
        // The handler checks the dialog's title and that partial search starts ticked, then sets
        // the search item, text and partial flag and accepts; it runs only when btnCstFindClick
        // opens the dialog.
        f.dialogs.expectDialog("FindCustomerDlg", [=](QDialog& d) {
            auto& dlg = static_cast<TFindCustomerDlg&>(d);
            EXPECT_EQ(dlg.windowTitle(), "Find Customers");
            EXPECT_TRUE(dlg.chkbFuzzy->isChecked());
            dlg.rgSearchBy->setItemIndex(item);
            dlg.edSearchFor->setText(text);
            dlg.chkbFuzzy->setChecked(partial);
            return int(QDialog::Accepted);
        });
        // Queued after the dialog, because the message comes once the accepted search has found
        // nothing.
        if (notFound) f.dialogs.expectMessage(MessageKind::Information, kRecordNotFound);
        call("btnCstFindClick");
    }

    MainWindowFixture f;
    TCustomersTab* tab = nullptr;
};

TEST_F(CustomersTab, EveryBoxShowsItsColumnAndSavesBackIntoTheSameRow) {
    addCustomer("ACME", "ACME TOWING",
                {{"ADDRESS", "1 MAIN ST"},
                 {"CITY", "FRESNO"},
                 {"ZIP", "93701"},
                 {"STATE", "10"},
                 {"ADDRESS2", "2 LOT RD"},
                 {"MCITY", "CLOVIS"},
                 {"MZIP", "93611"},
                 {"SALEDAY", "3"},
                 {"PHONE1", "559-111"},
                 {"PHONE2", "559-222"},
                 {"REP", "3"},
                 {"ATTN", "PAT"},
                 {"COMMENTS", "NICE"},
                 {"NEWSPAPER", "BEE"},
                 {"NEWSPHONE", "559-333"},
                 {"TOWING", "85.50"},
                 {"RATE", "20.00"},
                 {"ACKFEE", "1.25"},
                 {"SHORT", "70.00"},
                 {"LONG", "90.00"},
                 {"DISPOSAL", "40.00"},
                 {"BAR", "B123"},
                 {"SALETIME", "10:00 AM"},
                 {"COUNT", "12345"},
                 {"DISMANTLER", "D9"},
                 {"COUNTS", "30"},
                 {"OTHER", "1.00"},
                 {"USENEWBS", "T"},
                 {"USENOTICE", "F"},
                 {"BLOCKSTR", "3000000000"}});
    start();
    call("FillCustomer");

    EXPECT_EQ(tab->edCstName->text(), "ACME TOWING");
    EXPECT_EQ(tab->edCusCode->text(), "ACME");
    // Stored codes are indexes: STATE 10 shows Fresno, SALEDAY 3 shows Wednesday, a leading
    // BLOCKSTR character of 3 selects CC Weekly, and REP 3 is JANE.
    EXPECT_EQ(tab->cbCounty->currentText(), "Fresno");
    EXPECT_EQ(tab->cbSaleDay->currentText(), "Wednesday");
    EXPECT_EQ(tab->cbCstTerms->currentText(), "CC Weekly");
    EXPECT_EQ(tab->edCstRep->currentText(), "JANE");  // the user numbered 3
    // COUNT is shown with a thousands separator and stored without it, as the save of 12,346 as
    // 12346 below shows.
    EXPECT_EQ(tab->edCounts->text(), "12,345");
    EXPECT_EQ(tab->edCPADays->text(), "30");
    EXPECT_EQ(tab->edCstTowing->Value(), 85.5);
    EXPECT_EQ(tab->edCstAckFee->Value(), 1.25);
    // OTHER 1.00 ticks the variable-billing box; unticking the box saves OTHER as 0.00.
    EXPECT_TRUE(tab->ckbxFixed->isChecked());
    EXPECT_TRUE(tab->ckbxUseNewBS->isChecked());
    EXPECT_FALSE(tab->ckbxUseNotice->isChecked());
    EXPECT_EQ(tab->edCstSaleTime->text(), "10:00 AM");
    EXPECT_FALSE(tab->edAck1->isVisibleTo(tab));  // the acknowledgement mode is "Disbled"

    tab->edCstName->setText("ACME TOWING INC");
    tab->edCstComments->setText("CALL FIRST");
    // Index 60 is stored as STATE 60 and reads back as Out of State; terms index 4 becomes the
    // leading 4 of BLOCKSTR.
    tab->cbCounty->setCurrentIndex(60);
    tab->cbSaleDay->setCurrentIndex(6);
    tab->cbCstTerms->setCurrentIndex(4);
    tab->edCstRep->setCurrentText("BOB");
    tab->edCstShort->setValue(72.25);
    tab->edCounts->setText("12,346");
    tab->ckbxFixed->setChecked(false);
    tab->ckbxUseNotice->setChecked(true);
    call("btnCstSaveClick");

    EXPECT_EQ(rows(), 1);
    // Columns that no box changed, such as ADDRESS, TOWING and DISMANTLER, come back as they were
    // stored.
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"CNAME", "ACME TOWING INC"},
        {"CUSCODE", "ACME"},
        {"ADDRESS", "1 MAIN ST"},
        {"COMMENTS", "CALL FIRST"},
        {"STATE", "60"},
        {"SALEDAY", "6"},
        {"BLOCKSTR", "4000000000"},
        {"REP", "5"},
        {"SHORT", "72.25"},
        {"TOWING", "85.50"},
        {"ACKFEE", "1.25"},
        {"COUNT", "12346"},
        {"COUNTS", "30"},
        {"OTHER", "0.00"},
        {"USENEWBS", "T"},
        {"USENOTICE", "T"},
        {"SALETIME", "10:00 AM"},
        {"DISMANTLER", "D9"},
    };
    for (const auto& [column, value] : expected) EXPECT_EQ(stored(1, column), value) << column;
    // The tab shows the row as stored.
    EXPECT_EQ(tab->cbCounty->currentText(), "Out of State");
    EXPECT_EQ(tab->edCstRep->currentText(), "BOB");
    EXPECT_EQ(f.frm->CurrentCustomer->CName, "ACME TOWING INC");
}

TEST_F(CustomersTab, VariableBillingIsTickedOnlyForExactlyOne) {
    const struct {
        const char* other;
        bool ticked;
    } cases[] = {{"1.00", true}, {"0.99", false}, {"2.00", false}, {"0.00", false}};
    for (const auto& c : cases)
        addCustomer(std::string("C") + c.other, c.other, {{"OTHER", c.other}});
    start();
    TXbDataSet& customers = f.frm->DataModule->tbCustomers;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        // Locate makes the row current and FillCustomer loads it; the save keeps that row current,
        // so RecNo names the record just written.
        ASSERT_TRUE(customers.Locate("CNAME", Variant(std::string(c.other)), 0));
        call("FillCustomer");
        EXPECT_EQ(tab->ckbxFixed->isChecked(), c.ticked);
        call("btnCstSaveClick");
        EXPECT_EQ(stored(customers.RecNo(), "OTHER"), c.ticked ? "1.00" : "0.00");
    }
}

TEST_F(CustomersTab, TheRepBoxShowsANameAndSavesItsNumber) {
    // A name that no user has, such as NOBODY, saves 0, and a blank or 0 REP shows No Rep.
    const struct {
        const char* storedRep;
        const char* shown;
        const char* typed;  // nullptr: left as shown
        const char* saved;
    } cases[] = {
        {"3", "JANE", nullptr, "3"},
        {"3", "JANE", "BOB", "5"},
        {"5", "BOB", "NOBODY", "0"},
        {"0", "No Rep", nullptr, "0"},
        {"", "No Rep", "JANE", "3"},
        // A number that no user has is kept as long as the box is not changed.
        {"9", "9", nullptr, "9"},
    };
    // All rows share code R; these saves of existing rows go through, so the taken-code refusal
    // for new customers does not stop them.
    int n = 0;
    for (const auto& c : cases)
        addCustomer("R", "REP " + std::to_string(n++), {{"REP", c.storedRep}});
    start();
    TXbDataSet& customers = f.frm->DataModule->tbCustomers;
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedRep);
        ASSERT_TRUE(customers.Locate("CNAME", Variant("REP " + std::to_string(n++)), 0));
        call("FillCustomer");
        EXPECT_EQ(tab->edCstRep->currentText(), c.shown);
        if (c.typed) tab->edCstRep->setCurrentText(c.typed);
        call("btnCstSaveClick");
        EXPECT_EQ(stored(customers.RecNo(), "REP"), c.saved);
    }
}

TEST_F(CustomersTab, CountyCodesThatAreNoIndexWarnAndSaveAsNoneSelected) {
    // A blank and XX are no number at all, and 99 lies past the county list, so the three rows
    // cover each way a code can miss.
    addCustomer("A", "A BLANK", {{"STATE", ""}});
    addCustomer("B", "B WORD", {{"STATE", "XX"}});
    addCustomer("C", "C FAR", {{"STATE", "99"}});
    start();
    // A BLANK, first by name, holds the blank code; loading it shows the no-county message and
    // selects index 0, which the save writes as 0.
    f.dialogs.expectMessage(MessageKind::Information, kNoCountyCode);
    call("btnCstFirstClick");
    EXPECT_EQ(tab->cbCounty->currentIndex(), 0);
    // The save shows the row again, now with "0".
    call("btnCstSaveClick");
    EXPECT_EQ(stored(1, "STATE"), "0");

    f.dialogs.expectMessage(MessageKind::Information, kNoCountyCode);
    call("btnCstNextClick");
    EXPECT_EQ(tab->cbCounty->currentText(), "None Selected");
    // Out of the list: nothing selected, and saved as such.
    call("btnCstNextClick");
    EXPECT_EQ(tab->cbCounty->currentIndex(), -1);
    call("btnCstSaveClick");
    EXPECT_EQ(stored(3, "STATE"), "-1");
    EXPECT_EQ(f.dialogs.pending(), 0);
}

TEST_F(CustomersTab, AddThenCancelOrSaveAndAddEndingOnNavigation) {
    addCustomer("BB", "BRAVO",
                {{"BLOCKSTR", "3000000000"},
                 {"BAR", "B7"},
                 {"SHORT", "9.00"},
                 {"ACKFEE", "4.00"},
                 {"SALETIME", "10:00 AM"},
                 {"COUNTS", "12"}});
    addCustomer("AA", "ALPHA");
    start();
    // Name order puts BRAVO last, although it was added first as record 1.
    call("btnCstLastClick");
    EXPECT_EQ(tab->edCstName->text(), "BRAVO");

    // Add, then Cancel: the first customer by name. The status bar says what each did.
    call("btnCstAddClick");
    EXPECT_TRUE(tab->edCstName->text().isEmpty());
    EXPECT_EQ(tab->edCstRep->currentText(), "No Rep");
    EXPECT_EQ(note(), "Adding New Record");
    // Cancel ends add mode and shows the first customer by name, ALPHA, not the BRAVO shown before
    // the add.
    call("btnCstCancelClick");
    EXPECT_EQ(tab->edCstName->text(), "ALPHA");
    EXPECT_FALSE(tab->AddingCustomer);
    EXPECT_TRUE(note().startsWith("Q:\\Voskard")) << note().toStdString();

    // Add on top of BRAVO keeps its terms, empties the boxes (Bar#, Liens Done, Ack Fee, Sale
    // Time and Days for CPA too), and appends.
    call("btnCstLastClick");
    call("btnCstAddClick");
    EXPECT_EQ(tab->edCstShort->Value(), 0);
    EXPECT_EQ(tab->edCstAckFee->Value(), 0);
    EXPECT_EQ(tab->edCstBar->text(), "");
    EXPECT_EQ(tab->edCstSaleTime->text(), "");
    EXPECT_EQ(tab->edCounts->text(), "0");
    EXPECT_EQ(tab->edCPADays->text(), "0");
    EXPECT_EQ(tab->cbCounty->currentIndex(), 0);
    tab->edCstName->setText("CHARLIE");
    tab->edCusCode->setText("CC");
    // The new customer is appended as record 3 and shown. Of BRAVO's columns only BLOCKSTR, the
    // terms, carries over, while BAR, SHORT, ACKFEE and COUNTS are written empty or zero and STATE
    // is written as 0.
    call("btnCstSaveClick");
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(note(), "Record Saved!");
    EXPECT_EQ(tab->edCstName->text(), "CHARLIE");
    EXPECT_EQ(stored(3, "CNAME"), "CHARLIE");
    EXPECT_EQ(stored(3, "BLOCKSTR"), "3000000000");
    EXPECT_EQ(stored(3, "BAR"), "");
    EXPECT_EQ(stored(3, "SHORT"), "0.00");
    EXPECT_EQ(stored(3, "ACKFEE"), "0.00");
    EXPECT_EQ(stored(3, "COUNTS"), "0");
    EXPECT_EQ(stored(3, "STATE"), "0");

    // Add, then a move: asked first; No drops the new customer, the add mode ends, and a save
    // updates the row shown.
    call("btnCstAddClick");
    // Queued before the move, which asks because a new customer is being added; answering No drops
    // that customer.
    f.dialogs.expectQuestion("Save Changes?", false);
    call("btnCstFirstClick");
    EXPECT_FALSE(tab->AddingCustomer);
    EXPECT_EQ(tab->edCstName->text(), "ALPHA");
    tab->edCstCity->setText("MODESTO");
    // With add mode ended, the save updates ALPHA, record 2, and adds no row.
    call("btnCstSaveClick");
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(stored(2, "CITY"), "MODESTO");
    EXPECT_EQ(stored(2, "CNAME"), "ALPHA");
}

TEST_F(CustomersTab, FindByEachItemExactAndPartial) {
    addCustomer("ZED01", "ZULU", {{"PHONE1", "209-555-0101"}});
    addCustomer("MIK01", "MIKE", {{"PHONE1", "916-555-0202"}});
    addCustomer("ALF01", "ALFA", {{"PHONE1", "559-555-0303"}});
    start();
    TXbDataSet& customers = f.frm->DataModule->tbCustomers;
    // Rows were added as ZULU, MIKE, ALFA, so ALFA is first by name. An exact search that misses
    // shows ALFA with the not-found message, whatever was shown before, and a trailing blank, as
    // in the second MIKE case, makes an exact name search miss.
    const struct {
        int item;
        const char* text;
        bool partial;
        const char* shown;  // the customer shown afterwards
        bool notFound;      // "Record Not Found" comes
    } cases[] = {
        {TFindCustomerDlg::ByName, "MIKE", false, "MIKE", false},
        {TFindCustomerDlg::ByName, "MIK", false, "ALFA", true},
        {TFindCustomerDlg::ByName, "MIKE ", false, "ALFA", true},
        {TFindCustomerDlg::ByName, "ZU", true, "ZULU", false},
        {TFindCustomerDlg::ByCode, "MIK01", false, "MIKE", false},
        {TFindCustomerDlg::ByCode, "NONE", false, "ALFA", true},
        {TFindCustomerDlg::ByCode, "ZED", true, "ZULU", false},
        {TFindCustomerDlg::ByPhone, "916", true, "MIKE", false},
        {TFindCustomerDlg::ByPhone, "209-555-0101", false, "ZULU", false},
        // A partial search that finds nothing leaves the screen as it was.
        {TFindCustomerDlg::ByPhone, "999", true, "ZULU", false},
        {TFindCustomerDlg::ByName, "Q", true, "ZULU", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " " + c.text);
        find(c.item, c.text, c.partial, c.notFound);
        EXPECT_EQ(tab->edCstName->text(), c.shown);
        // Whatever item was searched, the dataset's index is back on CNAME afterwards.
        EXPECT_EQ(customers.IndexName(), "CNAME");
        EXPECT_EQ(f.dialogs.pending(), 0);
    }
    // The navigation order is by name again after a find by phone.
    find(TFindCustomerDlg::ByPhone, "209", true);
    // From ZULU, found by phone, Prior moves by name to MIKE.
    call("btnCstPriorClick");
    EXPECT_EQ(tab->edCstName->text(), "MIKE");

    // Cancel finds nothing.
    f.dialogs.expectDialog("FindCustomerDlg", cancelDialog);
    call("btnCstFindClick");
    EXPECT_EQ(tab->edCstName->text(), "MIKE");
}

TEST_F(CustomersTab, ABadCountStopsTheSaveBeforeAnythingIsWritten) {
    addCustomer("A", "ALPHA", {{"COUNT", "7"}});
    start();
    call("FillCustomer");
    tab->edCstName->setText("CHANGED");
    // The days box fails the whole-number check, so the name change made before it is neither
    // stored nor copied into CurrentCustomer, and the boxes keep the typed text.
    tab->edCPADays->setText("12x");
    f.dialogs.expectMessage(MessageKind::Error, "'12x' is not a valid integer value");
    call("btnCstSaveClick");
    EXPECT_EQ(stored(1, "CNAME"), "ALPHA");
    EXPECT_EQ(f.frm->CurrentCustomer->CName, "ALPHA");
    EXPECT_EQ(tab->edCstName->text(), "CHANGED");
    // The focus waits in the box to mend.
    EXPECT_EQ(tab->window()->focusWidget(), tab->edCPADays);
}

TEST_F(CustomersTab, ACodeThatNoFilterCanHoldIsRefusedWhenSaved) {
    addCustomer("A", "ALPHA", {});
    start();
    call("FillCustomer");
    tab->edCstName->setText("CHANGED");
    // The code holds all three delimiters, so the save refuses it with the message below and
    // writes neither the code nor the changed name.
    tab->edCusCode->setText("A\"B'C]");
    f.dialogs.expectMessage(
        MessageKind::Error,
        "The text A\"B'C] holds every quote character (\" ' ]) and cannot be used in an "
        "expression");
    call("btnCstSaveClick");
    EXPECT_EQ(stored(1, "CUSCODE"), "A");
    EXPECT_EQ(stored(1, "CNAME"), "ALPHA");
    EXPECT_EQ(tab->edCusCode->text(), "A\"B'C]");
    // One or two of the quote characters leave a delimiter free: such a code is stored.
    tab->edCusCode->setText("A\"B'C");
    call("btnCstSaveClick");
    EXPECT_EQ(stored(1, "CUSCODE"), "A\"B'C");
}

TEST_F(CustomersTab, ARowHeldByAnotherWorkstationFailsTheSaveAndKeepsTheBoxes) {
    addCustomer("A", "ALPHA");
    addCustomer("B", "BRAVO");
    start();
    call("btnCstLastClick");
    // The callback places the other connection on BRAVO's row through the CDX index; that is the
    // row the tab shows after Last.
    RecordLockHolder other(f.ws.dataFolder(), "CUSTOMER.DBF", "CUSTOMER.CDX", [](TXbDataSet& ds) {
        return ds.Locate("CUSCODE", Variant(std::string("B")), 0);
    });
    ASSERT_TRUE(other.holding());
    tab->edCstName->setText("BRAVO TWO");
    tab->edCstCity->setText("MERCED");
    f.dialogs.expectMessage(MessageKind::Error, kLocked);
    // The failed save leaves the typed boxes and the stored row as they were, and the status bar
    // does not report a save.
    call("btnCstSaveClick");
    EXPECT_EQ(tab->edCstName->text(), "BRAVO TWO");
    EXPECT_EQ(tab->edCstCity->text(), "MERCED");
    EXPECT_EQ(stored(2, "CNAME"), "BRAVO");
    EXPECT_NE(note(), "Record Saved!");

    // Once the other workstation lets go, the same save goes through.
    other.release();
    call("btnCstSaveClick");
    EXPECT_EQ(note(), "Record Saved!");
    EXPECT_EQ(stored(2, "CNAME"), "BRAVO TWO");
    EXPECT_EQ(stored(2, "CITY"), "MERCED");
}

}  // namespace

namespace {

// Orders, ledgers and counts go by customer code: a new customer whose code another customer
// has (in any letter case, with blanks or not, added here or at another workstation) is refused
// at Save with the code named, and the typing stays.
TEST_F(CustomersTab, ANewCustomerOfATakenCodeIsRefused) {
    addCustomer("DELTA", "DELTA MARINE");
    start();
    // Added after start with a mixed-case code, as another workstation's row would appear; the
    // check at save still matches it when ECHO is typed.
    f.addRow("tbCustomers", {{"CUSCODE", "Echo"}, {"CNAME", "ECHO TOWING"}});
    // Each typed code matches an existing one regardless of case and blanks. The message names the
    // code trimmed and upper-cased, so the blank-led DEL TA is named as DEL TA, followed by the
    // holder's name.
    const std::pair<const char*, const char*> taken[] = {{"DELTA", "DELTA MARINE"},
                                                         {"delta ", "DELTA MARINE"},
                                                         {" DEL TA", "DELTA MARINE"},
                                                         {"ECHO", "ECHO TOWING"}};
    call("btnCstAddClick");
    // Typed with keyClicks rather than set, so the characters pass through the boxes' own key
    // handling; the code box upper-cases them, as the check after each save shows.
    QTest::keyClicks(tab->edCstName, "DELTA TWO");
    for (const auto& [code, holder] : taken) {
        tab->edCusCode->clear();
        QTest::keyClicks(tab->edCusCode, code);
        f.dialogs.expectMessage(MessageKind::Error,
                                QString("Customer code %1 is already in use by %2. The new "
                                        "customer was not saved.")
                                    .arg(QString(code).trimmed().toUpper(), holder));
        call("btnCstSaveClick");
        EXPECT_EQ(f.dialogs.pending(), 0) << code;
        // A refusal adds no row and leaves add mode on, so the next code can be tried in the same
        // add.
        EXPECT_EQ(rows(), 2) << code;
        EXPECT_TRUE(tab->AddingCustomer) << code;
        EXPECT_EQ(tab->edCusCode->text(), QString(code).toUpper());
        EXPECT_EQ(tab->edCstName->text(), "DELTA TWO");
    }
    // While another workstation adds a customer (its lock on the counter row held), the save
    // waits and then fails with the lock's message, storing nothing.
    {
        // Holds the first row of CONTROL.DBF, opened without an index, standing for the counter
        // row taken during another workstation's add.
        RecordLockHolder other(f.ws.dataFolder(), "CONTROL.DBF", "", [](TXbDataSet& ds) {
            ds.First();
            return !ds.Eof();
        });
        ASSERT_TRUE(other.holding());
        tab->edCusCode->setText("DELTA2");
        f.dialogs.expectMessage(MessageKind::Error, kLocked);
        call("btnCstSaveClick");
        EXPECT_EQ(rows(), 2);
    }
    // With the holder gone at the end of the block, the same save appends DELTA2 as record 3 and
    // ends add mode.
    call("btnCstSaveClick");
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(stored(3, "CUSCODE"), "DELTA2");
    EXPECT_FALSE(tab->AddingCustomer);
}

}  // namespace

}  // namespace customers_tab_test
