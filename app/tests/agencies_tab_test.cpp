/*
 * Drives the Agencies tab of the main window by calling its named handlers through the fixture,
 * then checks both the tab's edit boxes and the rows written to public.dbf. Each test starts from
 * two agencies, SHERIFF in county 19 and CHP in county 10, added before the fixture starts, so
 * SHERIFF is record 1, CHP record 2 and a newly added agency record 3. The tests cover add and
 * update, the exact find, and a save refused because another workstation holds the row's lock.
 */
#include "app/agencies/agencies_tab.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "app/customers/customer_screen.h"
#include "app/customers/find_customer_dlg.h"
#include "data/data_module.h"
#include "platform/ui/radio_group.h"
#include "support/main_window_fixture.h"
#include "support/record_lock_holder.h"
#include "xb_dataset.h"
#include "xb_text.h"

namespace agencies_tab_test {

// The Agencies tab through the window's handlers, the rows read back from public.dbf.

namespace {

using ui::MessageKind;

class AgenciesTab : public ::testing::Test {
  protected:
    AgenciesTab() {
        // The rows go in before f.start(), and tab is read only after it.
        f.addRow("tbAgencies", {{"AGENCY", "SHERIFF"},
                                {"PNAME", "COUNTY SHERIFF"},
                                {"PPHONE", "555-0001"},
                                {"PCC", "19"}});
        f.addRow("tbAgencies", {{"AGENCY", "CHP"},
                                {"PNAME", "HIGHWAY PATROL"},
                                {"PPHONE", "555-0002"},
                                {"PCC", "10"}});
        f.start();
        tab = f.frm->tsAgencies;
    }
    void call(const char* handler) { f.frm->Handlers.call(handler); }
    // Reads the column from the file in the data folder and trims both ends, so a check sees what
    // the save wrote.
    std::string stored(int recNo, const char* column) {
        return xbTrimBoth(storedColumn(f.ws.dataFolder(), "public.dbf", recNo, column));
    }
    int rows() { return f.frm->DataModule->tbAgencies.RecordCount(); }

    MainWindowFixture f;
    TAgenciesTab* tab = nullptr;
};

TEST_F(AgenciesTab, AddKeepsTheCountyCodeAndTypedCodesAreCapitals) {
    // By code CHP sorts before SHERIFF, so Last shows SHERIFF, and the Add that follows keeps its
    // county 19.
    call("btnAgLastClick");  // by code: CHP, SHERIFF
    EXPECT_EQ(tab->edAgyName->text(), "COUNTY SHERIFF");
    call("btnAgAddClick");
    EXPECT_TRUE(tab->edAgyCode->text().isEmpty());
    EXPECT_TRUE(tab->edAgyName->text().isEmpty());
    EXPECT_EQ(tab->edAgyCC->text(), "19");
    QTest::keyClicks(tab->edAgyCode, "pd01");
    QTest::keyClicks(tab->edAgyName, "city police");
    // Typed lower case comes out in capitals; the name is stored in capitals too.
    EXPECT_EQ(tab->edAgyCode->text(), "PD01");
    call("btnAgSaveClick");
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(stored(3, "AGENCY"), "PD01");
    EXPECT_EQ(stored(3, "PNAME"), "CITY POLICE");
    EXPECT_EQ(stored(3, "PCC"), "19");
    EXPECT_EQ(tab->edAgyName->text(), "CITY POLICE");
    // With AddingAgency cleared, the next save updates record 3 instead of adding a fourth row.
    EXPECT_FALSE(tab->AddingAgency);

    // A save without Add updates the row shown.
    tab->edAgyCity->setText("VISALIA");
    call("btnAgSaveClick");
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(stored(3, "PCITY"), "VISALIA");

    // Add, then Cancel: the first agency by code; Add, then a move (asked first, No), then
    // Save: no new row.
    call("btnAgAddClick");
    call("btnAgCancelClick");
    EXPECT_EQ(tab->edAgyCode->text(), "CHP");
    call("btnAgAddClick");
    // Answering No lets Next leave the blank add unsaved; from CHP the code order CHP, PD01,
    // SHERIFF puts PD01 on screen, and the later save edits that row.
    f.dialogs.expectQuestion("Save Changes?", false);
    call("btnAgNextClick");
    EXPECT_EQ(tab->edAgyCode->text(), "PD01");
    tab->edAgyFax->setText("555-9999");
    call("btnAgSaveClick");
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(stored(3, "PFAX"), "555-9999");
}

// The fuzzy box is checked every time, yet "SHER" and a trailing space both miss; a miss shows
// CHP, not the SHERIFF row that Last had put up.
TEST_F(AgenciesTab, FindIsExactWhateverThePartialBox) {
    const struct {
        int item;
        const char* text;
        const char* shown;
        bool notFound;
    } cases[] = {
        {TFindCustomerDlg::ByCode, "SHERIFF", "SHERIFF", false},
        {TFindCustomerDlg::ByCode, "SHER", "CHP", true},
        {TFindCustomerDlg::ByCode, "SHERIFF ", "CHP", true},
        {TFindCustomerDlg::ByName, "COUNTY SHERIFF", "SHERIFF", false},
        {TFindCustomerDlg::ByPhone, "555-0002", "CHP", false},
        {TFindCustomerDlg::ByPhone, "555-0009", "CHP", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        call("btnAgLastClick");
        f.dialogs.expectDialog("FindCustomerDlg", [&](QDialog& d) {
            auto& dlg = static_cast<TFindCustomerDlg&>(d);
            EXPECT_EQ(dlg.windowTitle(), "Find Agencies");
            dlg.rgSearchBy->setItemIndex(c.item);
            dlg.edSearchFor->setText(c.text);
            dlg.chkbFuzzy->setChecked(true);  // not read
            return int(QDialog::Accepted);
        });
        if (c.notFound) f.dialogs.expectMessage(MessageKind::Information, kRecordNotFound);
        call("btnAgFindClick");
        EXPECT_EQ(tab->edAgyCode->text(), c.shown);
        // Zero pending means the dialog and any expected message were each consumed.
        EXPECT_EQ(f.dialogs.pending(), 0);
    }
}

TEST_F(AgenciesTab, ARowHeldByAnotherWorkstationFailsTheSaveAndKeepsTheBoxes) {
    call("btnAgFirstClick");
    // A second handle on public.dbf locates CHP and holds its lock, and First by code put CHP on
    // the tab.
    RecordLockHolder other(f.ws.dataFolder(), "public.dbf", "PUBLIC.CDX", [](TXbDataSet& ds) {
        return ds.Locate("AGENCY", Variant(std::string("CHP")), 0);
    });
    ASSERT_TRUE(other.holding());
    tab->edAgyName->setText("STATE PATROL");
    f.dialogs.expectMessage(MessageKind::Error, "Record is locked by another user");
    call("btnAgSaveClick");
    // The refused save leaves the typed name in the box while record 2 keeps the old name.
    EXPECT_EQ(tab->edAgyName->text(), "STATE PATROL");
    EXPECT_EQ(stored(2, "PNAME"), "HIGHWAY PATROL");
}

}  // namespace

}  // namespace agencies_tab_test
