// The Orders tab's handlers: the button bar, the filter list, the index pane and the buttons
// that lead to the customer, the parties, the DMV records and the print-out.
#include "app/orders/orders_handlers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/handler_binding.h"
#include "app/main/main_window_access.h"
#include "app/main/pages.h"
#include "app/orders/order_filters.h"
#include "app/orders/order_form.h"
#include "app/orders/order_printout.h"
#include "app/orders/orders_tab.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/rli.h"
#include "documents/document_context.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/reported.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

namespace {

using ui::reported;

// The four moves of the button bar: First and Last jump to an end of the order table, while Prior
// and Next step from the order the form shows.
enum class Move { First, Prior, Next, Last };

// The order number the order number box holds, as the platform converts it.
int shownOrderNumber(MainWindowAccess& w) {
    return orderNumberOf(ui::toAnsi(w.tsOrders->edOrderNo->text()));
}

// Settles pending edits first, and a refused save stops the move. It then moves the order table's
// cursor, loads the order under it into CurrentOrder and refreshes the customer and money boxes.
// ShownOrderNo records which order the form holds, so Prior and Next step from that order rather
// than from wherever the table cursor was left.
void move(MainWindowAccess& w, Move to) {
    if (!w.SaveChanges()) return;
    // A new order not saved is dropped by moving on.
    w.AddingOrder = false;
    TXbDataSet& orders = w.dm().tbOrders;
    switch (to) {
        case Move::First:
            orders.First();
            break;
        case Move::Last:
            orders.Last();
            break;
        case Move::Prior:
        case Move::Next:
            // When the shown order is not found (another filter) the move starts where it is.
            orders.Locate("ORDER", Variant(w.ShownOrderNo), 0);
            if (to == Move::Prior)
                orders.Prior();
            else
                orders.Next();
            break;
    }
    // An empty table, or a cursor both before the first row and past the last, has no order to
    // show, so the form keeps the one it had.
    if (orders.IsEmpty() || (orders.Bof() && orders.Eof())) return;
    w.ShownOrderNo = orders.FieldByName("ORDER").AsInteger();
    w.CurrentOrder->LoadByOrderNo(w.ShownOrderNo);
    w.Handlers.call("FillCustomer");
    w.UpdateMoney();
}

// A failed save leaves the form as typed. After a save, the order is reloaded by the number in the
// order number box, not by ShownOrderNo, and the customer and money boxes follow.
void saveClick(MainWindowAccess& w) {
    if (!w.SaveRecord()) return;
    w.CurrentOrder->LoadByOrderNo(shownOrderNumber(w));
    w.GetCustomer();
    w.UpdateMoney();
    w.showModeNote(kSavedNote);
}

// Cancel reloads an order only while a new one is being added. Otherwise it only refreshes the
// customer and money boxes.
void cancelClick(MainWindowAccess& w) {
    if (w.AddingOrder) {
        // The new order was never stored: back to the order shown before it.
        w.AddingOrder = false;
        w.CurrentOrder->LoadByOrderNo(w.ShownOrderNo);
    }
    w.Handlers.call("FillCustomer");
    w.UpdateMoney();
}

// Checking item 0 from code fires rgFiltersClick through the tab's idToggled connection, which
// applies filter 0. If that finds nothing, returnToAll runs once more, but the item is already
// checked, so no toggle fires and the chain stops.
void returnToAll(MainWindowAccess& w) {
    clearOrderFilter(w.dm().tbOrders);
    w.tsOrders->setFilterIndex(0);
}

// Applies the filter the list shows. When that leaves no records, the user is told and the tab
// falls back to all orders.
void filtersClick(MainWindowAccess& w) {
    TXbDataSet& orders = w.dm().tbOrders;
    if (applyOrderFilter(orders, w.tsOrders->filterIndex())) return;
    ui::information("No Records are Available");
    returnToAll(w);
}

void indexClick(MainWindowAccess& w) {
    w.CurrentOrder->SetIndex("JB");
    w.tsOrders->plIndex->setText(ui::fromAnsi("Index : " + w.dm().tbOrders.IndexName()));
}

// Positions the customer table on the current order's customer code under the CusCode index. The
// previous index is put back on both the normal and the exception path, and
// ShowCustomerUnderCursor then displays the customer.
void editCustomerClick(MainWindowAccess& w) {
    if (!w.pageShown(pgCustomers)) {
        ui::information("You cannot View or Edit Customers");
        return;
    }
    // The Orders tab is left: its edits are settled first.
    if (!w.SaveChanges()) return;
    TMyDataModule& data = w.dm();
    TXbDataSet& customers = data.tbCustomers;
    TXbDataSet& orders = data.tbOrders;
    const std::string previous = customers.IndexName();
    customers.SetIndexName("CusCode");
    try {
        // With no current order row, the customer table stays where it was.
        if (!orders.IsEmpty() && !(orders.Bof() && orders.Eof()))
            customers.Locate("CUSCODE",
                             Variant(xbTrimBoth(orders.FieldByName("CUSTOMER").AsString())), 0);
    } catch (...) {
        customers.SetIndexName(previous);
        throw;
    }
    customers.SetIndexName(previous);
    w.Handlers.call("ShowCustomerUnderCursor");
}

// The new party's record number is one past the party table's record count: with 3 rows, RecNo is
// 4, and EditRLI, when set, is given the same 4.
void addPartyClick(MainWindowAccess& w) {
    const int parties = w.dm().tbRLI.RecordCount();
    w.CurrentRli->Order = shownOrderNumber(w);
    w.CurrentRli->RecNo = parties + 1;
    w.AddingParty = true;
    if (w.EditRLI) w.EditRLI(parties + 1);
}

// Prints the values the boxes hold now, unsaved edits included, with the parties the tab's grid
// shows.
void printClick(MainWindowAccess& w) {
    TPrintFrame frame = w.Documents().frame;
    printOrderSheet(frame, w.tsOrders->form(), w.tsOrders->dsRLI.DataSet(), dates::Today());
}

}  // namespace

