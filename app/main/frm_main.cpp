#include "app/main/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QStackedWidget>
#include <algorithm>

#include "app/accounting/accounting_handlers.h"
#include "app/accounting/accounting_tab.h"
#include "app/agencies/agencies_handlers.h"
#include "app/agencies/agencies_tab.h"
#include "app/backup/backup_restore.h"
#include "app/company/company_handlers.h"
#include "app/company/company_tab.h"
#include "app/customers/customers_handlers.h"
#include "app/customers/customers_tab.h"
#include "app/dmv/dmv_report_handlers.h"
#include "app/dmv/status_bar_display.h"
#include "app/dmv/transmit_handlers.h"
#include "app/esheet/esheet_handlers.h"
#include "app/esheet/esheet_tab.h"
#include "app/invoicing/billing_handlers.h"
#include "app/invoicing/invoicing_handlers.h"
#include "app/invoicing/invoicing_tab.h"
#include "app/mail_log/mail_log_handlers.h"
#include "app/main/frm_about.h"
#include "app/main/menu_tree.h"
#include "app/main/pages.h"
#include "app/main/version_line.h"
#include "app/master_lists/master_lists_handlers.h"
#include "app/ms_page_control.h"
#include "app/ms_status_bar.h"
#include "app/orders/new_order_handlers.h"
#include "app/orders/orders_handlers.h"
#include "app/orders/orders_tab.h"
#include "app/print/batch_handlers.h"
#include "app/print/print_handlers.h"
#include "app/print/print_tab.h"
#include "app/print/report_handlers.h"
#include "app/reports/reports_handlers.h"
#include "app/reprints/reprint_handlers.h"
#include "app/review/review_handlers.h"
#include "app/review/review_tab.h"
#include "app/terminal/modem_terminal.h"
#include "app/vin.h"
#include "data/agency.h"
#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/invoices.h"
#include "data/ksr.h"
#include "data/mail_log.h"
#include "data/newspaper.h"
#include "data/order.h"
#include "data/rli.h"
#include "data/seller.h"
#include "dmv/merge_dmv_data.h"
#include "platform/print/report_printer.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/fit_on_screen.h"
#include "platform/ui/long_run.h"
#include "platform/ui/plain_text_box.h"
#include "platform/ui/program_name.h"
#include "platform/ui/user_dialogs.h"
#include "platform/ui/whole_text.h"

namespace {

// How long browsing must pause before the last order is written to the settings file.
constexpr int kEnvironmentDelayMs = 500;

}  // namespace

TfrmMain::TfrmMain(QWidget* owner) : QMainWindow(owner) {
    setObjectName("frmMain");
    setWindowTitle(ui::titleWithProgramName("Voskard Agent"));
    resize(1272, 740);
    setMinimumSize(720, 466);
    setMaximumSize(1280, 747);

    buildMenu();
    buildPages();
    // A box filled by the program shows the start of its text, not the end where the caret is
    // put; a box the user works in (focused, or holding typed text) is left alone.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        connect(box, &QLineEdit::cursorPositionChanged, box, [box] {
            if (!box->hasFocus() && !box->isModified() && box->cursorPosition() != 0)
                box->setCursorPosition(0);
        });
    msStatusBar1 = new TmsStatusBar(this);
    msStatusBar1->setObjectName("msStatusBar1");
    setStatusBar(msStatusBar1);
    VIN1 = new TVIN(this);
    bindHandlers();
    // The progress pane shows work under way; it is empty again once the work has ended.
    Handlers.setAfterEach([this] {
        msStatusBar1->setProgressBar_PartsComplete(0);
        msStatusBar1->setProgressBar_Percent(0);
        tellMissingForms();
    });
    // A run tells them among its own boxes, before its last word.
    ui::LongRun::setEndNotes([this] { tellMissingForms(); });
    environmentTimer_.setSingleShot(true);
    environmentTimer_.setInterval(kEnvironmentDelayMs);
    connect(&environmentTimer_, &QTimer::timeout, this, &TfrmMain::flushEnvironment);
    dayTimer_.setInterval(60 * 1000);
    connect(&dayTimer_, &QTimer::timeout, this, [this] { Print->followToday(dates::Now()); });

    // The window sees every key before the focused control does.
    qApp->installEventFilter(this);
}

TfrmMain::~TfrmMain() {
    qApp->removeEventFilter(this);
    ui::LongRun::setEndNotes({});
    flushEnvironment();
    // The grids let go of their dataset before the data module closes it.
    tsOrders->showParties(nullptr);
    tsReview->showParties(nullptr);
}

