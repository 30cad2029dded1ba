#pragma once

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/main/handler_table.h"
#include "data/print_helpers.h"
#include "data/text_helpers.h"
#include "documents/print_state.h"

class QAction;
class QComboBox;
class QMenuBar;
class TAccountingTab;
class TAgenciesTab;
class TAgency;
class TCompany;
class TCompanyTab;
class TCustomer;
class TCustomersTab;
class TDetail;
class TESheetTab;
class TInvoice;
class TInvoicingTab;
class TKsr;
class TMailLog;
class TMyDataModule;
class TNewspaper;
class TOrder;
class TOrdersTab;
class TPrintTab;
class TReportPrinter;
class TReviewTab;
class TRli;
class TPrintFrame;
class TSeller;
struct DocumentContext;
class TmsPageControl;
class TmsStatusBar;
struct LienOrderValues;
struct LienSettings;

// The program's one main window: the tabs, the main menu, the status bar and the shortcut keys,
// and the state every subsystem shares (the user, the access level, the current records, the
// name lists and the form images). The window is made empty; FormCreate runs the start-up.
// Handlers are reached by name through Handlers, so the subsystems bind their own work there.
class TVIN;

class TfrmMain : public QMainWindow {
    Q_OBJECT

  public:
    explicit TfrmMain(QWidget* owner = nullptr);
    ~TfrmMain() override;

    // Start-up: the record objects, the data module with its tables, the company settings and
    // name lists, the login, the access level, the confidentiality notice, the form images and
    // the order the user last worked on. A failed login closes the tables and asks the
    // application to quit; the window is then never shown.
    void FormCreate();
    // Each time the window becomes active: quits when nobody logged in, else puts today into
    // the Print tab's mail date, the date format and the data folder into the status bar.
    void FormActivate();
    // File > Exit: pending order edits first, then the window closes.
    void Exit1Click();
    // Help > About.
    void About1Click();

    // The last order of the logged-in user in the settings file, and storing it. Browsing
    // stores an order at every move; the file is written once the moves pause for a moment,
    // and at the latest when the window goes.
    int GetEnvironment();
    void SaveEnvironment(int orderNo);
    void flushEnvironment();

    // Enables the menu entries and shows the tabs of AccessLevel.
    void SetAccessLevels();
    // The refresh of the tab the user picked.
    void PageControlChange();
    // The shortcut keys of the active tab; the key goes on to the focused control.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);

    // The Orders tab: shows CurrentOrder (boxes, customer block, parties) and remembers it as
    // the user's last order.
    void UpdateMoney();
    void GetCustomer();
    void GetRLIDetail();
    // Asks "Save Changes?" when the order on screen was edited, then shows it again as stored.
    // False when the answer was Yes and the save failed: the edits are still on screen.
    bool SaveChanges();
    // Loads the order under tbOrders' cursor and shows it.
    void showOrderUnderCursor();
    // After a run that moved them: the current order and tbOrders' cursor back on the order
    // on screen, the boxes left as they are.
    void keepCurrentOrder();

    // The rest of the Orders tab (app/orders/, frm_main_orders.cpp; its handlers are bound by
    // bindOrdersHandlers).
    void ClearOrders();
    void HasChanged();
    // Writes the boxes into CurrentOrder and stores it. False, with the edits kept on screen
    // and still marked unsaved, when a box holds no date or number or the store failed.
    bool SaveRecord();
    // Stores CurrentOrder into the row of that order number; nothing when no row has it.
    void UpdateLienRecord(const std::string& orderNoText);
    int GetCustomerCounts(const std::string& customerCode);
    int CountKSRS(int orderNo);
    int CountInvoices(int orderNo);

    // New orders, the find dialog and the quick-entry sheet (app/orders/new_order*,
    // app/orders/find_order*, app/esheet/).
    // Draws the next order number from CONTROL.DBF under its record lock.
    int GetNextOrderNumber();
    // Starts a new page of the quick-entry sheet: fifteen empty rows numbered 1 to 15.
    void NewEsheets();

    // The lien date and fee rules over CurrentOrder, its customer, the company settings and the
    // Print tab's mail date.
    bool GetHoliday(const std::string& dateText);
    int CalSaleDate(bool useMailDate);
    double CalStorage(bool toSale);

    // Text helpers.
    bool IsBlank(const std::string& text) const { return ::IsBlank(text); }
    std::string Left(const std::string& text, int count) const { return ::Left(text, count); }
    std::string Right(const std::string& text, int count) const { return ::Right(text, count); }
    std::string InVal(TDateTime value) const { return ::InVal(value); }

    // Printing helpers, on ReportPrinter.
    bool PrintTextAt(int rotation, const std::string& text, double x, double y,
                     const PrintFont& font);
    bool PrintTextCenteredAt(int rotation, const std::string& text, double x, double y,
                             double centre, const PrintFont& font);
    void PrintTextCentered(const std::string& text, const PrintFont& font, double centre);
    bool DrawLine(int penWidth, double x1, double y1, double x2, double y2);
    // Turned onto a landscape page when the job turned the printer from landscape and the form
    // row under tbDMVForms' cursor is not itself landscape.
    bool DrawBox(int penWidth, double x1, double y1, double x2, double y2);

