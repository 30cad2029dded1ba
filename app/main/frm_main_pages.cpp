// The main window's tab refresh and shortcut keys.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <algorithm>

#include "app/accounting/accounting_tab.h"
#include "app/esheet/esheet_tab.h"
#include "app/invoicing/invoicing_tab.h"
#include "app/main/frm_main.h"
#include "app/main/key_map.h"
#include "app/main/name_lists.h"
#include "app/main/pages.h"
#include "app/ms_page_control.h"
#include "app/orders/orders_tab.h"
#include "app/print/print_tab.h"
#include "app/review/review_tab.h"
#include "data/company.h"
#include "data/data_module.h"
#include "data/ksr.h"
#include "data/order.h"
#include "data/rli.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_expr_literal.h"

// The index picked is read first, and shownPage_ keeps naming the tab being left until settling
// succeeds; on a failed save or Cancel, setActivePage puts the user back on that tab and
// shownPage_ never moves.
void TfrmMain::PageControlChange() {
    // Edits of the order or of the invoice lines are settled before the user leaves their tab;
    // a failed save or Cancel stays there.
    const int picked = PageControl->currentIndex();
    if (!settleLeavingEdits()) {
        setActivePage(shownPage_);
        return;
    }
    shownPage_ = picked;
    // A refresh that throws is shown in an error box, but the new tab stays current and shownPage_
    // already names it.
    try {
        refreshPage(shownPage_);
    } catch (const std::exception& e) {
        ui::error(ui::fromAnsi(e.what()));
    }
}

// Reloads what a tab shows each time it is entered. The Print label and the KSR filter are reset
// for every page before the switch, so only the Print tab ends with "Start at Page #:" and every
// other tab leaves "Number of Forms:".
void TfrmMain::refreshPage(int page) {
    Print->Label19->setText("Number of Forms:");
    CurrentKsr->FilterOff();
    TMyDataModule& data = dm();
    std::string code;
    switch (page) {
        // The Review tab does everything the Orders tab does, after turning its lamps green.
        case pgReview:
            tsReview->setLampsGreen();
            [[fallthrough]];
        case pgOrders:
            CurrentRli->SetIndex("RPI");
            CurrentOrder->SetIndex("JB");
            tsOrders->showIndex("JB");
            CurrentOrder->FilterOff();
            // The order is reloaded by ShownOrderNo, and keepCurrentOrder then moves the tbOrders
            // cursor onto that row if it sits elsewhere. On Orders, UpdateMoney repaints the form;
            // on Review, the two named handlers repaint it.
            CurrentOrder->LoadByOrderNo(ShownOrderNo);
            keepCurrentOrder();
            if (page == pgOrders) {
                UpdateMoney();
            } else {
                Handlers.call("ReFreshScreen");
                Handlers.call("GetDMVReport");
            }
            break;
        case pgCustomers:
            Handlers.call("FillCustomer");
            break;
        case pgAgencies:
            Handlers.call("FillAgency");
            break;
        case pgInvoicing:
            // With the invoice grid hidden, the ShowFirstInvoice handler does the work, and no
            // customer filter is set here.
            if (tsInvoice->cxGrid1->isHidden()) {
                Handlers.call("ShowFirstInvoice");
                break;
            }
            // The chosen customer's code filters the invoices, and the filter leaves the cursor on
            // the first matching invoice, whose INVNO fills the detail.
            code = selectAccountCustomer(tsInvoice->bcInvCustomers);
            filterCustomerInvoices(code);
            FillInvoiceDetail(data.tbCustomerInvoices.FieldByName("INVNO").AsString(), code);
            break;
        case pgAccounting:
            // The invoicing entry controls are hidden. The invoice table is closed so that
            // filterCustomerInvoices reopens it under the Accounting customer's filter.
            for (QWidget* control : tsInvoice->entryControls()) control->hide();
            data.tbCustomerInvoices.Close();
            code = showAccountCustomers();
            filterCustomerInvoices(code);
            Handlers.call("FillAccountingInvoices");
            break;
        case pgESheet:
            // The stored setting, not a tick on the Company tab that is not saved yet.
            Print->followCoverSheet(CurrentCompany->Cover);
            // The customer box follows the E-sheet row's CUSCODE only when tbESheets has rows and
            // that code is found among the customers; otherwise the box keeps its text.
            tsESheet->showSheet(&data.tbESheets);
            if (data.tbESheets.Active() && !data.tbESheets.IsEmpty() &&
                data.tbCustomers.Locate(
                    "CUSCODE", Variant(data.tbESheets.FieldByName("CUSCODE").AsString()), 0))
                tsESheet->cbCustName->setCurrentText(
                    ui::fromAnsi(data.tbCustomers.FieldByName("CNAME").AsString()));
            break;
        case pgPrint:
            Print->Label19->setText("Start at Page #:");
            break;
        case pgCompany:
            Handlers.call("FillCompany");
            break;
        default:
            break;
    }
}