void TfrmMain::buildMenu() {
    msMainMenu1 = new QMenuBar(this);
    msMainMenu1->setObjectName("msMainMenu1");
    setMenuBar(msMainMenu1);

    std::map<std::string, QMenu*> menus;
    const auto& entries = menuTree();
    for (const MenuEntry& e : entries) {
        const bool hasEntries =
            std::any_of(entries.begin(), entries.end(),
                        [&](const MenuEntry& child) { return child.parent == e.objectName; });
        QAction* action;
        if (hasEntries) {
            QMenu* menu = e.parent.empty()
                              ? msMainMenu1->addMenu(QString::fromStdString(e.caption))
                              : menus.at(e.parent)->addMenu(QString::fromStdString(e.caption));
            menu->setObjectName(QString::fromStdString(e.objectName));
            menus[e.objectName] = menu;
            action = menu->menuAction();
        } else {
            action = menus.at(e.parent)->addAction(QString::fromStdString(e.caption));
        }
        action->setObjectName(QString::fromStdString(e.objectName));
        if (!e.handler.empty())
            connect(action, &QAction::triggered, this, [this, h = e.handler] {
                Handlers.call(h);
                keepCurrentOrder();
                // A run may have changed the ledger rows or invoice lines a grid lists.
                if (shownPage_ == pgAccounting) Handlers.call("FillAccountingInvoices");
                if (shownPage_ == pgInvoicing) Handlers.call("ShowInvoiceAgain");
            });
        menuItems_[e.objectName] = action;
    }
}

void TfrmMain::buildPages() {
    PageControl = new TmsPageControl(this);
    PageControl->setObjectName("PageControl");
    PageControl->setDocumentMode(true);
    tsOrders = new TOrdersTab(PageControl);
    tsReview = new TReviewTab(PageControl);
    tsCustomers = new TCustomersTab(PageControl);
    tsAgencies = new TAgenciesTab(PageControl);
    tsInvoice = new TInvoicingTab(PageControl);
    tbAccount = new TAccountingTab(PageControl);
    tsESheet = new TESheetTab(PageControl);
    Print = new TPrintTab(PageControl);
    Company = new TCompanyTab(PageControl);
    QWidget* const order[] = {tsOrders,  tsReview, tsCustomers, tsAgencies, tsInvoice,
                              tbAccount, tsESheet, Print,       Company};
    for (int i = 0; i < kPageCount; ++i) {
        QWidget* page = order[i];
        page->setObjectName(QString::fromStdString(pageDefs()[i].objectName));
        PageControl->addTab(page, QString::fromStdString(pageDefs()[i].caption));
        // A box narrower than its longest value shows the value's start and the whole as a tip.
        ui::showStartAndWholeIn(page);
        ui::dropControlCharactersIn(page);
    }
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        if (!changingPage_) PageControlChange();
    });
    connect(Print, &TPrintTab::shown, this, [this] { Handlers.call("PrintShow"); });

    // With every tab hidden the window shows an empty page.
    auto* central = new QStackedWidget(this);
    emptyPage_ = new QWidget(central);
    central->addWidget(PageControl);
    central->addWidget(emptyPage_);
    setCentralWidget(central);
}

void TfrmMain::showTablesAfresh() {
    // The parties' key range is read afresh, not kept.
    try {
        dm().tbSingleRLIs.ApplyKeyRange("", "");
        refreshPage(shownPage_);
    } catch (const std::exception& e) {
        ui::error(ui::fromAnsi(e.what()));
    }
}

void TfrmMain::bindHandlers() {
    bindOrdersHandlers(*this);
    bindNewOrderHandlers(*this);
    bindESheetHandlers(*this);
    Handlers.bind("Exit1Click", [this] { Exit1Click(); });
    Handlers.bind("About1Click", [this] { About1Click(); });
    Handlers.bind("BackupRestore1Click", [this] {
        runBackupRestore(this, dm());
        // A restore replaced every table: the tab shown reads its rows again.
        showTablesAfresh();
    });
    Handlers.bind("MergeDMVData1Click", [this] {
        {
            StatusBarDisplay display(*msStatusBar1);
            MergeDMVData1Click(this, dm(), settingsFile_, dmvx::systemClock(), &display);
        }
        // The merge wrote the parties and DMV record of the order on screen behind its tab,
        // through datasets of its own; an edited order stays as typed (its save keeps what the
        // merge stored) and only its parties are read again.
        if (OrderChanged && shownPage_ == pgOrders) {
            try {
                dm().tbSingleRLIs.ApplyKeyRange("", "");
                GetRLIDetail();
            } catch (const std::exception& e) {
                ui::error(ui::fromAnsi(e.what()));
            }
        } else {
            showTablesAfresh();
        }
    });
    bindTransmitHandlers(*this);
    bindMailLogHandlers(*this);
    bindPrintHandlers(*this);
    bindBatchHandlers(*this);
    bindReportHandlers(*this);
    bindReprintHandlers(*this);
    bindModemTerminal(*this);
    bindReviewHandlers(*this);
    bindDmvReportHandlers(*this);
    bindPartyHandlers(*this);
    // Reindexing is left to the table tool.
    Handlers.bind("ReindexDatabases1Click", [] {});
    bindCustomersHandlers(*this);
    bindAgenciesHandlers(*this);
    bindCompanyHandlers(*this);
    bindMasterListsHandlers(*this);
    bindBillingHandlers(*this);
    bindInvoicingHandlers(*this);
    bindReportsHandlers(*this);
    bindAccountingHandlers(*this);
}