    // The menu entry of that object name; nullptr when there is none.
    QAction* menuItem(const std::string& objectName) const;
    // Whether a page's tab is shown.
    bool pageShown(int page) const;
    // The one way for code to change the tab: leaving the Orders tab settles its edits first
    // (settleOrderEdits), then `page` becomes the active one without the refresh of a user's
    // pick. False, on the same tab, when a save the user asked for failed.
    bool showPage(int page);
    // Leaving the order on the Orders tab: "Save Changes?" when it was edited, and a new order
    // not saved is dropped for the order shown before it. False when the save failed: the
    // edits stay on screen. Nothing when another tab is active.
    bool settleOrderEdits();
    // The settings file the start-up read.
    const std::string& SettingsFile() const { return settingsFile_; }
    // The data module the window works on.
    TMyDataModule& dm() const;
    // Whether FormCreate or FormActivate asked the application to quit.
    bool terminationRequested() const { return terminationRequested_; }

    HandlerTable Handlers;
    // Shows an invoice on the Invoicing tab: the invoice number as text and the customer code.
    std::function<void(const std::string&, const std::string&)> FillInvoiceDetail =
        [](const std::string&, const std::string&) {};
    // The party editor on an RPI.DBF record number; AddingParty makes it start a new party.
    // Empty until the party editing binds it.
    std::function<void(int)> EditRLI;

    // Shared state.
    std::unique_ptr<TCustomer> CurrentCustomer, AccountCustomer;
    std::unique_ptr<TCompany> CurrentCompany;
    std::unique_ptr<TAgency> CurrentAgency;
    std::unique_ptr<TRli> CurrentRli;
    std::unique_ptr<TNewspaper> CurrentNewspaper;
    std::unique_ptr<TOrder> CurrentOrder;
    std::unique_ptr<TKsr> CurrentKsr;
    std::unique_ptr<TInvoice> CurrentInvoice, ShownInvoice;
    std::unique_ptr<TDetail> CurrentDetail;
    std::unique_ptr<TSeller> CurrentSeller;
    std::unique_ptr<TMailLog> CurrentMailLog;
    // The VIN decoder the Orders tab and the quick-entry sheet share.
    TVIN* VIN1 = nullptr;

    std::string UserName;
    std::string VersionLine;
    std::string TempPath;
    std::string DataFolderText;
    bool LoginOk = false;
    // The data folder or a table could not be opened: the start-up said so and ended.
    bool StartupFailed = false;
    int AccessLevel = 0;
    bool IsTower = false;
    int ShownOrderNo = 0;
    bool OrderChanged = false;
    bool AddingOrder = false;
    bool AddingParty = false;
    int AccountCustomerIndex = 0;

    std::vector<std::string> CustomerNames, CustomerCodes, CustomerPhones, AgencyNames;
    // The customers of the acquisition print commands and the KSR.DBF record numbers of the
    // order on the Review tab.
    std::vector<std::string> AcquisitionCustomers, KsrRecords;
    std::vector<QImage> MyDMVForms;
    std::vector<std::string> FormNumbers, FormLandscapeFlags;

    // The printing values the documents share, and what a document printer works on: the
    // print frame over ReportPrinter, this state, the data module and the current records.
    TPrintState PrintState;
    DocumentContext Documents();

    // The one report printer of the run.
    TReportPrinter* ReportPrinter = nullptr;
    // The data module the window works on: the one it made, or one a caller gave it.
    TMyDataModule* DataModule = nullptr;
    // The program's arguments; "--print-to-pdf FILE" chooses where the report printer prints.
    std::vector<std::string> ProgramArguments;

    // Controls.
    QMenuBar* msMainMenu1;
    TmsPageControl* PageControl;
    TmsStatusBar* msStatusBar1;
    TOrdersTab* tsOrders;
    TReviewTab* tsReview;
    TCustomersTab* tsCustomers;
    TAgenciesTab* tsAgencies;
    TInvoicingTab* tsInvoice;
    TAccountingTab* tbAccount;
    TESheetTab* tsESheet;
    TPrintTab* Print;
    TCompanyTab* Company;

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenu();
    // Widens a status-bar pane to hold `text` in the screen's font.
    void fitStatusPane(QWidget* pane, const QString& text);
    void buildPages();
    void bindHandlers();
    void requestTermination();
    bool pageKeysActive(int page) const;
    // A customer list of the window gets CustomerNames, the first one chosen.
    void fillCustomerList(QComboBox* list);
    // Fills `list` and chooses the Accounting tab's customer again; the customer's code.
    std::string selectAccountCustomer(QComboBox* list);
    void filterCustomerInvoices(const std::string& code);
    void refreshPage(int page);
    // Makes `page` the active one, unasked; only the guarded ways use it.
    void setActivePage(int page);
    LienOrderValues lienOrder() const;
    LienSettings lienSettings() const;
    TReportPrinter& printer() const;
    TPrintFrame printFrame();
    // Tells, once, the forms the command just ended could not find (TPrintState::MissingForms).
    void tellMissingForms();
    // Tells in the status bar which file a print job was written to.
    void showPrintedFile(const std::string& file);

    std::unique_ptr<TMyDataModule> ownDataModule_;
    std::unique_ptr<TReportPrinter> ownPrinter_;
    std::map<std::string, QAction*> menuItems_;
    std::string settingsFile_;
    std::optional<int> unsavedOrder_;
    QTimer environmentTimer_;
    bool terminationRequested_ = false;
    bool changingPage_ = false;
    bool shownOnce_ = false;
    int shownPage_ = 0;
    QWidget* emptyPage_ = nullptr;
    // The key press the key map last acted on and where: its later stops pass it on.
    struct KeyActedOn {
        const QEvent* event = nullptr;
        quint64 time = 0;
        QPointer<QWidget> widget;
    } keyActedOn_;
};
