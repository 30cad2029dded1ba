/*
 * Drives the main window through a MainWindowFixture: each test builds the window, may seed table
 * rows with addRow before start(), and then works it through menu actions, key clicks, tab changes
 * and direct handler calls. Handlers are looked up by name in w.Handlers, so tests rebind them to
 * recording or throwing lambdas to see what a menu entry, key or tab change runs. Dialogs and
 * message boxes are answered by f.dialogs from expectations queued before the action that shows
 * them, and pending() at zero confirms each one was used. Access levels, the key map, error
 * handling, tab refreshes, printing to PDF, long runs, lien dates and layout at a 1024-wide window
 * are each checked against tables of expected values.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>

#include "app/invoicing/invoicing_tab.h"
#include "app/main/frm_about.h"
#include "app/main/key_map.h"
#include "app/main/menu_tree.h"
#include "app/main/pages.h"
#include "app/ms_page_control.h"
#include "app/ms_status_bar.h"
#include "app/orders/orders_tab.h"
#include "app/print/print_tab.h"
#include "app/review/review_tab.h"
#include "data/company.h"
#include "data/data_module.h"
#include "data/order.h"
#include "dmv/terminal/frm_qor_term.h"
#include "platform/print/report_printer.h"
#include "platform/ui/long_run.h"
#include "support/main_window_fixture.h"

namespace main_window_test {

namespace {

using ui::MessageKind;

// Every menu entry under its parent, as the users know them.
const std::vector<std::array<const char*, 3>> kMenu = {
    {"", "File1", "File"},
    {"File1", "Orders1", "Orders"},
    {"File1", "Review1", "Review"},
    {"File1", "Customers1", "Customers"},
    {"File1", "Agencies1", "Agencies"},
    {"File1", "Newspapers1", "Newspapers"},
    {"File1", "Invoicing1", "Invoicing"},
    {"File1", "QuickEntry1", "Quick Entry"},
    {"File1", "MailLog1", "Mail Log"},
    {"File1", "Users1", "Users"},
    {"File1", "Vendors1", "Sellers"},
    {"File1", "DMV1", "DMV"},
    {"File1", "Exit1", "Exit"},
    {"", "Print1", "Print"},
    {"Print1", "Liens1", "Liens"},
    {"Liens1", "Vehicles1", "Vehicles"},
    {"Liens1", "Boats1", "Boats"},
    {"Liens1", "Reprints1", "Reprints"},
    {"Print1", "Reports1", "Reports"},
    {"Reports1", "Accounting1", "Accounting"},
    {"Accounting1", "Aging1", "Aging"},
    {"Accounting1", "Statement1", "Statement"},
    {"Accounting1", "CustomerList1", "Customer List"},
    {"Accounting1", "CustomerLabels1", "Customer Labels"},
    {"Accounting1", "SalesReport2", "Sales Journal"},
    {"Reports1", "DMVReports1", "DMV Reports"},
    {"Reports1", "DueDiligenceLetter1", "Due Diligence Letter"},
    {"Reports1", "GreenCardLabels1", "Green Card Labels"},
    {"Reports1", "MailLog", "Mail Log"},
    {"Reports1", "LienReports1", "Lien Reports"},
    {"LienReports1", "SalesReport1", "Sales Report"},
    {"LienReports1", "UnprocessedLiens1", "Unprocessed Liens"},
    {"UnprocessedLiens1", "FullReport1", "Full Report"},
    {"UnprocessedLiens1", "CustomerReport1", "Customer Report"},
    {"LienReports1", "ForSaleList1", "For Sale List"},
    {"LienReports1", "PostingSheets1", "Posting Sheets"},
    {"LienReports1", "LongLienTransmittal1", "Long Lien Transmittal"},
    {"LienReports1", "RequestLog1", "Request Log"},
    {"LienReports1", "BilofSales1", "Bil of Sales"},
    {"LienReports1", "AdRequest1", "Ad Request"},
    {"LienReports1", "OrdersReceived1", "Orders Received"},
    {"Reports1", "Invoices1", "Invoices"},
    {"Invoices1", "Batch1", "Batch Liens"},
    {"Invoices1", "CancelLongLien1", "Cancel Long Lien"},
    {"Invoices1", "BillCanceledLiens1", "Bill Canceled Liens"},
    {"Invoices1", "PrintCancels1", "Print Cancels"},
    {"Invoices1", "Acqusitions1", "Acqusitions"},
    {"Invoices1", "ReprintInvoiceBatch1", "Reprint Invoice Batch"},
    {"Invoices1", "InvoiceLabels1", "Invoice Labels"},
    {"Print1", "SingleForms1", "Single Forms"},
    {"Print1", "SetupPrinter1", "Setup Printer"},
    {"Print1", "SystemLists1", "System Lists"},
    {"SystemLists1", "PublicAgencyList1", "Public Agency List"},
    {"SystemLists1", "DMVList1", "DMV List"},
    {"SystemLists1", "CustomerList2", "Customer List"},
    {"", "Utilities1", "Utilities"},
    {"Utilities1", "Telecommunications1", "Telecommunications"},
    {"Utilities1", "CreateTransmitFile1", "Create Transmit File"},
    {"Utilities1", "ReindexDatabases1", "Reindex Databases"},
    {"Utilities1", "MergeDMVData1", "Merge DMV Data"},
    {"Utilities1", "UnmarkBatch1", "Unmark Batch"},
    {"Utilities1", "FixRPIRecords1", "Fix RPI Records"},
    {"Utilities1", "BackupRestore1", "Backup/Restore"},
    {"Utilities1", "ReCreateTransmitFile1", "Re-Create Transmit File"},
    {"Utilities1", "ScanMailLogs1", "Scan Mail Logs"},
    {"Utilities1", "CreateNeweSheetTable1", "Create New eSheet Table"},
    {"Utilities1", "ResetInvoices1", "Reset Invoices"},
    {"Utilities1", "FixInvoices1", "Fix Invoices"},
    {"Utilities1", "ReverseInvoices1", "Reverse Invoices"},
    {"", "Help1", "Help"},
    {"Help1", "About1", "About"}};

// Checks the tab order and captions, then that every kMenu row names an action with its caption,
// no shortcut, and the right parent menu.
TEST(MainWindow, EveryTabAndMenuEntryHasItsNameCaptionAndPlace) {
    MainWindowFixture f;
    TfrmMain& w = *f.frm;
    EXPECT_EQ(w.windowTitle(), "Voskard Agent");
    // Object name and caption of each tab, in tab index order.
    const char* tabs[][2] = {
        {"tsOrders", "Orders"},     {"tsReview", "Review"},     {"tsCustomers", "Customers"},
        {"tsAgencies", "Agencies"}, {"tsInvoice", "Invoicing"}, {"tbAccount", "Accounting"},
        {"tsESheet", "eSheet"},     {"Print", "Print"},         {"Company", "Company"}};
    // Asserted first so the loop below never asks widget(i) for an index that is not there.
    ASSERT_EQ(w.PageControl->count(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(w.PageControl->widget(i)->objectName(), tabs[i][0]);
        EXPECT_EQ(w.PageControl->tabText(i), tabs[i][1]);
    }

    // The size check makes an entry added to menuTree() without a matching kMenu row fail here.
    ASSERT_EQ(menuTree().size(), kMenu.size());
    for (const auto& [parent, name, caption] : kMenu) {
        SCOPED_TRACE(name);
        QAction* item = w.findChild<QAction*>(name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), caption);
        // No entry carries a QAction shortcut; keys reach handlers through keyMap(), which the key
        // tests below exercise.
        EXPECT_TRUE(item->shortcut().isEmpty());
        // The entry stands in the menu of its parent (or on the menu bar).
        QWidget* holder = *parent ? static_cast<QWidget*>(w.findChild<QMenu*>(parent))
                                  : static_cast<QWidget*>(w.msMainMenu1);
        ASSERT_NE(holder, nullptr);
        // actions() holds only the holder's direct actions, so an entry placed in the wrong
        // submenu fails even if it is reachable.
        EXPECT_TRUE(holder->actions().contains(item));
    }
    // Every entry with a handler has one bound.
    for (const MenuEntry& e : menuTree()) {
        // Entries without a handler, such as the submenu headers, are skipped.
        if (e.handler.empty()) continue;
        EXPECT_TRUE(w.Handlers.isBound(e.handler)) << e.handler;
    }
}

// Each string holds one character per level 0 to 10; the character at index level says whether the
// entry is enabled or the tab shown.
TEST(MainWindow, AccessLevelsEnableMenusAndShowTabsAsTheTableSays) {
    //                                     level 0 1 2 3 4 5 6 7 8 9 10
    const std::vector<std::pair<const char*, const char*>> menus = {
        {"Orders1", "01111111111"},
        {"Review1", "00111111111"},
        {"Customers1", "00000000111"},
        {"Agencies1", "00000001111"},
        {"Newspapers1", "00000001111"},
        {"Invoicing1", "00000000011"},
        {"QuickEntry1", "01011111111"},
        {"Users1", "00000000001"},
        {"Print1", "00001111111"},
        {"Accounting1", "11100000011"},
        {"Invoices1", "11100111111"},
        {"SystemLists1", "11100001111"},
        {"CustomerList2", "11111110011"},
        {"Utilities1", "00100000011"},
        {"ReindexDatabases1", "11111100011"},
        {"UnmarkBatch1", "11111100011"},
        {"FixRPIRecords1", "11111100011"},
        {"BackupRestore1", "11111100011"},
        // Entries the level leaves alone.
        {"MailLog1", "11111111111"},
        {"DMV1", "11111111111"},
        {"Exit1", "11111111111"},
        {"Help1", "11111111111"},
        {"Telecommunications1", "11111111111"}};
    // Same encoding keyed by page constant: for example pgCustomers is shown only at levels 8, 9
    // and 10.
    const std::vector<std::pair<int, const char*>> tabs = {
        {pgOrders, "01111111111"},   {pgReview, "01111111111"},    {pgCustomers, "00000000111"},
        {pgAgencies, "00000001111"}, {pgInvoicing, "00000000011"}, {pgAccounting, "00000000011"},
        {pgESheet, "01111111111"},   {pgPrint, "01111111111"},     {pgCompany, "00000000011"}};

    MainWindowFixture f;
    TfrmMain& w = *f.frm;
    // Stored levels outside 0-10 count as 0.
    for (int stored : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1}) {
        SCOPED_TRACE(stored);
        // Worked case: stored 11 gives level 0, so Orders1 reads '0' and is disabled, while at
        // stored 1 it reads '1'.
        const int level = stored >= 0 && stored <= 10 ? stored : 0;
        w.AccessLevel = stored;
        // SetAccessLevels reads AccessLevel, so it must run after each assignment for the change
        // to show.
        w.SetAccessLevels();
        for (const auto& [name, allowed] : menus)
            EXPECT_EQ(w.menuItem(name)->isEnabled(), allowed[level] == '1') << name;
        for (const auto& [page, allowed] : tabs)
            EXPECT_EQ(w.pageShown(page), allowed[level] == '1') << page;
        auto* central = static_cast<QStackedWidget*>(w.centralWidget());
        // At level 0 the central stacked widget shows some page other than PageControl, so no tab
        // is reachable at all.
        EXPECT_EQ(central->currentWidget() == w.PageControl, level != 0);
    }
    // A tow company has no invoicing, whatever the level.
    w.IsTower = true;
    w.AccessLevel = 10;
    w.SetAccessLevels();
    EXPECT_FALSE(w.pageShown(pgInvoicing));
    EXPECT_FALSE(w.pageShown(pgAccounting));
    EXPECT_TRUE(w.pageShown(pgCompany));
}

TEST(MainWindow, LevelComesFromTheUserRowAndAnUnknownLevelOpensNothing) {
    // "8" reads '1' for Orders and Customers; "11" counts as level 0, so neither shows.
    for (auto [stored, ordersShown] : {std::pair{"8", true}, std::pair{"11", false}}) {
        MainWindowFixture f;
        // Rows must be added before start(), which signs in as CLERK with the password PW and
        // reads the ACCESS column.
        f.addRow("tbUsers", {{"NAME", "CLERK"}, {"PASSWORD", "PW"}, {"ACCESS", stored}});
        f.start("CLERK", "PW");
        EXPECT_EQ(f.frm->pageShown(pgOrders), ordersShown) << stored;
        EXPECT_EQ(f.frm->pageShown(pgCustomers), ordersShown) << stored;
        // Users1 needs level 10, so it is disabled for both 8 and the clamped 0.
        EXPECT_FALSE(f.frm->menuItem("Users1")->isEnabled());
        // File > Sellers is never offered.
        EXPECT_FALSE(f.frm->menuItem("Vendors1")->isVisible());
    }
}

// A box that keeps the keys it receives.
class KeySpy : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;
    // Key codes in arrival order; Control and Shift presses are left out so it holds just the
    // clicked key.
    std::vector<int> keys;

  protected:
    // Dropping the modifier presses lets the tests compare keys with a one-element vector whatever
    // modifiers the click carried.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Control && event->key() != Qt::Key_Shift)
            keys.push_back(event->key());
        // Passes the key on so the box still edits as usual.
        QLineEdit::keyPressEvent(event);
    }
};

// Each case sets a level, shows a tab and clicks a key in a box on that tab; the handler must run
// and the box must still see the key.
TEST(MainWindow, KeysRunTheActiveTabsHandlerAndStillReachTheFocusedBox) {
    MainWindowFixture f;
    f.start();
    TfrmMain& w = *f.frm;
    std::vector<std::string> ran;
    // Every handler the key map can name is replaced with one that records its name, so the
    // expected list shows exactly what ran.
    for (const KeyBinding& binding : keyMap())
        w.Handlers.bind(binding.handler, [&ran, name = binding.handler] { ran.push_back(name); });
    // The window must be shown and active for setFocus and the key click to reach the box.
    w.show();
    QApplication::setActiveWindow(&w);

    struct Case {
        int page;
        int level;
        int key;
        Qt::KeyboardModifiers shift;
        const char* handler;  // "" : nothing runs
    } cases[] = {
        {pgOrders, 10, Qt::Key_S, Qt::ControlModifier, "btnOrdSaveClick"},
        {pgOrders, 10, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "btnOrdSaveClick"},
        {pgOrders, 10, Qt::Key_S, Qt::NoModifier, ""},
        {pgOrders, 10, Qt::Key_PageDown, Qt::NoModifier, "btnOrdNextClick"},
        {pgOrders, 10, Qt::Key_PageDown, Qt::ControlModifier, "btnOrdLastClick"},
        {pgOrders, 10, Qt::Key_F2, Qt::NoModifier, "btnEditRLIClick"},
        {pgOrders, 10, Qt::Key_Insert, Qt::ControlModifier, "btnOrdAddClick"},
        {pgReview, 10, Qt::Key_Escape, Qt::NoModifier, "btnRVCancelClick"},
        {pgReview, 10, Qt::Key_R, Qt::ControlModifier, "btnRVRerunClick"},
        {pgCustomers, 10, Qt::Key_F, Qt::ControlModifier, "btnCstFindClick"},
        {pgAgencies, 10, Qt::Key_PageUp, Qt::NoModifier, "btnAgPriorClick"},
        {pgInvoicing, 10, Qt::Key_PageUp, Qt::ControlModifier, "btnIvFirstClick"},
        {pgESheet, 10, Qt::Key_S, Qt::ControlModifier, "btnESSaveClick"},
        {pgCompany, 10, Qt::Key_S, Qt::ControlModifier, "btnSaveClick"},
        {pgAccounting, 10, Qt::Key_PageDown, Qt::ControlModifier, ""},
        {pgPrint, 10, Qt::Key_PageDown, Qt::ControlModifier, ""},
        // File > Review is disabled at level 1, but the tab shows and its keys act as its
        // buttons do.
        {pgReview, 1, Qt::Key_PageDown, Qt::NoModifier, "btnRvNextClick"},
        // A hidden tab takes no keys.
        {pgCompany, 8, Qt::Key_S, Qt::ControlModifier, ""},
        {pgOrders, 0, Qt::Key_PageDown, Qt::NoModifier, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.key) + " " + c.handler);
        w.AccessLevel = c.level;
        w.SetAccessLevels();
        w.showPage(c.page);
        // A fresh spy on the current tab each case; deleting it at the end keeps one spy alive at
        // a time, though the tab would otherwise own it.
        auto* box = new KeySpy(w.PageControl->widget(c.page));
        box->show();
        box->setFocus();
        ran.clear();
        QTest::keyClick(box, static_cast<Qt::Key>(c.key), c.shift);
        // Exactly one name, or none, also proves no other tab's handler fired for the same key.
        EXPECT_EQ(ran,
                  *c.handler ? std::vector<std::string>{c.handler} : std::vector<std::string>{});
        // The handler does not swallow the key: the box receives it once.
        EXPECT_EQ(box->keys, std::vector<int>{c.key});
        delete box;
    }
}

// A thrown error in a handler becomes one error box, whether it came by menu, key or button, and
// never escapes to the caller.
TEST(MainWindow, AnErrorEndsItsHandlerInAnErrorBoxAndLeavesNoEvent) {
    MainWindowFixture f;
    f.start();
    TfrmMain& w = *f.frm;
    w.Handlers.bind("About1Click", [] { throw std::runtime_error("scratch sheet held"); });
    bool caught = false;
    // Inner and Outer check nesting: Handlers.call from inside a handler rethrows to that handler
    // instead of showing a box.
    w.Handlers.bind("Inner", [] { throw std::runtime_error("inner failed"); });
    w.Handlers.bind("Outer", [&] {
        // A handler run by another passes its error to its caller.
        try {
            w.Handlers.call("Inner");
        } catch (const std::exception&) {
            caught = true;
        }
    });
    // A menu entry, a key and a button alike.
    f.dialogs.expectMessage(MessageKind::Error, "scratch sheet held");
    EXPECT_NO_THROW(w.menuItem("About1")->trigger());
    w.Handlers.bind("btnOrdSaveClick", [] { throw std::runtime_error("save failed"); });
    f.dialogs.expectMessage(MessageKind::Error, "save failed");
    // FormKeyDown is called directly here, with no focus or key event involved.
    EXPECT_NO_THROW(w.FormKeyDown(Qt::Key_S, Qt::ControlModifier));
    f.dialogs.expectMessage(MessageKind::Error, "save failed");
    EXPECT_NO_THROW(w.tsOrders->findChild<QPushButton*>("btnOrdSave")->click());
    w.Handlers.call("Outer");
    EXPECT_TRUE(caught);
    // Zero pending means all three boxes appeared, and that Inner's error, caught by Outer, showed
    // none.
    EXPECT_EQ(f.dialogs.pending(), 0);
}

// A handler that moves the focus away while a key is being handled must still run once, not again
// when the key event continues.
TEST(MainWindow, AShortcutThatOpensADialogRunsItsHandlerOnce) {
    MainWindowFixture f;
    f.start();
    TfrmMain& w = *f.frm;
    w.show();
    QApplication::setActiveWindow(&w);
    w.setFocus();
    std::vector<std::string> ran;
    for (const char* name : {"btnOrdFindClick", "btnOrdAddClick", "btnEditRLIClick"})
        w.Handlers.bind(name, [&ran, name] {
            // Clearing the focus stands for a modal dialog opening and closing during the handler.
            ran.push_back(name);
            // A modal dialog takes the focus away and gives it back after the key is done.
            if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        });
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_F, Qt::ControlModifier},
                                                              {Qt::Key_Insert, Qt::ControlModifier},
                                                              {Qt::Key_F2, Qt::NoModifier}};
    for (const auto& [key, shift] : keys) {
        auto* box = new KeySpy(w.tsOrders);
        box->show();
        box->setFocus();
        ran.clear();
        QTest::keyClick(box, key, shift);
        // One run per key click; a second delivery after the focus change would make it 2.
        EXPECT_EQ(ran.size(), 1u) << key;
        delete box;
    }
}

// Picking a tab runs that tab's refresh handlers in a set order, and leaving an edited order asks
// to save it first.
TEST(MainWindow, PickingATabRefreshesItAndAskWhenTheOrderWasEdited) {
    MainWindowFixture f;
    // The customer code holds both quote kinds so the accounting filter must quote them correctly.
    f.addRow("tbCustomers", {{"CUSCODE", "O'B\"1"}, {"CNAME", "O'Brien \"Tow\""}});
    f.addRow("tbInvoices", {{"INVNO", "7"}, {"CUSCODE", "O'B\"1"}});
    // Invoice 8 belongs to another customer; the filter must leave only invoice 7.
    f.addRow("tbInvoices", {{"INVNO", "8"}, {"CUSCODE", "OTHER"}});
    f.addRow("tbOrders", {{"ORDER", "1001"}});
    f.start();
    TfrmMain& w = *f.frm;
    std::vector<std::string> ran;
    for (const char* name : {"ReFreshScreen", "GetDMVReport", "FillCustomer", "FillAgency",
                             "FillCompany", "FillAccountingInvoices"})
        w.Handlers.bind(name, [&ran, name] { ran.push_back(name); });
    // A save that went through clears the edited mark.
    w.Handlers.bind("SaveRecord", [&] {
        ran.push_back("SaveRecord");
        w.OrderChanged = false;
    });

    // Changing the index fires the tab-change handling synchronously, so the names recorded during
    // setCurrentIndex are returned.
    auto pick = [&](int page) {
        ran.clear();
        w.PageControl->setCurrentIndex(page);
        return ran;
    };
    // Lamp 3 is set red first so the green after picking Review shows the refresh reset it.
    w.tsReview->lamps()[3]->setPixmap(w.tsReview->iRed);
    EXPECT_EQ(pick(pgReview), (std::vector<std::string>{"ReFreshScreen", "GetDMVReport"}));
    EXPECT_EQ(w.tsReview->lamps()[3]->pixmap().toImage(), w.tsReview->iGreen.toImage());
    // The Print tab's Label19 caption follows the tab picked: "Start at Page #:" after Print,
    // "Number of Forms:" after Company.
    EXPECT_EQ(pick(pgPrint), std::vector<std::string>{});
    EXPECT_EQ(w.Print->Label19->text(), "Start at Page #:");
    EXPECT_EQ(pick(pgCompany), std::vector<std::string>{"FillCompany"});
    EXPECT_EQ(w.Print->Label19->text(), "Number of Forms:");
    // The accounting customer starts at the first one; its code goes into the filter as a
    // literal whatever quotes it holds.
    EXPECT_EQ(pick(pgAccounting), std::vector<std::string>{"FillAccountingInvoices"});
    EXPECT_EQ(w.AccountCustomerIndex, 0);
    TXbDataSet& invoices = w.DataModule->tbCustomerInvoices;
    EXPECT_EQ(invoices.FieldByName("INVNO").AsInteger(), 7);
    invoices.Next();
    // Eof right after one Next shows invoice 7 was the only row through the filter.
    EXPECT_TRUE(invoices.Eof());

    // Back to the Orders tab: the order is read again.
    w.ShownOrderNo = 1001;
    EXPECT_EQ(pick(pgOrders), std::vector<std::string>{});
    EXPECT_EQ(w.CurrentOrder->Order, 1001);
    // Leaving it with edits asks first.
    w.OrderChanged = true;
    // Answering Yes makes SaveRecord run before the Customers refresh, and it clears the mark.
    f.dialogs.expectQuestion("Save Changes?", true);
    EXPECT_EQ(pick(pgCustomers), (std::vector<std::string>{"SaveRecord", "FillCustomer"}));
    EXPECT_FALSE(w.OrderChanged);
}

TEST(MainWindow, AboutBoxShowsTheRightsAndTheVersionApart) {
    MainWindowFixture f;
    f.start();
    // The callback receives the open dialog, checks it, and returns the value exec() would give.
    f.dialogs.expectDialog("frmAbout", [](QDialog& d) {
        auto& about = static_cast<TfrmAbout&>(d);
        EXPECT_EQ(about.Version->text(), "Ver 0.1.0");
        EXPECT_EQ(about.Copyright->text(), "Copyright Telvora, 2026");
        return int(QDialog::Accepted);
    });
    f.frm->menuItem("About1")->trigger();
    // Zero pending confirms the dialog was really opened by the menu entry.
    EXPECT_EQ(f.dialogs.pending(), 0);
}

// Printing to a PDF file says in the status bar which file took the job; "--print-to-pdf FILE"
// keeps every job of the run in that file.
TEST(MainWindow, AJobPrintedToAFileNamesTheFileInTheStatusBar) {
    MainWindowFixture f;
    // The PDF goes in the fixture's temporary folder.
    const std::string pdf = f.ws.tempFolder() + "/run.pdf";
    // Set before start(), which is where the window takes in its arguments.
    f.frm->ProgramArguments = {"--print-to-pdf", pdf};
    f.start();
    // Two separate jobs under one argument; each EndDoc must set the status text.
    for (const char* title : {"First", "Second"}) {
        TReportPrinter& printer = *f.frm->ReportPrinter;
        printer.SetTitle(title);
        printer.BeginDoc();
        printer.PrintXY(1, 1, title);
        printer.EndDoc();
        EXPECT_EQ(f.frm->msStatusBar1->ModePane->Caption().toStdString(), "Printed to " + pdf);
    }
    // The order shown again after a batch run, and the window activated again after a look
    // at the file, keep it named until the next print or note.
    f.frm->UpdateMoney();
    EXPECT_EQ(f.frm->msStatusBar1->ModePane->Caption().toStdString(), "Printed to " + pdf);
    f.frm->FormActivate();
    EXPECT_EQ(f.frm->msStatusBar1->ModePane->Caption().toStdString(), "Printed to " + pdf);
    // pdfinfo is run as an outside process to count the pages written.
    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(pdf)});
    // Waits up to 60000 ms; asserted so a missing or hung tool stops the test here.
    ASSERT_TRUE(info.waitForFinished(60000));
    // Two pages means the second job went into the same file after the first instead of replacing
    // it.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression("Pages:\\s+2\\n")));
}

TEST(MainWindow, BackupRestoreOpensTheBackupDialogOnTheWindowsDataFolder) {
    MainWindowFixture f;
    f.addRow("tbOrders", {{"ORDER", "1001"}, {"MAKE", "FORD"}});
    f.start();
    // The Orders tab shows the seeded row before the dialog opens.
    EXPECT_EQ(f.frm->tsOrders->textBox("edMake")->text(), "FORD");
    // A restore replaces the tables behind the window: the tab shown reads its rows again.
    f.dialogs.expectDialog("TfrmQorBackup", [&f](QDialog&) {
        TXbDataSet& orders = f.frm->DataModule->tbOrders;
        orders.First();
        orders.Edit();
        orders.FieldByName("MAKE").SetAsString("CHEVY");
        orders.Post();
        return int(QDialog::Rejected);
    });
    f.frm->menuItem("BackupRestore1")->trigger();
    EXPECT_EQ(f.dialogs.pending(), 0);
    // After the dialog the table is open again and the tab shows the changed value, read afresh
    // even on Rejected.
    EXPECT_TRUE(f.frm->DataModule->tbOrders.Active());
    EXPECT_EQ(f.frm->tsOrders->textBox("edMake")->text(), "CHEVY");
}

TEST(MainWindow, TheModemTerminalOpensOnTheDataFolderOfTheRun) {
    MainWindowFixture f;
    f.start();
    f.dialogs.expectDialog("TfrmQorTerm", [](QDialog& d) {
        // Its own datasets are open on the data folder's tables.
        EXPECT_TRUE(static_cast<TfrmQorTerm&>(d).tbCompany.Active());
        EXPECT_TRUE(static_cast<TfrmQorTerm&>(d).tbModem.Active());
        return int(QDialog::Rejected);
    });
    // Called by handler name rather than through a menu entry.
    f.frm->Handlers.call("OpenModemTerminal");
    EXPECT_EQ(f.dialogs.pending(), 0);
}

TEST(MainWindow, ExitClosesTheWindowAfterTheSaveQuestion) {
    MainWindowFixture f;
    f.start();
    f.frm->show();
    f.frm->OrderChanged = true;
    // Any call to SaveRecord fails the test, since the answer given is No.
    f.frm->Handlers.bind("SaveRecord", [] { ADD_FAILURE() << "saved after No"; });
    f.dialogs.expectQuestion("Save Changes?", false);
    f.frm->menuItem("Exit1")->trigger();
    // After No the close still goes ahead and the window hides.
    EXPECT_FALSE(f.frm->isVisible());
}

// During a run the tabs' keys do nothing; the close box asks whether to stop it, Yes is the
// run's Cancel, and the window closes once the run has said how it ended.
TEST(MainWindow, DuringARunKeysWaitAndTheCloseBoxStopsItFirst) {
    MainWindowFixture f;
    f.start();
    TfrmMain& w = *f.frm;
    w.show();
    QApplication::setActiveWindow(&w);
    std::vector<std::string> ran;
    for (const char* name : {"btnOrdFindClick", "btnOrdSaveClick", "btnOrdNextClick"})
        w.Handlers.bind(name, [&ran, name] { ran.push_back(name); });
    // The Cancel button stands for the run's own; clicks are counted to see whether the close box
    // presses it.
    auto* cancel = new QPushButton("Cancel", w.tsOrders);
    cancel->show();
    int cancels = 0;
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
    // Three Orders keys sent to the Cancel button, which holds the focus.
    const auto keys = [&] {
        for (const auto& [key, shift] :
             {std::pair{Qt::Key_F, Qt::ControlModifier}, std::pair{Qt::Key_S, Qt::ControlModifier},
              std::pair{Qt::Key_PageDown, Qt::NoModifier}})
            QTest::keyClick(cancel, key, shift);
    };
    {
        // While run is alive the keys must not reach any handler.
        const ui::LongRun run(cancel);
        keys();
        EXPECT_TRUE(ran.empty());
    }
    // Once the run is over the keys act again.
    cancel->setFocus();
    keys();
    // All three handlers run once the run has ended.
    EXPECT_EQ(ran.size(), 3u);
    {
        // Not const, since endWith is called on it.
        ui::LongRun run(cancel);
        f.dialogs.expectQuestion(
            "A run is under way. Stop it? The program closes once it has stopped.", true);
        w.close();
        // Yes presses the run's Cancel once, but the window stays open until the run reports.
        EXPECT_EQ(cancels, 1);
        EXPECT_TRUE(w.isVisible());
        // The box for the outcome is expected after this line, and must have appeared by the time
        // run leaves its scope.
        run.endWith(MessageKind::Information, "Stopped after 1 of 2 orders.");
        f.dialogs.expectMessage(MessageKind::Information, "Stopped after 1 of 2 orders.");
    }
    EXPECT_EQ(f.dialogs.pending(), 0);
    // The deferred close only takes effect once the event loop runs.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
}

TEST(MainWindow, LienRulesWorkOnTheCurrentOrderAndThePrintTabsMailDate) {
    MainWindowFixture f;
    f.start();
    TfrmMain& w = *f.frm;
    TOrder& o = *w.CurrentOrder;
    // Values set straight on CurrentOrder, which CalSaleDate and CalStorage read.
    o.Hold = "SV";
    o.CustSaleDay = 0;
    o.DateIn = dates::EncodeDate(2023, 1, 1);
    o.Sale = dates::EncodeDate(2023, 1, 31);
    o.Rate = Currency::fromInt(10);
    // Wednesday June 7, 2023: day 31 is Saturday July 8, moved to Monday July 10.
    w.Print->setMailDate(dates::EncodeDate(2023, 6, 7));
    w.CurrentCompany->FHoliday = false;
    // FHoliday is off here, so no holiday moves the date.
    EXPECT_EQ(w.CalSaleDate(true), 33);
    EXPECT_FALSE(w.GetHoliday("07/06/2026"));
    // The storage charge depends on the order's rate of 10 set above.
    EXPECT_DOUBLE_EQ(w.CalStorage(true), 310.0);
    // Monday July 10 is no holiday, but July 4, 2026 falls on a Saturday: Monday the 6th is.
    w.CurrentCompany->FHoliday = true;
    EXPECT_TRUE(w.GetHoliday("07/06/2026"));
    o.CustSaleDay = 3;  // Wednesday
    // Two days past the 33 of the plain rule: from that Monday on to the next Wednesday, the
    // customer's sale day.
    EXPECT_EQ(w.CalSaleDate(true), 35);
}

}  // namespace

// At the 1024-wide screen every tab's controls are whole: a button at least as wide as its
// caption, a label as its text, and no control over another.
TEST(MainWindowLooks, EveryTabFitsA1024WideScreen) {
    // Each visible control on each tab must fit its text and overlap no other control at a
    // 1024-wide window.
    MainWindowFixture f;
    f.start();
    TfrmMain& w = *f.frm;
    // Level 10 shows every tab, so all of them are checked.
    w.AccessLevel = 10;
    w.SetAccessLevels();
    // Brings out the Invoicing tab's entry controls so they are laid out and checked too.
    w.tsInvoice->showEntryControls();
    w.show();
    // Waits for the window to be exposed so sizes and positions are real before measuring.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.resize(1024, 740);  // the test screen is smaller than the users' ones
    // Classes counted as controls; anything else, such as a container, is only a parent.
    const auto isControl = [](const QObject* o) {
        return o->inherits("QAbstractButton") || o->inherits("QLineEdit") ||
               o->inherits("QComboBox") || o->inherits("QAbstractSpinBox") ||
               o->inherits("QLabel") || o->inherits("QAbstractItemView") ||
               o->inherits("QPlainTextEdit");
    };
    for (int page = 0; page < w.PageControl->count(); ++page) {
        w.showPage(page);
        QWidget* tab = w.PageControl->widget(page);
        // Lets layouts settle after the tab changes before sizes are read.
        QApplication::processEvents();
        std::vector<QWidget*> controls;
        for (QWidget* c : tab->findChildren<QWidget*>()) {
            if (!c->isVisible() || !isControl(c)) continue;
            bool part = false;  // a control's own pieces (a grid's header, a combo's box)
            // Walks up to the tab; any control ancestor marks this widget as a piece of that
            // control, and it is not checked on its own.
            for (QObject* up = c->parent(); up && up != tab; up = up->parent())
                part = part || isControl(up);
            if (!part) controls.push_back(c);
        }
        for (size_t i = 0; i < controls.size(); ++i) {
            QWidget* c = controls[i];
            const std::string what =
                tab->objectName().toStdString() + " " + c->objectName().toStdString();
            if (auto* button = qobject_cast<QPushButton*>(c)) {
                // The '&' mnemonic marker is not drawn, so it does not count toward the caption's
                // width.
                const QString caption = button->text().remove('&');
                // 8 pixels beyond the caption's advance are needed for the button's frame.
                EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(caption) + 8)
                    << what << " \"" << caption.toStdString() << "\"";
            }
            // Wrapping labels are skipped, since their one-line size hint can be wider than the
            // width they wrap to.
            if (auto* label = qobject_cast<QLabel*>(c); label && !label->wordWrap()) {
                EXPECT_GE(label->width(), label->minimumSizeHint().width())
                    << what << " \"" << label->text().toStdString() << "\"";
            }
            // Positions are mapped to tab coordinates so controls in different containers can be
            // compared.
            const QRect place(c->mapTo(tab, QPoint(0, 0)), c->size());
            // Starting at i + 1 compares each pair once.
            for (size_t j = i + 1; j < controls.size(); ++j) {
                QWidget* other = controls[j];
                // A control nested in another always overlaps it, so nesting pairs are skipped.
                if (other->isAncestorOf(c) || c->isAncestorOf(other)) continue;
                const QRect there(other->mapTo(tab, QPoint(0, 0)), other->size());
                EXPECT_FALSE(place.intersects(there))
                    << what << " and " << other->objectName().toStdString() << " overlap";
            }
        }
    }
}

}  // namespace main_window_test