QAction* TfrmMain::menuItem(const std::string& objectName) const {
    auto it = menuItems_.find(objectName);
    return it == menuItems_.end() ? nullptr : it->second;
}

bool TfrmMain::pageShown(int page) const { return PageControl->isTabVisible(page); }

int TfrmMain::activePage() const { return PageControl->currentIndex(); }

bool TfrmMain::settleLeavingEdits() {
    if (shownPage_ == pgInvoicing) {
        tsInvoice->commitTyping();
        if (!tsInvoice->UnsavedTyping) return true;
        Handlers.call("SettleInvoiceLineEdits");
        return !tsInvoice->UnsavedTyping;
    }
    return settleOrderEdits();
}

bool TfrmMain::showPage(int page) {
    if (page == shownPage_) return true;
    if (!settleLeavingEdits()) return false;
    setActivePage(page);
    // Runs of other tabs move the orders table and the current order: the order shown before
    // comes back with its tab.
    if (page == pgOrders) refreshPage(pgOrders);
    return true;
}

void TfrmMain::setActivePage(int page) {
    changingPage_ = true;
    PageControl->setCurrentIndex(page);
    changingPage_ = false;
    shownPage_ = PageControl->currentIndex();
}

void TfrmMain::About1Click() {
    TfrmAbout about(this);
    about.Version->setText(ui::fromAnsi(Right(VersionLine, kVersionLength)));
    about.Copyright->setText(ui::fromAnsi(Left(VersionLine, kRightsLength)));
    ui::runDialog(about);
}

void TfrmMain::Exit1Click() { close(); }

void TfrmMain::closeEvent(QCloseEvent* event) {
    // A run under way is asked to stop first; the window closes once it has.
    if (ui::LongRun::running()) {
        event->ignore();
        ui::LongRun::closeWhenStopped(this);
        return;
    }
    // The close box, Exit and the window manager alike: unsaved edits are asked about first.
    if (LoginOk && !settleOrderEdits()) {
        event->ignore();
        return;
    }
    // The other tabs' typing likewise, each asked about on its own tab; Cancel or a failed
    // save keeps the window, that tab and the typing.
    if (LoginOk && !settleTabsTyping()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (!event->isAccepted()) return;
    flushEnvironment();
    qApp->quit();
}

bool TfrmMain::settleTabsTyping() {
    const struct {
        int page;
        const bool& typed;
        const char* settle;
    } tabs[] = {
        {pgReview, tsReview->UnsavedTyping, "SettleReviewEdits"},
        {pgCustomers, tsCustomers->UnsavedTyping, "SettleCustomerEdits"},
        {pgAgencies, tsAgencies->UnsavedTyping, "SettleAgencyEdits"},
        {pgInvoicing, tsInvoice->UnsavedTyping, "SettleInvoiceLineEdits"},
        {pgCompany, Company->UnsavedTyping, "SettleCompanyEdits"},
    };
    tsInvoice->commitTyping();
    for (const auto& t : tabs) {
        if (!t.typed) continue;
        // The question is asked over the tab whose typing it is about.
        if (!showPage(t.page)) return false;
        Handlers.call(t.settle);
        if (t.typed) return false;
    }
    return true;
}

void TfrmMain::fitStatusPane(QWidget* pane, const QString& text) {
    const int wanted = pane->fontMetrics().horizontalAdvance(text) + 16;
    if (pane->width() >= wanted) return;
    pane->resize(wanted, pane->height());
    QResizeEvent relayout(msStatusBar1->size(), msStatusBar1->size());
    QCoreApplication::sendEvent(msStatusBar1, &relayout);
}

// The first showing activates the window too, also where no window manager says so.
void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    // A screen smaller than the window's size gets a window that fits on it with its frame.
    ui::fitOnScreen(*this);
    // The bar sets its panes' widths when it is first shown; the clock's text must fit the
    // screen's font.
    fitStatusPane(msStatusBar1->ClockStatus, "00/00/0000 00:00:00");
    FormActivate();
}

bool TfrmMain::event(QEvent* event) {
    const bool result = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return result;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // A key reaches the focused control first and then its parents; the map acts once, on the
    // first delivery, and lets the key go on.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // A dialog the handler opened moves the focus, so the focus cannot tell the key's later
        // stops from its first one; the key's own record can.
        const bool passingOn = key == keyActedOn_.event && key->timestamp() == keyActedOn_.time &&
                               keyActedOn_.widget && keyActedOn_.widget != widget &&
                               widget->isAncestorOf(keyActedOn_.widget);
        QWidget* focus = QApplication::focusWidget();
        // During a run only its Cancel takes input: the tabs' keys wait for its end.
        if (!passingOn && !ui::LongRun::running() && widget->window() == this &&
            (widget == focus || (!focus && widget == this))) {
            keyActedOn_ = {key, key->timestamp(), widget};
            FormKeyDown(key->key(), key->modifiers());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