// The blocker keeps clear, addItem and setCurrentIndex from firing the list's change handlers. An
// empty name list leaves no selection (-1); otherwise the first name is selected.
void TfrmMain::fillCustomerList(QComboBox* list) {
    const QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& name : CustomerNames) list->addItem(ui::fromAnsi(name));
    list->setCurrentIndex(CustomerNames.empty() ? -1 : 0);
}

// Restores the saved list position without signals, then reads it back so AccountCustomerIndex
// holds what the list actually selected.
std::string TfrmMain::selectAccountCustomer(QComboBox* list) {
    fillCustomerList(list);
    const QSignalBlocker quiet(list);
    TXbDataSet& customers = dm().tbCustomers;
    list->setCurrentIndex(AccountCustomerIndex);
    // The customers cursor moves to First only for index 0; for any other index, the code returned
    // comes from wherever tbCustomers' cursor already sits. An empty table gives "".
    if (AccountCustomerIndex == 0) customers.First();
    AccountCustomerIndex = list->currentIndex();
    return customers.Eof() && customers.Bof() ? "" : customers.FieldByName("CUSCODE").AsString();
}

// Rebuilds the Accounting customer list and keeps the same customer selected by code, not by
// position. Example: codes {A,B,C} with index 1 picks "B"; after a reload to {A,X,B,C}, "B" is
// found at 2. If "B" is gone, index 1 is clamped into 0..3 and stays 1. With no customers, the
// index becomes -1 and the code "".
std::string TfrmMain::showAccountCustomers() {
    QComboBox* list = tbAccount->cbStateCustomers;
    std::vector<std::string>& codes = tbAccount->CustomerCodes;
    // Any index outside the list, -1 included, yields an empty code.
    const auto at = [&codes](int i) {
        return i >= 0 && i < static_cast<int>(codes.size()) ? codes[static_cast<size_t>(i)]
                                                            : std::string();
    };
    const std::string chosen = at(AccountCustomerIndex);
    // Read through objects of their own; the cursor the Customers tab follows stays.
    const CustomerLists now = customerListsKeepingRow(dm().tbCustomers);
    // codes refers to the tab's own CustomerCodes, so this assignment updates them, kept parallel
    // to the names added below.
    codes = now.codes;
    const QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& name : now.names) list->addItem(ui::fromAnsi(name));
    // An empty chosen code never counts as found, so it falls to the clamp.
    const auto found = std::find(codes.begin(), codes.end(), chosen);
    const int last = static_cast<int>(codes.size()) - 1;
    if (found != codes.end() && !chosen.empty())
        AccountCustomerIndex = static_cast<int>(found - codes.begin());
    else
        AccountCustomerIndex = last < 0 ? -1 : std::clamp(AccountCustomerIndex, 0, last);
    list->setCurrentIndex(AccountCustomerIndex);
    AccountCustomerIndex = list->currentIndex();
    return at(AccountCustomerIndex);
}

// The customer code is quoted by xbTextLiteral into the filter expression. The filter is set
// before Open, so First lands on the first invoice of that customer.
void TfrmMain::filterCustomerInvoices(const std::string& code) {
    TXbDataSet& invoices = dm().tbCustomerInvoices;
    invoices.SetFilter("CUSCODE = " + xbTextLiteral(code));
    invoices.SetFiltered(true);
    invoices.Open();
    invoices.First();
}

// A shown tab's keys act as its buttons do, whether or not the File menu offers the tab.
bool TfrmMain::pageKeysActive(int page) const { return page >= 0 && pageShown(page); }

// Only Ctrl is told apart: Shift or Alt with a key still looks up the plain or Ctrl entry. A key
// with no entry gives an empty name, which the handler table ignores.
void TfrmMain::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
    const int page = PageControl->currentIndex();
    if (!pageKeysActive(page)) return;
    Handlers.call(keyHandler(page, key, shift.testFlag(Qt::ControlModifier)));
}
