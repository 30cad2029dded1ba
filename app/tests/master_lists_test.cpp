/*
 * Tests the File menu's list dialogs for DMV offices, users, sellers and newspapers, plus the
 * bisection that places a state in the DMV list. The MasterLists fixture seeds rows, starts the
 * window, and run<Dialog>() queues an expectation for the named dialog, calls the menu handler,
 * and hands the open dialog to a lambda that clicks its buttons and types into its boxes before
 * accepting it. Results are checked twice: in the dialog's boxes while it is open, and afterwards
 * in the table files on disk through stored(), so a value only counts once it has been written.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/db_navigator.h"
#include "app/master_lists/frm_dmv.h"
#include "app/master_lists/frm_newspapers.h"
#include "app/master_lists/frm_users.h"
#include "app/master_lists/frm_vendors.h"
#include "app/ms_currency_edit.h"
#include "app/ms_db_edit.h"
#include "data/data_module.h"
#include "platform/ui/radio_group.h"
#include "support/main_window_fixture.h"
#include "support/record_lock_holder.h"
#include "xb_text.h"

namespace master_lists_test {

// The File menu's list dialogs, run through their handlers with their buttons clicked, the rows
// read back from the tables.

namespace {

using ui::MessageKind;

// Fixture for the dialog tests: a fresh MainWindowFixture per test, a reader for stored columns,
// and the run helper.
class MasterLists : public ::testing::Test {
  protected:
    // Reads the column of record recNo from the table file in the data folder, trimmed at both
    // ends, so the check sees what reached the disk.
    std::string stored(const char* table, int recNo, const char* column) {
        return xbTrimBoth(storedColumn(f.ws.dataFolder(), table, recNo, column));
    }
    // Runs the dialog of `handler`; `answer` works its controls.
    template <class Dialog>
    void run(const char* handler, const char* dialogName, std::function<void(Dialog&)> answer) {
        // Queued before the handler runs; the callback casts to the dialog type and always accepts
        // after answer has worked the controls.
        f.dialogs.expectDialog(dialogName, [answer](QDialog& d) {
            answer(static_cast<Dialog&>(d));
            return int(QDialog::Accepted);
        });
        f.frm->Handlers.call(handler);
        // Zero pending shows the handler really opened dialogName.
        EXPECT_EQ(f.dialogs.pending(), 0);
    }

    MainWindowFixture f;
};

// The position is where "CA" stands or would be inserted in the sorted list, compared without
// case.
TEST(DmvStateList, TheFirstStateIsFoundByBisectionWithoutRegardToCase) {
    const struct {
        std::vector<std::string> states;
        int position;
    } cases[] = {
        {{"AZ", "CA", "NV", "OR"}, 1},
        {{"az", "ca", "nv"}, 1},
        {{"AZ", "NV"}, 1},
        {{"NV", "OR"}, 0},
        {{"AK", "AZ"}, 2},
        {{""}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(stateListPosition(c.states, "CA"), c.position);
}

TEST_F(MasterLists, DmvOfficesOpenOnCaliforniaAndSaveOnlyAStateThatHasARow) {
    // Rows are stored in the order OR, CA, AZ, NV; the combo lists them in the dataset's order AZ,
    // CA, NV, OR.
    for (const char* state : {"OR", "CA", "AZ", "NV"})
        f.addRow("tbDMV", {{"STATE", state}, {"TITLE", std::string("DMV ") + state}});
    f.start();
    run<TfrmDMV>("DMV1Click", "frmDMV", [&](TfrmDMV& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Edit Motor Vehicle Agengies");
        ASSERT_EQ(dlg.cbStates->count(), 4);
        EXPECT_EQ(dlg.cbStates->itemText(0), "AZ");  // the dataset's order
        EXPECT_EQ(dlg.cbStates->currentText(), "CA");
        EXPECT_EQ(dlg.edTitle->text(), "DMV CA");
        // From CA, the first Prior goes to AZ and the second stays on AZ: Prior does not wrap past
        // the first entry.
        dlg.btnOrdPrior->click();
        dlg.btnOrdPrior->click();
        EXPECT_EQ(dlg.cbStates->currentText(), "AZ");
        // Last goes to OR and Next there stays on OR.
        dlg.btnOrdLast->click();
        dlg.btnOrdNext->click();
        EXPECT_EQ(dlg.cbStates->currentText(), "OR");
        EXPECT_EQ(dlg.edTitle->text(), "DMV OR");

        // A typed state without a row empties the boxes, and Save refuses it.
        dlg.cbStates->setEditText("TX");
        EXPECT_TRUE(dlg.edTitle->text().isEmpty());
        dlg.edTitle->setText("TEXAS OFFICE");
        // The warning is queued before Save, which must refuse TX and write nothing.
        f.dialogs.expectMessage(MessageKind::Warning,
                                QString::fromStdString(noDmvOfficeMessage("TX")));
        dlg.btnOrdSave->click();

        // NV has a row, so its boxes fill again and the new title and city are saved onto it.
        dlg.cbStates->setEditText("NV");
        EXPECT_EQ(dlg.edTitle->text(), "DMV NV");
        dlg.edTitle->setText("NEVADA DMV");
        dlg.edCity->setText("CARSON CITY");
        dlg.btnOrdSave->click();
    });
    const char* const titles[] = {"DMV OR", "DMV CA", "DMV AZ", "NEVADA DMV"};
    // Four rows and only row 4 changed: the refused TX added none.
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(stored("DMV.DBF", r, "TITLE"), titles[r - 1]);
    EXPECT_EQ(stored("DMV.DBF", 4, "CITY"), "CARSON CITY");
    EXPECT_EQ(stored("DMV.DBF", 4, "STATE"), "NV");
}

TEST_F(MasterLists, UsersNeverSeeAPasswordAndAccessStaysWithinTheLevels) {
    f.addRow("tbUsers", {{"NAME", "JANE"},
                         {"PASSWORD", "SECRET"},
                         {"NUMBER", "3"},
                         {"LOGIN", "1"},
                         {"ACCESS", "10"}});
    f.start();
    // Selecting all and typing replaces the whole text through real key presses, not setText.
    auto retype = [](QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };
    run<TfrmUsers>("Users1Click", "frmUsers", [&](TfrmUsers& dlg) {
        EXPECT_EQ(dlg.windowTitle(), "User Maintance");
        EXPECT_EQ(dlg.edName->text(), "JANE");
        // The stored password is never loaded into the box, and the box masks what is typed.
        EXPECT_TRUE(dlg.edPassword->text().isEmpty());
        EXPECT_EQ(dlg.edPassword->echoMode(), QLineEdit::Password);

        // An edit with the password box left empty keeps the stored password.
        retype(dlg.edAccess, "7");
        dlg.DBNavigator1->nbPost->click();
        EXPECT_EQ(stored("USERS.DBF", 1, "ACCESS"), "7");
        EXPECT_EQ(stored("USERS.DBF", 1, "PASSWORD"), "SECRET");

        // A typed password replaces it, and the box is empty again.
        QTest::keyClicks(dlg.edPassword, "newpw");
        dlg.DBNavigator1->nbPost->click();
        // The typed password is stored in capitals: "newpw" becomes "NEWPW".
        EXPECT_EQ(stored("USERS.DBF", 1, "PASSWORD"), "NEWPW");
        EXPECT_TRUE(dlg.edPassword->text().isEmpty());

        // A level outside 0 to 10 is refused; nothing is written.
        const std::array<const char*, 2> refused[] = {
            {"11", kAccessRange}, {"-1", kAccessRange}, {"X", "'X' is not a valid integer value"}};
        for (const auto& [bad, message] : refused) {
            retype(dlg.edAccess, bad);
            // Each bad value gives one error box on Post; Cancel then restores the box to the
            // stored 7.
            f.dialogs.expectMessage(MessageKind::Error, message);
            dlg.DBNavigator1->nbPost->click();
            dlg.DBNavigator1->nbCancel->click();
            EXPECT_EQ(stored("USERS.DBF", 1, "ACCESS"), "7") << bad;
            EXPECT_EQ(dlg.edAccess->text(), "7");
        }

        // A new user through the navigator.
        dlg.DBNavigator1->nbInsert->click();
        QTest::keyClicks(dlg.edName, "bob");
        QTest::keyClicks(dlg.edPassword, "pw2");
        QTest::keyClicks(dlg.edNumber, "5");
        QTest::keyClicks(dlg.edAccess, "3");
        dlg.DBNavigator1->nbPost->click();
        EXPECT_EQ(f.frm->DataModule->tbUsers.RecordCount(), 2);
        dlg.DBNavigator1->nbFirst->click();
        EXPECT_EQ(dlg.edName->text(), "JANE");
        // Moving back to JANE leaves the password box empty again.
        EXPECT_TRUE(dlg.edPassword->text().isEmpty());
    });
    const std::vector<std::array<const char*, 2>> bob = {
        {"NAME", "BOB"}, {"PASSWORD", "PW2"}, {"NUMBER", "5"}, {"ACCESS", "3"}};
    for (const auto& [column, value] : bob) EXPECT_EQ(stored("USERS.DBF", 2, column), value);
    // The dialog's hooks are gone with it: a post elsewhere is not checked by it.
    EXPECT_FALSE(f.frm->DataModule->tbUsers.BeforePost);
}

// A user row that another workstation holds: typing a password says so and leaves the box
// empty; the stored password stays.
TEST_F(MasterLists, APasswordTypedIntoAUserHeldElsewhereIsRefused) {
    f.addRow("tbUsers", {{"NAME", "JANE"}, {"PASSWORD", "SECRET"}, {"ACCESS", "5"}});
    f.start();
    // Opens USERS.DBF on its own and holds the lock on the row the lambda picks, the first one;
    // the lambda returns false when the table is empty.
    RecordLockHolder other(f.ws.dataFolder(), "USERS.DBF", "", [](TXbDataSet& ds) {
        ds.First();
        return !ds.Eof();
    });
    ASSERT_TRUE(other.holding());
    run<TfrmUsers>("Users1Click", "frmUsers", [&](TfrmUsers& dlg) {
        f.dialogs.expectMessage(MessageKind::Error, "Record is locked by another user");
        QTest::keyClicks(dlg.edPassword, "p");
        EXPECT_TRUE(dlg.edPassword->text().isEmpty());
        // The refused keystroke leaves the dataset browsing, with no edit begun.
        EXPECT_EQ(f.frm->DataModule->tbUsers.State(), dsBrowse);
    });
    EXPECT_EQ(stored("USERS.DBF", 1, "PASSWORD"), "SECRET");
}

TEST_F(MasterLists, ASellerAddedTakesTheNumberOfItsOwnAppend) {
    // Seven rows numbered 1 to 7 in RECNO, in append order.
    for (int i = 1; i <= 7; ++i)
        f.addRow("tbVendors",
                 {{"RECNO", std::to_string(i)}, {"VNAME", "SELLER " + std::to_string(i)}});
    f.start();
    run<TfrmVendors>("Vendors1Click", "frmVendors", [&](TfrmVendors& dlg) {
        // The dialog opens with nothing chosen: an empty name and number 0.
        EXPECT_TRUE(dlg.edName->text().isEmpty());
        EXPECT_EQ(dlg.edVendorNo->text(), "0");
        // Nothing chosen yet: there is no row to save onto.
        dlg.edName->setText("NOBODY");
        f.dialogs.expectMessage(MessageKind::Warning, kNoSellerChosen);
        dlg.btnAqSave->click();

        // The added row takes number 8, after the seven appended ones.
        dlg.btnAqAddRec->click();
        EXPECT_EQ(dlg.edVendorNo->text(), "8");
        QTest::keyClicks(dlg.edCity, "lodi");
        dlg.edName->setText("NEW SELLER");
        dlg.btnAqSave->click();

        // First goes by name, so NEW SELLER comes before SELLER 1; Prior at the first stays there,
        // still showing 8.
        dlg.btnAqFirst->click();
        EXPECT_EQ(dlg.edName->text(), "NEW SELLER");  // by name
        dlg.btnAqPrior->click();
        EXPECT_EQ(dlg.edVendorNo->text(), "8");
        // Last and then Next both stay on SELLER 7, the last by name.
        dlg.btnAqLast->click();
        dlg.btnAqNext->click();
        EXPECT_EQ(dlg.edName->text(), "SELLER 7");
    });
    EXPECT_EQ(f.frm->DataModule->tbVendors.RecordCount(), 8);
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(stored("VENDORS.DBF", r, "VNAME"), "SELLER " + std::to_string(r));
    EXPECT_EQ(stored("VENDORS.DBF", 8, "VNAME"), "NEW SELLER");
    EXPECT_EQ(stored("VENDORS.DBF", 8, "VCITY"), "LODI");
    // The number shown on adding is the number stored.
    EXPECT_EQ(stored("VENDORS.DBF", 8, "RECNO"), "8");
}

TEST_F(MasterLists, NewspapersAddSaveAgainAndFind) {
    f.addRow("tbNewspapers",
             {{"NEWSPAPER", "ALPHA NEWS"}, {"PHONE", "111"}, {"OWNER", "OWN1"}, {"CUR", "2.00"}});
    f.addRow("tbNewspapers", {{"NEWSPAPER", "BETA NEWS"}, {"PHONE", "222"}});
    f.start();
    // Each find checks the dialog opens on ByPhone, then sets the search type and text and
    // accepts.
    auto find = [&](TfrmNewspapers& dlg, int type, const QString& text) {
        f.dialogs.expectDialog("frmFindNewspaper", [=](QDialog& d) {
            auto& find = static_cast<TfrmFindNewspaper&>(d);
            EXPECT_EQ(find.rgSearchType->itemIndex(), TfrmFindNewspaper::ByPhone);
            find.rgSearchType->setItemIndex(type);
            find.edSearchFor->setText(text);
            return int(QDialog::Accepted);
        });
        dlg.btnOrdFind->click();
    };
    run<TfrmNewspapers>("Newspapers1Click", "frmNewspapers", [&](TfrmNewspapers& dlg) {
        EXPECT_EQ(dlg.edName->text(), "ALPHA NEWS");
        // Add empties the boxes for a new row.
        dlg.btnOrdAdd->click();
        EXPECT_TRUE(dlg.edName->text().isEmpty());
        dlg.edName->setText("GAMMA NEWS");
        dlg.edPhone->setText("333");
        dlg.edAddFee->setValue(5.25);
        dlg.btnOrdSave->click();
        EXPECT_EQ(dlg.edName->text(), "GAMMA NEWS");  // the boxes stay
        dlg.edCity->setText("STOCKTON");
        // The second Save writes onto the row the first one appended, so the count is 3, not 4.
        dlg.btnOrdSave->click();  // onto the new row
        EXPECT_EQ(f.frm->DataModule->tbNewspapers.RecordCount(), 3);

        // No paper has phone 999, so the dialog stays on GAMMA NEWS.
        find(dlg, TfrmFindNewspaper::ByPhone, "999");
        EXPECT_EQ(dlg.edName->text(), "GAMMA NEWS");
        // The trailing blank in the name searched for still finds BETA NEWS.
        find(dlg, TfrmFindNewspaper::ByName, "BETA NEWS ");
        EXPECT_EQ(dlg.edName->text(), "BETA NEWS");
        find(dlg, TfrmFindNewspaper::ByPhone, "111");
        EXPECT_EQ(dlg.edName->text(), "ALPHA NEWS");
        // After a phone search the NEWS1 index is in effect, and Next from ALPHA NEWS reaches BETA
        // NEWS.
        EXPECT_EQ(f.frm->DataModule->tbNewspapers.IndexName(), "NEWS1");
        dlg.btnOrdNext->click();
        EXPECT_EQ(dlg.edName->text(), "BETA NEWS");
    });
    // The row added on disk holds OWN1 in OWNER and 0.00 in CUR, as expected here.
    const std::vector<std::array<const char*, 2>> gamma = {{"NEWSPAPER", "GAMMA NEWS"},
                                                           {"CITY", "STOCKTON"},
                                                           {"ADD_FEE", "5.25"},
                                                           {"OWNER", "OWN1"},
                                                           {"CUR", "0.00"}};
    for (const auto& [column, value] : gamma)
        EXPECT_EQ(stored("NEWSPAPE.DBF", 3, column), value) << column;
}

}  // namespace

}  // namespace master_lists_test
