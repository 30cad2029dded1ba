// The start-up, activation and shut-down of the main window.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include "app/accounting/accounting_tab.h"
#include "app/agencies/agency_screen.h"
#include "app/company/company_screen.h"
#include "app/customers/customer_screen.h"
#include "app/esheet/esheet_tab.h"
#include "app/invoicing/invoicing_tab.h"
#include "app/main/access_levels.h"
#include "app/main/frm_main.h"
#include "app/main/login.h"
#include "app/main/name_lists.h"
#include "app/main/pages.h"
#include "app/main/user_settings.h"
#include "app/main/version_line.h"
#include "app/ms_page_control.h"
#include "app/ms_status_bar.h"
#include "app/orders/orders_tab.h"
#include "app/print/print_tab.h"
#include "app/review/review_tab.h"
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
#include "data/startup_check.h"
#include "documents/form_images.h"
#include "platform/ini/ini_file.h"
#include "platform/paths/settings_location.h"
#include "platform/print/report_printer.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

namespace {

// Shown once per start, in a warning box, after a successful login has set the access levels.
constexpr const char* kConfidentialityNotice =
    "This system contains confidential information.\r\nAccess is subject Sections 1808 and 1810 "
    "of the\r\nVehicle Code.\r\n\r\nA completed Individual Information Access\r\nand Security for "
    "must be completed prior to\r\nany access of this system.\r\n\r\nImproper use of any "
    "information contained on\r\nthis system could result in criminal prosecution.";

}  // namespace

// The record objects are built before anything else, since later steps and other methods
// dereference them. Each failure path closes the databases, queues termination and returns, so
// nothing after it runs.
void TfrmMain::FormCreate() {
    LoginOk = false;
    StartupFailed = false;
    PrintState = TPrintState{};

    CurrentCustomer = std::make_unique<TCustomer>();
    AccountCustomer = std::make_unique<TCustomer>();
    CurrentCompany = std::make_unique<TCompany>();
    CurrentAgency = std::make_unique<TAgency>();
    CurrentRli = std::make_unique<TRli>();
    CurrentNewspaper = std::make_unique<TNewspaper>();
    CurrentOrder = std::make_unique<TOrder>();
    CurrentKsr = std::make_unique<TKsr>();
    CurrentInvoice = std::make_unique<TInvoice>();
    CurrentDetail = std::make_unique<TDetail>();
    CurrentSeller = std::make_unique<TSeller>();
    CurrentMailLog = std::make_unique<TMailLog>();
    ShownInvoice = std::make_unique<TInvoice>();

    TempPath = TMyDataModule::GetTempFolder();
    KsrRecords.clear();
    FormNumbers.clear();
    FormLandscapeFlags.clear();

    VersionLine = kVersionLine;
    msStatusBar1->StatusPanel->setCaption(ui::fromAnsi(VersionLine));

    // The window owns the printer, and ReportPrinter points into it; every file the printer writes
    // is named in the status pane.
    ownPrinter_ = std::make_unique<TReportPrinter>(TReportPrinter::backendFor(ProgramArguments));
    ReportPrinter = ownPrinter_.get();
    ownPrinter_->SetFileWrittenHandler([this](const std::string& file) { showPrintedFile(file); });

    settingsFile_ = paths::settingsFile();
    // The VIN reader and the data module read the same settings file.
    VIN1->readSettings(TIniFile(settingsFile_));
    ownDataModule_ =
        std::make_unique<TMyDataModule>(settingsFile_, TMyDataModule::OpenReport::Collect);
    DataModule = ownDataModule_.get();
    TMyDataModule& data = dm();
    // The program works in the data folder it opened, or in none.
    data.onFolderMoved = [this] { requestTermination(); };
    // A start-up problem is shown and StartupFailed is set. Termination is queued rather than
    // immediate, so this method returns normally.
    if (const std::string problem = StartupProblem(data); !problem.empty()) {
        ui::error(ui::fromAnsi(problem));
        data.CloseDatabases();
        StartupFailed = true;
        requestTermination();
        return;
    }

    if (!data.tbControl.Active()) data.tbControl.Open();
    data.tbControl.First();
    if (data.tbOrders.Active()) data.tbOrders.First();

    CurrentCompany->Load();
    // IsTower is copied once here; SetAccessLevels uses it to hide the invoicing tabs.
    IsTower = CurrentCompany->Pause;

    AcquisitionCustomers.clear();
    // The names, codes and phones come back parallel: one customer per index across all three.
    const CustomerLists customers = readCustomerLists(data.tbCustomers, *CurrentCustomer);
    CustomerNames = customers.names;
    CustomerCodes = customers.codes;
    CustomerPhones = customers.phones;

    AgencyNames = readAgencyNames(data.tbAgencies, *CurrentAgency);

    // FormActivate checks LoginOk too, so a failed login also ends the program if the window is
    // activated before the quit runs.
    const LoginResult login = runLogin(data.tbUsers, readSupervisorLogin(settingsFile_));
    LoginOk = login.ok;
    if (!LoginOk) {
        data.CloseDatabases();
        requestTermination();
        return;
    }
    UserName = login.userName;
    AccessLevel = effectiveAccessLevel(login.accessLevel);
    Print->startDay(dates::Now());
    dayTimer_.start();

    SetAccessLevels();
    ui::warning(kConfidentialityNotice);
    tsOrders->showIndex(data.tbOrders.IndexName());
    tsOrders->limitToColumns(data.tbSingleOrder);
    tsReview->limitToColumns(data.tbSingleOrder);
    limitCustomerBoxes(*tsCustomers, data.tbCustomers);
    limitAgencyBoxes(*tsAgencies, data.tbAgencies);
    limitCompanyBoxes(*Company, data.tbCompany, data.tbDefaults);

    // The DMV forms are written as files in TempPath. Numbers, landscape flags and files come back
    // in the same order, and MyDMVForms keeps that order.
    const FormImageFiles images = writeFormImages(data.tbDMVForms, TempPath);
    FormNumbers = images.numbers;
    FormLandscapeFlags = images.landscapeFlags;
    MyDMVForms.clear();
    for (const std::string& file : images.files)
        MyDMVForms.emplace_back(QString::fromStdString(file));

    // The last order comes from a pending unsaved value or the settings file. showOrderUnderCursor
    // shows whatever row tbOrders sits on after the Locate.
    ShownOrderNo = GetEnvironment();
    setActivePage(pgOrders);
    GetRLIDetail();
    GetCustomer();
    if (data.tbOrders.Active()) {
        data.tbOrders.Locate("ORDER", Variant(ShownOrderNo), 0);
        showOrderUnderCursor();
    }

    // Both lists start from the start-up customer names; the Accounting tab's codes are copied so
    // they stay parallel to that list.
    fillCustomerList(tsESheet->cbCustName);
    fillCustomerList(tbAccount->cbStateCustomers);
    tbAccount->CustomerCodes = CustomerCodes;
    menuItem("Vendors1")->setVisible(false);
    CurrentCompany->Load();
    for (QWidget* control : tsInvoice->entryControls()) control->hide();
}

