/*
 * A new-order dialog with three editable customer lists (name, phone, code) kept in step through
 * the customers table, plus an agency list, a VIN box and three radio groups. prepare fills the
 * lists with following_ set, so their change signals do nothing; after that, editing one customer
 * list locates the customer and rewrites the other two. The first show sets the radio defaults.
 * Find looks up an earlier order for the code and VIN. OK accepts only when the code locates a
 * customer, leaving the customers table on it under tag CusCode.
 */
#include "app/orders/new_order_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/orders/new_order_codes.h"
#include "data/data_module.h"
#include "data/record_fields.h"
#include "platform/core/date_format.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/upper_case.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

namespace {

// Editable so the user can type, while NoInsert keeps typed text out of the items.
QComboBox* customerList(QWidget* owner, const char* name) {
    auto* list = new QComboBox(owner);
    list->setObjectName(name);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMinimumWidth(260);
    return list;
}

void fill(QComboBox* list, const std::vector<std::string>& items) {
    list->clear();
    for (const std::string& item : items) list->addItem(ui::fromAnsi(item));
}

// Chooses the entry equal to `text`; none, and no text, when the list has none.
void choose(QComboBox* list, const std::string& text) {
    const int index = list->findText(ui::fromAnsi(text), Qt::MatchExactly);
    // An index of -1 leaves no entry chosen, and the edit text is then cleared as well.
    list->setCurrentIndex(index);
    if (index < 0) list->setEditText({});
}

std::string textOf(const QComboBox* list) { return ui::toAnsi(list->currentText()); }

}  // namespace

const char* const kCustomerCodeNeeded =
    "A new order needs a customer.  Please choose a Customer Code.";

// Trims first; e.g. " C7 " gives "No customer has the Customer Code C7. …", and a blank code gives
// kCustomerCodeNeeded.
std::string customerCodeRefused(const std::string& code) {
    const std::string trimmed = xbTrimBoth(code);
    if (trimmed.empty()) return kCustomerCodeNeeded;
    return "No customer has the Customer Code " + trimmed + ".  Please choose a Customer Code.";
}

bool locateCustomerCode(TMyDataModule& data, const std::string& code) {
    data.tbCustomers.SetIndexName("CusCode");
    return data.tbCustomers.Locate("CUSCODE", Variant(xbTrimBoth(code)), 0);
}

TfrmAddNewOrder::TfrmAddNewOrder(TMyDataModule& data, bool vinDefault, QWidget* owner)
    : QDialog(owner), data_(data), vinDefault_(vinDefault) {
    setObjectName("frmAddNewOrder");
    setWindowTitle("Add New Orders");

    cbCustomerName = customerList(this, "cbCustomerName");
    cbPhone = customerList(this, "cbPhone");
    cbCusCode = customerList(this, "cbCusCode");
    // Codes are stored in capitals, as the Orders tab's boxes take them.
    ui::makeUpperCase(cbCusCode->lineEdit());
    cbAgencyName = customerList(this, "cbAgencyName");
    edVinNumber = new QLineEdit(this);
    edVinNumber->setObjectName("edVinNumber");
    edVinNumber->setMaxLength(17);
    ui::makeUpperCase(edVinNumber);

    rgLienType = new TRadioGroup("Select Lien Type",
                                 {"Short", "Long", "Disposal", "Trailer", "Notice Only"}, this);
    rgLienType->setObjectName("rgLienType");
    rgSearchType = new TRadioGroup("Select Search Type", {"License", "VIN", "Boat"}, this);
    rgSearchType->setObjectName("rgSearchType");
    rgAuthority = new TRadioGroup(
        "Select Authority for Lien Sale",
        {"Public Agency Tow", "Private Party Impound", "Repair Lien", "Self Storage Facility"},
        this);
    rgAuthority->setObjectName("rgAuthority");

    btnFind = new QPushButton("Find", this);
    btnFind->setObjectName("btnFind");
    // Find is the default button, so Enter runs Find. OK and Cancel are not auto-default, so
    // focusing them does not move Enter onto them.
    btnFind->setDefault(true);
    btnOk = new QPushButton("OK", this);
    btnOk->setObjectName("btnOk");
    btnOk->setAutoDefault(false);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setAutoDefault(false);

    connect(rgLienType, &TRadioGroup::itemChosen, this, [this] { rgLienTypeClick(); });
    connect(cbCustomerName, &QComboBox::editTextChanged, this, [this] { cbCustomerNameChange(); });
    connect(cbPhone, &QComboBox::editTextChanged, this, [this] { cbPhoneChange(); });
    connect(cbCusCode, &QComboBox::editTextChanged, this, [this] { cbCusCodeChange(); });
    connect(btnFind, &QPushButton::clicked, this, [this] { btnFindClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow("Customer:", cbCustomerName);
    form->addRow("Phone:", cbPhone);
    form->addRow("CusCode:", cbCusCode);
    form->addRow("Law Enforment Agency:", cbAgencyName);
    form->addRow("VIN:", edVinNumber);
    auto* groups = new QHBoxLayout;
    groups->addWidget(rgLienType);
    groups->addWidget(rgSearchType);
    groups->addWidget(rgAuthority);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnFind);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    // Enables or disables the agency list to match the starting lien type.
    rgLienTypeClick();
}

void TfrmAddNewOrder::prepare(const std::vector<std::string>& names,
                              const std::vector<std::string>& phones,
                              const std::vector<std::string>& codes,
                              const std::vector<std::string>& agencies, const std::string& name,
                              const std::string& phone, const std::string& code,
                              const std::string& agency) {
    following_ = true;  // filling the lists is not the user's choice
    fill(cbCustomerName, names);
    fill(cbPhone, phones);
    fill(cbCusCode, codes);
    fill(cbAgencyName, agencies);
    // The blank first entry is "no agency", so the first agency can be chosen.
    cbAgencyName->insertItem(0, QString());
    cbAgencyName->setCurrentIndex(0);
    cbAgencyName->setEditText(ui::fromAnsi(agency));
    edVinNumber->clear();
    // Each choose fires editTextChanged, which followCustomer ignores while following_ is set, so
    // the given name, code and phone stay as given.
    choose(cbCustomerName, name);
    choose(cbCusCode, code);
    choose(cbPhone, phone);
    following_ = false;
    if (data_.tbAgencies.Active()) data_.tbAgencies.First();
}

void TfrmAddNewOrder::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormActivate runs on the first show only, so hiding and reshowing the dialog keeps the
    // user's choices.
    if (activated_) return;
    activated_ = true;
    FormActivate();
}

