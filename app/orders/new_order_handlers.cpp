// Adding an order (the new-order dialog, a new order number, the customer's defaults and the
// VIN look-up), finding one, and checking the VIN on screen.
#include "app/orders/new_order_handlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/customers/customers_tab.h"
#include "app/main/main_window_access.h"
#include "app/main/name_lists.h"
#include "app/ms_currency_edit.h"
#include "app/orders/find_order_dlg.h"
#include "app/orders/new_order_codes.h"
#include "app/orders/new_order_dialog.h"
#include "app/orders/orders_tab.h"
#include "app/vin.h"
#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/record_fields.h"
#include "platform/core/date_format.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/reported.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

namespace {

using ui::reported;

constexpr const char* kConnectProblem = "Problem Connecting to NTSB for VIN Check.";
constexpr const char* kImportQuestion = "VIN Check Successful.  Do You Want to Import Data?";
constexpr size_t kShortMake = 5;

QString vinErrorQuestion(const std::string& suggested) {
    return ui::fromAnsi("VIN Error.  \n\rSuggested VIN: " + suggested + "\n" + "\r" +
                        "Do You Want to Import Data Anyway?");
}

void setBox(TOrdersTab& tab, const char* name, const std::string& text) {
    if (QLineEdit* box = tab.textBox(name)) box->setText(ui::fromAnsi(text));
}

// Year, make, model and body from the decoder; the VIN box too when `vin` is given.
void showDecoded(TOrdersTab& tab, const TVIN& vin, size_t makeLength, const std::string* vinText) {
    setBox(tab, "edYear", vin.ModYear);
    setBox(tab, "edMake", vin.Make.substr(0, makeLength));
    setBox(tab, "edModel", vin.Model);
    setBox(tab, "edBody", vin.Body);
    if (vinText) setBox(tab, "edVIN", *vinText);
}

void showUndecoded(TOrdersTab& tab, const std::string& vinText) {
    for (const char* name : {"edYear", "edMake", "edModel", "edBody"}) setBox(tab, name, "");
    setBox(tab, "edVIN", vinText);
}

void resetDecoder(TVIN& vin, const std::string& text) {
    vin.Vin = text;
    vin.ModYear.clear();
    vin.Make.clear();
    vin.Model.clear();
    vin.Body.clear();
}

// The VIN of a new order: looked up when it has 17 characters, the user asked once, and the
// answer kept.
void lookUpNewVin(MainWindowAccess& w, const std::string& typed) {
    TOrdersTab& tab = *w.tsOrders;
    TVIN& vin = *w.VIN1;
    // Nothing of an earlier add may decide this one.
    resetDecoder(vin, typed);
    vin.Valid = 0;
    vin.SVIN.clear();
    if (typed.size() != 17) {
        showUndecoded(tab, typed);
        return;
    }
    try {
        vin.VinCheck();
    } catch (const std::exception&) {
        ui::error(kConnectProblem);
        vin.Valid = -1;
        showUndecoded(tab, typed);
        return;
    }
    if (vin.Valid == 1) {
        if (ui::askYesNo(vinErrorQuestion(vin.SVIN)))
            showDecoded(tab, vin, kShortMake, &vin.Vin);
        else
            showUndecoded(tab, typed);
    } else if (ui::askYesNo(kImportQuestion)) {
        showDecoded(tab, vin, std::string::npos, &vin.Vin);
    } else {
        showUndecoded(tab, typed);
    }
}

// The AGENCY of the agency picked in the dialog; nothing when none was picked (the list's
// first entry counts as none).
std::optional<std::string> chosenAgency(MainWindowAccess& w, const TfrmAddNewOrder& dialog) {
    if (dialog.cbAgencyName->currentIndex() < 1) return std::nullopt;
    TXbDataSet& agencies = w.dm().tbAgencies;
    if (!agencies.Locate("PNAME", Variant(ui::toAnsi(dialog.cbAgencyName->currentText())), 0))
        return std::string();
    return rec::trimmed(agencies, "AGENCY");
}

void fillNewOrder(MainWindowAccess& w, const neworder::Codes& codes) {
    TOrdersTab& tab = *w.tsOrders;
    const TCustomer& c = *w.CurrentCustomer;
    setBox(tab, "edOrderNo", std::to_string(w.GetNextOrderNumber()));
    setBox(tab, "edOrdDate", dates::DateToStr(dates::Today()));
    setBox(tab, "edLienType", codes.lienClass);
    setBox(tab, "edPublic", codes.authority);
    setBox(tab, "edCustomer", c.CusCode);
    setBox(tab, "edCName", c.CName);
    setBox(tab, "edAddress", c.Address);
    setBox(tab, "edCity", c.City);
    setBox(tab, "edZip", c.Zip);
    setBox(tab, "edPhone", c.Phone1);
    setBox(tab, "edBar", c.Bar);
    tab.moneyBox("dbTowing")->setValue(c.Towing.toDouble());
    tab.moneyBox("dbRate")->setValue(c.Rate.toDouble());
    tab.checkBox("cbSSF")->setChecked(codes.selfStorage);
    setBox(tab, "edRefer", "");
    setBox(tab, "edPossDate", "");
    for (const char* name :
         {"edState",      "edExpires",   "edLIC",      "edEngNo",        "edOdometer",
          "edRequest",    "edKSRinDate", "edNoKSRs",   "edControlNo",    "edNoRLIs",
          "edReDo",       "edLastError", "edDMVYear",  "edDMVVIN",       "edDateMailed",
          "edBilled",     "edSaleDate",  "edTowType",  "edTowedFrom1",   "edTowedFrom2",
          "edTowedFrom3", "edFacts",     "edComments", "edLastEditedBy", "edDateLastEdited"})
        setBox(tab, name, "");
    setBox(tab, "edEnteredBy", w.UserName);
}

std::string customersTabCode(MainWindowAccess& w) {
    auto* box = w.tsCustomers->findChild<QLineEdit*>("edCusCode");
    return box ? ui::toAnsi(box->text()) : std::string();
}

void addClick(MainWindowAccess& w) {
    TMyDataModule& data = w.dm();
    TOrdersTab& tab = *w.tsOrders;
    // The order on screen is not dropped unasked.
    if (!w.SaveChanges()) return;
    TfrmAddNewOrder dialog(data, w.CurrentCompany->Laser, w.asWidget());
    // Customers and agencies added since the start, here or at another workstation, are
    // offered too.
    const CustomerLists customers = currentCustomerLists(data.tbCustomers);
    const std::vector<std::string> agencies = currentAgencyNames(data.tbAgencies);
    data.tbCustomers.First();
    // The customer lists start with no name or phone chosen, as on an emptied tab.
    dialog.prepare(customers.names, customers.phones, customers.codes, agencies, "", "",
                   customersTabCode(w), w.CurrentOrder->PName);
    const bool accepted = ui::runDialog(dialog) == QDialog::Accepted;
    // The dialog's Find moves the orders table.
    w.keepCurrentOrder();
    // Nothing on the tab changes until the dialog closes with a customer.
    if (!accepted) return;
    // The customer may have gone since OK (another workstation).
    const std::string code = ui::toAnsi(dialog.cbCusCode->currentText());
    if (!locateCustomerCode(data, code)) {
        ui::information(ui::fromAnsi(customerCodeRefused(code)));
        return;
    }
    const int customerRecNo = data.tbCustomers.RecNo();
    w.AddingOrder = true;
    w.ClearOrders();
    // A new order has no parties yet.
    tab.showParties(nullptr);

    tab.edNotes->clear();
    lookUpNewVin(w, ui::toAnsi(dialog.edVinNumber->text()));

    neworder::Choice choice;
    choice.lienType = dialog.rgLienType->itemIndex();
    choice.searchType = dialog.rgSearchType->itemIndex();
    choice.authority = dialog.rgAuthority->itemIndex();
    if (choice.lienType == neworder::kLong) choice.agency = chosenAgency(w, dialog);
    const neworder::Codes codes = neworder::codesOf(choice);
    tab.moneyBox("dbOther3")->setValue(codes.fee.toDouble());

    w.CurrentCustomer->LoadByRecNo(customerRecNo);
    fillNewOrder(w, codes);
}

void findClick(MainWindowAccess& w) {
    if (!w.SaveChanges()) return;
    TFindOrderDlg dialog(w.dm().tbOrders, w.asWidget());
    ui::runDialog(dialog);
    if (!dialog.Found) return;
    w.AddingOrder = false;
    w.tsOrders->showIndex(w.dm().tbOrders.IndexName());
    w.showOrderUnderCursor();
}

void vinClick(MainWindowAccess& w) {
    TOrdersTab& tab = *w.tsOrders;
    const std::string text = ui::toAnsi(tab.textBox("edVIN")->text());
    if (xbTrimBoth(text).size() <= 1) return;
    TVIN& vin = *w.VIN1;
    resetDecoder(vin, text);
    vin.VinCheck();
    if (vin.Valid == 1) {
        if (ui::askYesNo(vinErrorQuestion(vin.SVIN))) showDecoded(tab, vin, kShortMake, &vin.Vin);
    } else if (ui::askYesNo(kImportQuestion)) {
        showDecoded(tab, vin, kShortMake, nullptr);
    }
}

}  // namespace

void bindNewOrderHandlers(MainWindowAccess& frm) {
    MainWindowAccess* w = &frm;
    frm.Handlers.bind("btnOrdAddClick", [w] { reported([w] { addClick(*w); }); });
    frm.Handlers.bind("btnOrdFindClick", [w] { reported([w] { findClick(*w); }); });
    frm.Handlers.bind("btnVinClick", [w] { reported([w] { vinClick(*w); }); });
}