// Every handler runs inside reported. Both the table entries and the tab's run hold a pointer to
// frm, so none of them may be called once frm is gone.
void bindOrdersHandlers(MainWindowAccess& frm) {
    MainWindowAccess* w = &frm;
    const auto bind = [w](const char* name, void (*handler)(MainWindowAccess&)) {
        w->Handlers.bind(name, [w, handler] { reported([&] { handler(*w); }); });
    };
    bind("HasChanged", [](MainWindowAccess& m) { m.HasChanged(); });
    // The result is dropped because a handler bound by name returns nothing.
    bind("SaveRecord", [](MainWindowAccess& m) { (void)m.SaveRecord(); });
    bind("btnOrdSaveClick", saveClick);
    bind("btnOrdCancelClick", cancelClick);
    // Esc leaves edits as the other ways off an order do: asked about first.
    bind("OrdersEscape", [](MainWindowAccess& m) {
        // A refused save keeps the edits and the form as they are.
        if (m.SaveChanges()) cancelClick(m);
    });
    bind("btnOrdFirstClick", [](MainWindowAccess& m) { move(m, Move::First); });
    bind("btnOrdPriorClick", [](MainWindowAccess& m) { move(m, Move::Prior); });
    bind("btnOrdNextClick", [](MainWindowAccess& m) { move(m, Move::Next); });
    bind("btnOrdLastClick", [](MainWindowAccess& m) { move(m, Move::Last); });
    bind("btnOrdReRunClick", [](MainWindowAccess& m) {
        m.tsOrders->edRequest->clear();
        m.tsOrders->edControlNo->clear();
    });
    bind("btnOrdResetClick", [](MainWindowAccess& m) {
        m.tsOrders->edDateMailed->clear();
        m.tsOrders->edDMVVIN->clear();
        m.tsOrders->edSaleDate->clear();
        m.tsOrders->cbPrinted->setChecked(false);
    });
    bind("rgFiltersClick", filtersClick);
    bind("RtnAll", returnToAll);
    bind("plIndexClick", indexClick);
    bind("btnEditCustomerClick", editCustomerClick);
    bind("btnAddRLIClick", addPartyClick);
    bind("edNoKSRsDblClick", [](MainWindowAccess& m) {
        m.tsOrders->edNoKSRs->setText(QString::number(m.CountKSRS(shownOrderNumber(m))));
    });
    bind("edYearEnter", [](MainWindowAccess& m) { m.tsOrders->edYear->selectAll(); });
    bind("edYearClick", [](MainWindowAccess& m) { m.tsOrders->edYear->selectAll(); });
    bind("btnOrdPrintClick", printClick);

    // The tab's controls name their handlers as strings. run forwards each one to this table, and
    // before this line TOrdersTab::call finds run empty and does nothing.
    frm.tsOrders->run = [w](const std::string& name) { w->Handlers.call(name); };
}