void TfrmAddNewOrder::FormActivate() {
    rgLienType->setItemIndex(neworder::kShort);
    rgAuthority->setItemIndex(neworder::kPublicAgencyTow);
    rgSearchType->setItemIndex(vinDefault_ ? neworder::kVin : neworder::kLicense);
    rgLienTypeClick();
}

void TfrmAddNewOrder::rgLienTypeClick() {
    const int type = rgLienType->itemIndex();
    // The agency list is used only on Long and Disposal liens; the other three lien types disable
    // it.
    cbAgencyName->setEnabled(type == neworder::kLong || type == neworder::kDisposal);
}

void TfrmAddNewOrder::followCustomer(QComboBox* changed, const char* tag, const char* column) {
    // Setting the other boxes' text below fires their editTextChanged again; this flag stops that
    // from running a second lookup.
    if (following_) return;
    following_ = true;
    try {
        TXbDataSet& customers = data_.tbCustomers;
        // The tag stays set on the customers table after this returns.
        customers.SetIndexName(tag);
        // Not found: the other boxes are emptied, so nothing of the last customer stays.
        const bool found = customers.Locate(column, Variant(xbTrimBoth(textOf(changed))), 0);
        const auto follow = [&](QComboBox* box, const char* shown) {
            // The changed box keeps what the user typed.
            if (box != changed)
                box->setEditText(found ? ui::fromAnsi(rec::text(customers, shown)) : QString());
        };
        follow(cbCustomerName, "CNAME");
        follow(cbPhone, "PHONE1");
        follow(cbCusCode, "CUSCODE");
    } catch (const std::exception& e) {
        // A table error shows its message, and following_ is still cleared below, so later edits
        // are followed again.
        ui::error(ui::fromAnsi(e.what()));
    }
    following_ = false;
}

// Each list searches by its own tag and column; e.g. a phone edit locates PHONE1 under tag CPhone.
void TfrmAddNewOrder::cbCustomerNameChange() { followCustomer(cbCustomerName, "CName", "CNAME"); }
void TfrmAddNewOrder::cbPhoneChange() { followCustomer(cbPhone, "CPhone", "PHONE1"); }
void TfrmAddNewOrder::cbCusCodeChange() { followCustomer(cbCusCode, "CusCode", "CUSCODE"); }

void TfrmAddNewOrder::btnFindClick() {
    // Override cursors stack, so each path below restores this one once, before any message box
    // appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool found = false;
    std::string message;
    try {
        TXbDataSet& orders = data_.tbOrders;
        // Both the customer code and the VIN must match, each taken untrimmed from its box.
        found = orders.Locate(
            "CUSTOMER;VIN", {Variant(textOf(cbCusCode)), Variant(ui::toAnsi(edVinNumber->text()))},
            0);
        if (found) {
            // snprintf cuts a longer message at 159 characters and always ends it with a null.
            char text[160];
            std::snprintf(text, sizeof text, "This VIN was Ordered on %s with OrderNO: %d",
                          dates::DateToStr(rec::date(orders, "DATE")).c_str(),
                          rec::integer(orders, "ORDER"));
            message = text;
        }
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        ui::error(ui::fromAnsi(e.what()));
        return;
    }
    QApplication::restoreOverrideCursor();
    // A hit names the order's date and number; a miss says the customer has no order with this
    // VIN.
    ui::information(found ? ui::fromAnsi(message) : QString("No VIN found for this Customer"));
}

void TfrmAddNewOrder::btnOkClick() {
    const std::string code = textOf(cbCusCode);
    bool known = false;
    // A blank code skips the lookup and leaves known false, which gives kCustomerCodeNeeded.
    if (!xbTrimBoth(code).empty()) {
        try {
            known = locateCustomerCode(data_, code);
        } catch (const std::exception& e) {
            ui::error(ui::fromAnsi(e.what()));
            // On a table error the dialog stays open.
            return;
        }
    }
    if (!known) {
        ui::information(ui::fromAnsi(customerCodeRefused(code)));
        // The dialog stays open with the focus in the code box, ready for another choice.
        cbCusCode->setFocus();
        return;
    }
    accept();
}