// The quit is queued, so it runs once control returns to the event loop and the current method can
// finish its own return path.
void TfrmMain::requestTermination() {
    terminationRequested_ = true;
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// Runs on each activation, so it refreshes the program's day and the data folder shown every time
// the window comes forward.
void TfrmMain::FormActivate() {
    if (!LoginOk) {
        requestTermination();
        return;
    }
    // A day typed or chosen stays; only the program's own day follows the calendar.
    Print->followToday(dates::Now());
    // Short dates are set to month/day/year on every activation.
    dates::SetShortDateFormat("mm/dd/yyyy");
    TMyDataModule& data = dm();
    try {
        if (!data.tbControl.Active()) data.tbControl.Open();
        data.tbControl.First();
    } catch (const std::exception& e) {
        ui::error(ui::fromAnsi(e.what()));
    }
    // Re-read on each activation, so the folder shown is always the data module's current one.
    DataFolderText = data.DataFolder();
    // A file printed to stays named until the next action that says something there.
    showDataFolder();
}

// changingPage_ marks the tab hiding as a programmatic switch. Tab rules match tabs by object
// name, and the other rules enable or disable menu entries. shownPage_ is then synced to wherever
// the hiding left the control.
void TfrmMain::SetAccessLevels() {
    // Hiding the active tab moves to another one; that is no pick of the user's.
    changingPage_ = true;
    for (const AccessRule& rule : accessRules()) {
        const bool allowed = accessAllows(rule, AccessLevel);
        if (rule.isTab) {
            for (int page = 0; page < kPageCount; ++page)
                if (pageDefs()[page].objectName == rule.objectName)
                    PageControl->setTabVisible(page, allowed);
        } else {
            menuItem(rule.objectName)->setEnabled(allowed);
        }
    }
    // A tow company has no invoicing, whatever the level.
    if (IsTower) {
        // These two tabs are hidden after the rules, so no access level can show them for a tow
        // company.
        PageControl->setTabVisible(pgInvoicing, false);
        PageControl->setTabVisible(pgAccounting, false);
    }
    changingPage_ = false;
    shownPage_ = PageControl->currentIndex();
    bool anyShown = false;
    for (int page = 0; page < kPageCount; ++page) anyShown = anyShown || pageShown(page);
    // If no tab is left visible, the central stacked widget shows the empty page instead of the
    // tabs.
    auto* pages = static_cast<QStackedWidget*>(centralWidget());
    pages->setCurrentWidget(anyShown ? static_cast<QWidget*>(PageControl) : emptyPage_);
}

// A pending order not yet written wins over the value stored in the settings file.
int TfrmMain::GetEnvironment() {
    return unsavedOrder_ ? *unsavedOrder_ : readLastOrder(settingsFile_, UserName);
}

// Only records the order and restarts the timer. Several calls within the timer's interval end in
// one write by flushEnvironment.
void TfrmMain::SaveEnvironment(int orderNo) {
    unsavedOrder_ = orderNo;
    environmentTimer_.start();
}

// The pending value is cleared before writing, so a failed write is reported once and not retried.
void TfrmMain::flushEnvironment() {
    environmentTimer_.stop();
    if (!unsavedOrder_) return;
    const int orderNo = *unsavedOrder_;
    unsavedOrder_.reset();
    try {
        writeLastOrder(settingsFile_, UserName, orderNo);
    } catch (const std::exception& e) {
        ui::error(ui::fromAnsi(e.what()));
    }
}
