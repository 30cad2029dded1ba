#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main/handler_table.h"
#include "data/row_changes.h"
#include "data/text_helpers.h"
#include "documents/print_state.h"

class QWidget;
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
class TSeller;
class TVIN;
class TmsStatusBar;
struct DocumentContext;

// What the tabs' and menu entries' handlers may reach of the main window: the handler table,
// the state the subsystems share, the tabs' own widgets and the window's order and page work.
// The window's page control is not offered, so a handler changes the tab through
// showPage, which settles the Orders tab's edits first.
class MainWindowAccess {
  public:
    MainWindowAccess();
    MainWindowAccess(const MainWindowAccess&) = delete;
    MainWindowAccess& operator=(const MainWindowAccess&) = delete;
    virtual ~MainWindowAccess();

    // The window as a widget: the parent of dialogs and the context of connections.
    virtual QWidget* asWidget() = 0;
    // The data module the window works on.
    virtual TMyDataModule& dm() const = 0;
    // What a document printer works on: the print frame over ReportPrinter, PrintState, the
    // data module and the current records.
    virtual DocumentContext Documents() = 0;
    // The settings file the start-up read, and storing the user's last order in it.
    virtual const std::string& SettingsFile() const = 0;
    virtual void SaveEnvironment(int orderNo) = 0;

    // Whether a page's tab is shown, and the page active now.
    virtual bool pageShown(int page) const = 0;
    virtual int activePage() const = 0;
    // The one way to change the tab: leaving the Orders tab settles its edits first
    // (settleOrderEdits), then `page` becomes the active one without the refresh of a user's
    // pick. False, on the same tab, when a save the user asked for failed.
    virtual bool showPage(int page) = 0;
    // Leaving the order on the Orders tab: "Save Changes?" when it was edited, and a new order
    // not saved is dropped for the order shown before it. False when the save failed: the
    // edits stay on screen. Nothing when another tab is active.
    virtual bool settleOrderEdits() = 0;

    // The Orders tab: shows CurrentOrder (boxes, customer block, parties).
    virtual void UpdateMoney() = 0;
    virtual void GetCustomer() = 0;
    virtual void GetRLIDetail() = 0;
    // Asks "Save Changes?" when the order on screen was edited, then shows it again as stored.
    // False when the answer was Yes and the save failed: the edits are still on screen.
    virtual bool SaveChanges() = 0;
    // Loads the order under tbOrders' cursor and shows it.
    virtual void showOrderUnderCursor() = 0;
    // After a run that moved them: the current order and tbOrders' cursor back on the order
    // on screen, the boxes left as they are.
    virtual void keepCurrentOrder() = 0;
    virtual void ClearOrders() = 0;
    virtual void HasChanged() = 0;
    // Writes the boxes into CurrentOrder and stores it. False, with the edits kept on screen
    // and still marked unsaved, when a box holds no date or number or the store failed.
    virtual bool SaveRecord() = 0;
    virtual int GetCustomerCounts(const std::string& customerCode) = 0;
    virtual int CountKSRS(int orderNo) = 0;
    // Draws the next order number from CONTROL.DBF under its record lock.
    virtual int GetNextOrderNumber() = 0;
    // Starts a new page of the quick-entry sheet: fifteen empty rows numbered 1 to 15
    // (app/esheet/).
    void NewEsheets();
    // Whether the date is one of the company's lien holidays.
    virtual bool GetHoliday(const std::string& dateText) = 0;
    // A short note of what was just done in the status bar ("Record Saved!"); an empty one
    // gives the pane back to what it shows between actions.
    virtual void showModeNote(const std::string& note) = 0;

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
    int ShownOrderNo = 0;
    // The order's row as the Orders tab shows it, taken whenever UpdateMoney fills the boxes:
    // what its save merges against, whatever loads CurrentOrder meanwhile.
    rec::LoadedRow ShownOrderRow;
    bool OrderChanged = false;
    bool AddingOrder = false;
    bool AddingParty = false;
    int AccountCustomerIndex = 0;

    std::vector<std::string> CustomerNames, CustomerCodes, CustomerPhones, AgencyNames;
    // The customers of the acquisition print commands and the KSR.DBF record numbers of the
    // order on the Review tab.
    std::vector<std::string> AcquisitionCustomers, KsrRecords;

    // The printing values the documents share.
    TPrintState PrintState;
    // The one report printer of the run.
    TReportPrinter* ReportPrinter = nullptr;
    // The data module the window works on: the one it made, or one a caller gave it.
    TMyDataModule* DataModule = nullptr;

    // The status bar and the tabs.
    TmsStatusBar* msStatusBar1 = nullptr;
    TOrdersTab* tsOrders = nullptr;
    TReviewTab* tsReview = nullptr;
    TCustomersTab* tsCustomers = nullptr;
    TAgenciesTab* tsAgencies = nullptr;
    TInvoicingTab* tsInvoice = nullptr;
    TAccountingTab* tbAccount = nullptr;
    TESheetTab* tsESheet = nullptr;
    TPrintTab* Print = nullptr;
    TCompanyTab* Company = nullptr;
};
