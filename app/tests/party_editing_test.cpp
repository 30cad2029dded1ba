/*
 * Tests adding and editing order parties through the Review tab's party dialog, in a main window
 * over a data folder seeded with three orders and four parties. The PartyEditing fixture seeds
 * tbOrders and tbRLI, shows the Review page, reads columns of RPI.DBF back trimmed, and picks grid
 * rows by name. Each test queues its scripted dialog answers with f.dialogs.expectDialog or
 * expectMessage before the click that opens them. The answer built by answer() checks every line
 * edit's text, types the given texts, then accepts or cancels.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <fstream>
#include <sstream>

#include "app/main/pages.h"
#include "app/ms_page_control.h"
#include "app/ms_status_bar.h"
#include "app/orders/orders_tab.h"
#include "app/review/review_tab.h"
#include "data/data_module.h"
#include "dmv/frm_rlis.h"
#include "support/main_window_fixture.h"
#include "support/record_lock_holder.h"
#include "xb_dataset.h"

namespace party_editing_test {

namespace {

using ui::MessageKind;

std::string fileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One seeded party: its order number and the texts of its TYPE, NAME and ZIP columns.
struct Party {
    int order;
    const char *type, *name, *zip;
};

class PartyEditing : public ::testing::Test {
  protected:
    // Orders 1001 (three parties), 1002 (one) and 1003 (none).
    void SetUp() override {
        // Order 1003 gets no parties, for the tests about an order whose grid is empty.
        for (const char* order : {"1001", "1002", "1003"}) f.addRow("tbOrders", {{"ORDER", order}});
        // The first ZIP has nine digits, which the edit dialog shows split into edZip 94577 and
        // EDplus4 1234.
        const Party parties[] = {{1001, "R", "ANNA ALBA", "945771234"},
                                 {1001, "L", "BAY CREDIT", "94607"},
                                 {1001, "I", "CARL CRUZ", "95814"},
                                 {1002, "R", "DORA DIAZ", "93721"}};
        // RECNO counts from 1 in insertion order, so each seeded row's RECNO equals its physical
        // position 1..4.
        int recNo = 0;
        for (const Party& p : parties)
            f.addRow("tbRLI", {{"RECNO", std::to_string(++recNo)},
                               {"ORDER", std::to_string(p.order)},
                               {"TYPE", p.type},
                               {"NAME", p.name},
                               {"CONTROL", "A12345"},
                               {"ZIP", p.zip}});
    }

    // Tests that must move to another order before the Review page is shown call f.start
    // themselves instead.
    void start() {
        f.start();
        w().PageControl->setCurrentIndex(pgReview);
    }
    TfrmMain& w() { return *f.frm; }
    TReviewTab& tab() { return *f.frm->tsReview; }
    std::string rpi() { return f.ws.dataFolder() + "RPI.DBF"; }
    // Trims blanks on both ends, so an all-blank column gives "": find_last_not_of returns npos,
    // npos + 1 wraps to 0, and the whole string is erased.
    std::string stored(int recNo, const char* column) {
        std::string s = storedColumn(f.ws.dataFolder(), "RPI.DBF", recNo, column);
        s.erase(s.find_last_not_of(' ') + 1);
        return s.erase(0, s.find_first_not_of(' '));
    }
    // The Review grid's current row becomes the party of that name.
    void pick(const QString& name) {
        // Column 1 holds the name; the first matching row wins, and no match fails the test
        // without stopping it.
        QAbstractItemModel* m = tab().dlgRevRPI->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data().toString() == name)
                return tab().dlgRevRPI->setCurrentIndex(m->index(r, 1));
        ADD_FAILURE() << "no party " << name.toStdString();
    }
    QStringList gridNames() {
        QStringList names;
        QAbstractItemModel* m = tab().dlgRevRPI->model();
        for (int r = 0; r < m->rowCount(); ++r) names << m->index(r, 1).data().toString();
        return names;
    }
    MainWindowFixture f;
};

// A dialog answer: checks what the boxes show, then types `typed` (box name, text) and presses
// OK, or Cancel when `ok` is false.
ui::ScriptedUserDialogs::DialogAnswer answer(std::map<QString, QString> shown,
                                             std::map<QString, QString> typed, bool ok = true) {
    // Captures both maps by copy so the answer outlives this call. A box missing from shown must
    // be empty, so any text left over from an earlier dialog fails the check.
    return [=](QDialog& d) {
        for (auto* box : d.findChildren<QLineEdit*>()) {
            auto it = shown.find(box->objectName());
            EXPECT_EQ(box->text(), it == shown.end() ? QString() : it->second)
                << box->objectName().toStdString();
        }
        for (const auto& [name, text] : typed) d.findChild<QLineEdit*>(name)->setText(text);
        return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

TEST_F(PartyEditing, AddedPartiesStartEmptyTakeTheirOwnRecordNumberAndKeepTheZipAsTyped) {
    start();
    // With plus4 "1234" the stored ZIP is the five typed digits plus the four, 945771234; with
    // plus4 empty it stays 94577.
    const struct { const char *plus4, *zip; } cases[] = {{"1234", "945771234"}, {"", "94577"}};
    // Starts at the seeded count of 4 and is incremented before each check, so the adds are
    // expected at records 5 and 6.
    int recNo = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zip);
        f.dialogs.expectDialog("frmRLIs", answer({{"edOrder", "1001"}}, {{"edType", "I"},
                                                                         {"edName", "NEW PARTY"},
                                                                         {"edCity", "OAKLAND"},
                                                                         {"edZip", "94577"},
                                                                         {"EDplus4", c.plus4}}));
        tab().BitBtn5->click();
        ++recNo;
        EXPECT_EQ(stored(recNo, "RECNO"), std::to_string(recNo));
        EXPECT_EQ(stored(recNo, "ORDER"), "1001");
        // A new party gets an empty CONTROL, not the A12345 the seeded rows carry.
        EXPECT_EQ(stored(recNo, "CONTROL"), "");
        EXPECT_EQ(stored(recNo, "NAME"), "NEW PARTY");
        EXPECT_EQ(stored(recNo, "ZIP"), c.zip);
        EXPECT_FALSE(w().AddingParty);
        // A party edited in between leaves nothing behind for the next add.
        pick("ANNA ALBA");
        // No edCity is listed, so the city box must be empty: the OAKLAND typed for the add must
        // not show in the edit. The edit is cancelled.
        f.dialogs.expectDialog("frmRLIs", answer({{"edOrder", "1001"},
                                                  {"edType", "R"},
                                                  {"edName", "ANNA ALBA"},
                                                  {"edZip", "94577"},
                                                  {"EDplus4", "1234"}},
                                                 {}, false));
        tab().BitBtn4->click();
    }
    // Order 1001's three seeded parties, then the two adds in the order they were made.
    EXPECT_EQ(gridNames(),
              (QStringList{"ANNA ALBA", "BAY CREDIT", "CARL CRUZ", "NEW PARTY", "NEW PARTY"}));
}

TEST_F(PartyEditing, TheFirstPartyOfAnOrderShowsInTheGridAsSoonAsItIsAdded) {
    f.start();
    // Moves to the last order, 1003, which has no parties.
    w().Handlers.call("btnOrdLastClick");
    ASSERT_EQ(w().ShownOrderNo, 1003);
    w().PageControl->setCurrentIndex(pgReview);
    ASSERT_TRUE(gridNames().isEmpty());
    f.dialogs.expectDialog(
        "frmRLIs", answer({{"edOrder", "1003"}}, {{"edType", "R"}, {"edName", "FIRST PARTY"}}));
    tab().BitBtn5->click();
    EXPECT_EQ(gridNames(), QStringList{"FIRST PARTY"});
}

TEST_F(PartyEditing, AddThenCancelThenEditUpdatesTheChosenPartyAndAppendsNothing) {
    start();
    // Cancelling the add must reset AddingParty and leave the four seeded records.
    f.dialogs.expectDialog("frmRLIs", answer({{"edOrder", "1001"}}, {{"edName", "X"}}, false));
    tab().BitBtn5->click();
    EXPECT_FALSE(w().AddingParty);
    EXPECT_EQ(w().DataModule->tbRLI.RecordCount(), 4);

    pick("BAY CREDIT");
    f.dialogs.expectDialog("frmRLIs",
                           answer({{"edOrder", "1001"},
                                   {"edType", "L"},
                                   {"edCert", ""},
                                   {"edName", "BAY CREDIT"},
                                   {"edZip", "94607"}},
                                  {{"edName", "BAY CREDIT UNION"}, {"EDplus4", "0042"}}));
    // The typed EDplus4 0042 joins the shown ZIP 94607 to give 946070042. CONTROL is not in the
    // dialog's typed boxes and must keep A12345.
    tab().BitBtn4->click();
    EXPECT_EQ(w().DataModule->tbRLI.RecordCount(), 4);
    EXPECT_EQ(stored(2, "NAME"), "BAY CREDIT UNION");
    EXPECT_EQ(stored(2, "ZIP"), "946070042");
    EXPECT_EQ(stored(2, "CONTROL"), "A12345");
    EXPECT_EQ(gridNames(), (QStringList{"ANNA ALBA", "BAY CREDIT UNION", "CARL CRUZ"}));

    // An order without parties: nothing to edit.
    w().Handlers.call("btnRVLastClick");
    ASSERT_EQ(w().ShownOrderNo, 1003);
    EXPECT_EQ(gridNames(), QStringList{});
    tab().BitBtn4->click();
    w().Handlers.call("dbgRLIDBTableView1DblClick");
}

TEST_F(PartyEditing, AfterAPackEveryWayInEditsTheGridRowAndFixRpiRecordsRenumbers) {
    {
        // The first party is deleted and packed out: the others keep their old RECNO.
        TXbDataSet rpi;
        rpi.SetDatabaseName(f.ws.dataFolder());
        rpi.SetTableName("RPI.DBF");
        rpi.SetIndexFiles({"RPI.CDX"});
        rpi.SetExclusive(true);
        rpi.Open();
        rpi.SetRecNo(1);
        rpi.Delete();
        rpi.Pack();
    }
    start();
    EXPECT_EQ(stored(2, "NAME"), "CARL CRUZ");
    EXPECT_EQ(stored(2, "RECNO"), "3");  // physical 3 is now order 1002's party
    pick("CARL CRUZ");
    f.dialogs.expectDialog(
        "frmRLIs",
        answer({{"edOrder", "1001"}, {"edType", "I"}, {"edName", "CARL CRUZ"}, {"edZip", "95814"}},
               {{"edName", "CARL CRUZ JR"}}));
    // A double-click on the grid row is a second way into editing, next to the edit button.
    emit tab().dlgRevRPI->doubleClicked(tab().dlgRevRPI->currentIndex());
    // The edit lands on physical record 2 and rewrites its RECNO to 2, its position, leaving DORA
    // DIAZ at record 3.
    EXPECT_EQ(stored(2, "NAME"), "CARL CRUZ JR");
    EXPECT_EQ(stored(2, "RECNO"), "2");
    EXPECT_EQ(stored(3, "NAME"), "DORA DIAZ");
    EXPECT_EQ(stored(3, "ORDER"), "1002");

    // F2 on the Orders tab edits the row of the Orders tab's grid.
    w().PageControl->setCurrentIndex(pgOrders);
    QTableView* orders = w().tsOrders->dbgRLI;
    // Row 0 of the Orders grid is BAY CREDIT, since ANNA ALBA was packed out.
    orders->setCurrentIndex(orders->model()->index(0, 1));
    f.dialogs.expectDialog(
        "frmRLIs",
        answer({{"edOrder", "1001"}, {"edType", "L"}, {"edName", "BAY CREDIT"}, {"edZip", "94607"}},
               {}, false));
    // F2 while the Orders page is shown opens that page's selected party, and the dialog is
    // cancelled.
    w().FormKeyDown(Qt::Key_F2, Qt::NoModifier);

    f.dialogs.expectMessage(MessageKind::Information,
                            "Done: the record numbers of 3 party rows were written.");
    // The repair rewrites every RECNO to its physical position 1..3, and the progress bar counts 3
    // parts in all.
    w().Handlers.call("FixRPIRecords1Click");
    for (int recNo : {1, 2, 3}) EXPECT_EQ(stored(recNo, "RECNO"), std::to_string(recNo));
    EXPECT_EQ(w().msStatusBar1->ProgressBar_TotalParts(), 3);
    // The progress pane is empty again once the work has ended.
    EXPECT_EQ(w().msStatusBar1->ProgressBar_PartsComplete(), 0);
}

TEST_F(PartyEditing, ARowAnotherWorkstationHoldsShowsTheEnginesMessageAndWritesNothing) {
    start();
    // Another workstation's open of RPI.DBF, whose callback moves to record 2, BAY CREDIT, the row
    // it holds.
    RecordLockHolder other(f.ws.dataFolder(), "RPI.DBF", "RPI.CDX", [](TXbDataSet& ds) {
        ds.SetRecNo(2);
        return true;
    });
    ASSERT_TRUE(other.holding());
    // Raw bytes taken before the save, to show that the refused save changed nothing in the file.
    const std::string before = fileBytes(rpi());
    pick("BAY CREDIT");
    // The expected sequence is the edit typed as CHANGED, the engine's lock message, then the
    // dialog shown again and cancelled.
    f.dialogs
        .expectDialog("frmRLIs", answer({{"edOrder", "1001"},
                                         {"edType", "L"},
                                         {"edName", "BAY CREDIT"},
                                         {"edZip", "94607"}},
                                        {{"edName", "CHANGED"}}))
        .expectMessage(MessageKind::Error, "Record is locked by another user")
        // The dialog comes back with the boxes as typed.
        .expectDialog(
            "frmRLIs",
            answer(
                {{"edOrder", "1001"}, {"edType", "L"}, {"edName", "CHANGED"}, {"edZip", "94607"}},
                {}, false));
    tab().BitBtn4->click();
    EXPECT_EQ(fileBytes(rpi()), before);

    // The repair stops at the held row; the rows after it keep their RECNO.
    {
        // A separate module sets record 3's RECNO to 30, so a repair that stops at held record 2
        // can be told apart from one that goes on. The scope closes the module.
        auto module = f.ws.openModule();
        module->tbRLI.SetRecNo(3);
        module->tbRLI.Edit();
        module->tbRLI.FieldByName("RECNO").SetAsInteger(30);
        module->tbRLI.Post();
    }
    f.dialogs.expectMessage(MessageKind::Error, "Record is locked by another user");
    w().Handlers.call("FixRPIRecords1Click");
    // The repair stopped at held record 2, so record 3 still has the 30.
    EXPECT_EQ(stored(3, "RECNO"), "30");
    other.release();
    f.dialogs.expectMessage(MessageKind::Information,
                            "Done: the record numbers of 4 party rows were written.");
    w().Handlers.call("FixRPIRecords1Click");
    // Once the lock is released, all four rows are rewritten and record 3 is back to 3.
    EXPECT_EQ(stored(3, "RECNO"), "3");
}

}  // namespace

}  // namespace party_editing_test
