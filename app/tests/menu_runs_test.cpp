// Every menu entry run over the Orders tab: afterwards the order on screen is the one a save
// writes, and a backup finds no table left open.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <map>
#include <set>

#include "app/backup/exclusive_files.h"
#include "app/backup/table_files.h"
#include "app/main/menu_tree.h"
#include "app/main/pages.h"
#include "app/orders/orders_tab.h"
#include "data/data_module.h"
#include "data/order.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/orders_desk.h"

namespace menu_runs_test {

namespace {

// The entries that leave the program or wait for a person whatever the dialogs answer.
const std::set<std::string> kNotRun = {"Exit1", "BackupRestore1"};

TEST(MenuRuns, AfterEveryEntryTheOrderOnScreenIsTheOneSavedAndABackupFindsNoTableOpen) {
    OrdersDesk d;
    TfrmMain& w = d.w;
    // Order 1003 holds values in columns the tab does not show.
    TXbDataSet& rows = w.dm().tbOrders;
    ASSERT_TRUE(rows.Locate("ORDER", Variant(1003), 0));
    rows.Edit();
    for (const auto& [column, value] : {std::pair<const char*, const char*>{"MILEAGE", "4567"},
                                        {"REP", "7"},
                                        {"REPOT", "ALPHA"},
                                        {"TITLE", "T"},
                                        {"BILLSALE", "T"}})
        rows.FieldByName(column).SetAsString(value);
    rows.Post();
    // Order 1003 on screen, so a run that goes to the first order moves away from it.
    w.Handlers.call("btnOrdNextClick");
    w.Handlers.call("btnOrdNextClick");
    ASSERT_EQ(d.shown("edOrderNo"), "1003");
    const std::string folder = d.f.ws.dataFolder();
    const std::vector<std::string> before = storedRecords(folder + "JOB.DBF");
    // Columns the tab does not show: a save must keep them as stored.
    const char* const hidden[] = {"CUSTOMER", "HOLD",  "MILEAGE", "REP",
                                  "REPOT",    "TITLE", "BILLSALE"};
    std::map<std::string, std::string> kept;
    for (const char* column : hidden) kept[column] = d.stored(3, column);

    for (const MenuEntry& entry : menuTree()) {
        if (entry.handler.empty() || kNotRun.count(entry.objectName)) continue;
        SCOPED_TRACE(entry.objectName);
        {
            // Every question answered No, every dialog cancelled.
            ui::SilentUserDialogs user;
            w.menuItem(entry.objectName)->trigger();
            w.showPage(pgOrders);
        }
        ASSERT_EQ(d.shown("edOrderNo"), "1003");
        EXPECT_EQ(w.CurrentOrder->Order, 1003);
        TXbDataSet& orders = w.dm().tbOrders;
        if (orders.Active() && !(orders.Bof() && orders.Eof())) {
            EXPECT_EQ(orders.FieldByName("ORDER").AsInteger(), 1003);
        }

        // A backup takes every table file for itself once the window's tables are closed.
        w.dm().CloseDatabases();
        EXPECT_NO_THROW(backup::ExclusiveFiles(folder, backup::listTableFiles(folder)));
        w.dm().OpenDatabases();
    }

    // A save writes the boxes into order 1003's row and changes no other.
    d.type("edModel", "CIVIC");
    w.Handlers.call("btnOrdSaveClick");
    const std::vector<std::string> after = storedRecords(folder + "JOB.DBF");
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        if (i == 2) continue;
        EXPECT_EQ(after[i], before[i]) << "record " << i + 1;
    }
    EXPECT_EQ(d.stored(3, "MODEL"), "CIVIC");
    for (const char* column : hidden) EXPECT_EQ(d.stored(3, column), kept[column]) << column;
}

// A user who answers everything: every question Yes, every dialog and input box accepted as it
// opens (file boxes cancelled, so nothing is written outside the data folder).
class AcceptingUserDialogs final : public ui::SilentUserDialogs {
  public:
    QStringList questions;

    bool askYesNo(const QString& text, const QString&) override {
        questions.append(text);
        return true;
    }
    int runDialog(QDialog&) override { return QDialog::Accepted; }
    std::optional<QString> inputText(const QString&, const QString&,
                                     const QString& proposed) override {
        return proposed;
    }
};

// Every entry run with its dialogs answered over an edited order: the edit stays on screen and
// marked, or "Save Changes?" was asked first; the screen, the current order and the cursor agree.
TEST(MenuRuns, EveryEntryAnsweredKeepsAnEditOnScreenOrAsksToSaveItFirst) {
    OrdersDesk d;
    TfrmMain& w = d.w;
    w.Handlers.call("btnOrdNextClick");
    w.Handlers.call("btnOrdNextClick");
    ASSERT_EQ(d.shown("edOrderNo"), "1003");
    for (const MenuEntry& entry : menuTree()) {
        if (entry.handler.empty() || kNotRun.count(entry.objectName)) continue;
        SCOPED_TRACE(entry.objectName);
        w.showPage(pgOrders);
        ASSERT_EQ(d.shown("edOrderNo"), "1003");
        d.type("edModel", "CIVIC");
        ASSERT_TRUE(w.OrderChanged);
        bool asked = false;
        {
            AcceptingUserDialogs user;
            w.menuItem(entry.objectName)->trigger();
            asked = user.questions.contains("Save Changes?");
        }
        if (asked) {
            EXPECT_EQ(d.stored(3, "MODEL"), "CIVIC");
        } else {
            EXPECT_EQ(d.shown("edOrderNo"), "1003");
            EXPECT_EQ(d.shown("edModel"), "CIVIC");
            EXPECT_TRUE(w.OrderChanged);
        }
        EXPECT_EQ(w.CurrentOrder->Order, w.ShownOrderNo);
        EXPECT_EQ(d.shown("edOrderNo").toInt(), w.ShownOrderNo);
        // The Print tab's batches walk the orders from the first; the tabs of one order do not.
        TXbDataSet& orders = w.dm().tbOrders;
        const bool orderTab = w.activePage() == pgOrders || w.activePage() == pgReview;
        if (orderTab && orders.Active() && !(orders.Bof() && orders.Eof()) && !orders.Filtered()) {
            EXPECT_EQ(orders.FieldByName("ORDER").AsInteger(), w.ShownOrderNo);
        }
        // The next entry starts from order 1003 unedited.
        if (w.OrderChanged) {
            ui::SilentUserDialogs quiet;
            w.showPage(pgReview);
        }
        w.showPage(pgOrders);
        if (d.shown("edOrderNo") != "1003") {
            ui::SilentUserDialogs quiet;
            w.dm().tbOrders.Locate("ORDER", Variant(1003), 0);
            w.showOrderUnderCursor();
        }
    }
}

}  // namespace

}  // namespace menu_runs_test
