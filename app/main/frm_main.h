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
#include "app/main/main_window_access.h"
#include "data/print_helpers.h"
#include "data/text_helpers.h"
#include "documents/print_state.h"

class QAction;
class QComboBox;
class QMenuBar;
class TPrintFrame;
class TmsPageControl;
struct LienOrderValues;
struct LienSettings;

// The program's one main window: the tabs, the main menu, the status bar and the shortcut keys,
// and the state every subsystem shares (the user, the access level, the current records, the
// name lists and the form images). The window is made empty; FormCreate runs the start-up.
// Handlers are reached by name through Handlers, so the subsystems bind their own work there;
// they see the window only as MainWindowAccess.
class TfrmMain : public QMainWindow, public MainWindowAccess {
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
    void SaveEnvironment(int orderNo) override;
    void flushEnvironment();

    // Enables the menu entries and shows the tabs of AccessLevel.
    void SetAccessLevels();
    // The refresh of the tab the user picked.
    void PageControlChange();
    // The shortcut keys of the active tab; the key goes on to the focused control.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);

    // The Orders tab (app/orders/, frm_main_orders.cpp; its handlers are bound by
    // bindOrdersHandlers); what each does is told in MainWindowAccess. Showing an order also
    // remembers it as the user's last order.
    void UpdateMoney() override;
    void GetCustomer() override;
    void GetRLIDetail() override;
    bool SaveChanges() override;
    void showOrderUnderCursor() override;
    void keepCurrentOrder() override;
    void ClearOrders() override;
    void HasChanged() override;
    bool SaveRecord() override;
    // Stores CurrentOrder into the row of that order number; nothing when no row has it.
    void UpdateLienRecord(const std::string& orderNoText);
    int GetCustomerCounts(const std::string& customerCode) override;
    int CountKSRS(int orderNo) override;
    int CountInvoices(int orderNo);

    // New orders (app/orders/new_order*).
    int GetNextOrderNumber() override;

    // The lien date and fee rules over CurrentOrder, its customer, the company settings and the
    // Print tab's mail date.
    bool GetHoliday(const std::string& dateText) override;
    int CalSaleDate(bool useMailDate);
    double CalStorage(bool toSale);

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
    // The page and window work the handlers reach (told in MainWindowAccess).
    QWidget* asWidget() override { return this; }
    bool pageShown(int page) const override;
    int activePage() const override;
    bool showPage(int page) override;
    bool settleOrderEdits() override;
    const std::string& SettingsFile() const override { return settingsFile_; }
    void showModeNote(const std::string& note) override;
    TMyDataModule& dm() const override;
    DocumentContext Documents() override;
    // Whether FormCreate or FormActivate asked the application to quit.
    bool terminationRequested() const { return terminationRequested_; }

    // The window's own state: the start-up's, the access level and the form images.
    std::string VersionLine;
    std::string TempPath;
    std::string DataFolderText;
    bool LoginOk = false;
    // The data folder or a table could not be opened: the start-up said so and ended.
    bool StartupFailed = false;
    int AccessLevel = 0;
    bool IsTower = false;
    std::vector<QImage> MyDMVForms;
    std::vector<std::string> FormNumbers, FormLandscapeFlags;

    // The program's arguments; "--print-to-pdf FILE" chooses where the report printer prints.
    std::vector<std::string> ProgramArguments;

    // Controls.
    QMenuBar* msMainMenu1;
    TmsPageControl* PageControl;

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
    // Leaving the shown tab: the Orders tab's edits or the Invoicing grid's lines not saved yet
    // are asked about. False when the user stays.
    bool settleLeavingEdits();
    // Typing not saved yet on the Review, Customers, Agencies, Invoicing and Company tabs:
    // "Save Changes?" for each in turn. False when the user stays with some of it.
    bool settleTabsTyping();
    bool pageKeysActive(int page) const;
    // A customer list of the window gets CustomerNames, the first one chosen.
    void fillCustomerList(QComboBox* list);
    // Fills `list` and chooses the Accounting tab's customer again; the customer's code.
    std::string selectAccountCustomer(QComboBox* list);
    // Fills the Accounting tab's list with the customers as the table holds them now and
    // chooses the customer chosen before (by code) again; the customer's code.
    std::string showAccountCustomers();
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
    // The shown tab reads its rows again, after a run that wrote the tables behind it.
    void showTablesAfresh();
    // Whether the status bar names the file the last print went to: it stays until the next.
    bool showsPrintedFile() const;
    // The status bar's mode pane names the data folder and the settings file in use, unless
    // it names the file of the last print.
    void showDataFolder();

    std::unique_ptr<TMyDataModule> ownDataModule_;
    std::unique_ptr<TReportPrinter> ownPrinter_;
    std::map<std::string, QAction*> menuItems_;
    std::string settingsFile_;
    std::optional<int> unsavedOrder_;
    QTimer environmentTimer_;
    // Moves the Print tab's mail date to a new day while the program runs (TPrintTab::followToday).
    QTimer dayTimer_;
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
