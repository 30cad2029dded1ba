/*
 * Builds the Customers tab: four group boxes of fields in a two-by-two grid under a bar of record
 * buttons. Each widget gets an object name and is stored in a public member that CustomerScreen
 * reads and writes. The county box is filled from countyNames, so its index is the stored code,
 * and the Terms and Sale Day boxes likewise store their indexes. The constructor also registers
 * captions for CUSTOMER.DBF's columns and hands UnsavedTyping to watchTyping.
 */
#include "app/customers/customers_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/customers/county_codes.h"
#include "app/form_grid.h"
#include "app/ms_currency_edit.h"
#include "app/nav_buttons.h"
#include "app/number_box.h"
#include "app/unsaved_typing.h"
#include "data/row_changes.h"
#include "platform/ui/named.h"
#include "platform/ui/upper_case.h"
#include "platform/ui/whole_text.h"

namespace {

// The number of characters of a city name that both city boxes keep in view through their minimum
// width.
constexpr int kCityShown = 20;

// Only the maximum length is set here. QLineEdit cuts text set beyond that length, so each length
// bounds what show() can display.
QLineEdit* plainEdit(QWidget* owner, const char* name, int maxLength) {
    auto* edit = ui::named(new QLineEdit(owner), name);
    edit->setMaxLength(maxLength);
    return edit;
}

// The minimum width is taken after the items are added, because the size hint depends on the
// longest item.
QComboBox* dropDown(QWidget* owner, const char* name, const QStringList& items) {
    auto* combo = ui::named(new QComboBox(owner), name);
    combo->addItems(items);
    // Its longest choice whole, however narrow the column around it.
    combo->setMinimumWidth(combo->sizeHint().width());
    return combo;
}

// The columns of CUSTOMER.DBF as the question about a change made on two workstations names
// them: by the captions of the boxes below.
std::vector<rec::ShownColumn> customerColumnCaptions() {
    return {{"CNAME", "Customer"},
            {"CUSCODE", "CusCode"},
            {"STATE", "County"},
            {"ADDRESS", "Address"},
            {"CITY", "City"},
            {"ZIP", "Zip"},
            {"ADDRESS2", "Sale Address"},
            {"MCITY", "Sale City"},
            {"MZIP", "Sale Zip"},
            {"SALEDAY", "Sale Day"},
            {"SALETIME", "Sale Time"},
            {"PHONE1", "Phone"},
            {"PHONE2", "Fax"},
            {"ATTN", "Contact"},
            {"REP", "Rep"},
            {"COMMENTS", "Comments"},
            {"NEWSPAPER", "Newspaper"},
            {"NEWSPHONE", "Newspaper Phone"},
            {"TOWING", "Towing", true},
            {"RATE", "Storage", true},
            {"ACKFEE", "Ack Fee", true},
            {"SHORT", "Short", true},
            {"LONG", "Long", true},
            {"DISPOSAL", "Disposal", true},
            {"BAR", "Bar#"},
            {"DISMANTLER", "Dismantler#"},
            {"BLOCKSTR", "Terms"},
            {"COUNT", "Liens Done"},
            {"COUNTS", "Days for CPA"},
            {"OTHER", "Varible Billing"},
            {"USENEWBS", "Use New Bill of Sale"},
            {"USENOTICE", "Send Legal Certified"},
            {"ACK1", "Last Ack#"},
            {"ACK2", "End Ack#"}};
}

}  // namespace

TCustomersTab::TCustomersTab(QWidget* owner) : QWidget(owner) {
    setObjectName("tsCustomers");
    rec::showColumnsAs("CUSTOMER", customerColumnCaptions());

    auto* bar = new QHBoxLayout;
    // Each entry writes the button it creates into the given member, which bindCustomersHandlers
    // then connects.
    navButtons(this, bar,
               {{NavButton::First, "btnCstFirst", &btnCstFirst},
                {NavButton::Prior, "btnCstPrior", &btnCstPrior},
                {NavButton::Next, "btnCstNext", &btnCstNext},
                {NavButton::Last, "btnCstLast", &btnCstLast},
                {NavButton::Add, "btnCstAdd", &btnCstAdd},
                {NavButton::Save, "btnCstSave", &btnCstSave},
                {NavButton::Cancel, "btnCstCancel", &btnCstCancel},
                {NavButton::Find, "btnCstFind", &btnCstFind},
                {NavButton::Delete, "btnCstDelete", &btnCstDelete},
                {NavButton::Print, "btnCstPrint", &btnCstPrint}});
    // Update Counts sits on the same bar, after the record buttons.
    btnCusUptCounts = ui::named(new QPushButton("Update Counts", this), "btnCusUptCounts");
    btnCusUptCounts->setToolTip("Update Counts");
    bar->addWidget(btnCusUptCounts);

    auto* info = new QGroupBox("Customer Information", this);
    edCstName = ui::upperCaseEdit(info, "edCstName", 40);
    edCusCode = ui::upperCaseEdit(info, "edCusCode", 10);
    edCstAddress = ui::upperCaseEdit(info, "edCstAddress", 40);
    edCstCity = ui::upperCaseEdit(info, "edCstCity", 30);
    // A city's name is shown whole up to twenty letters; longer ones scroll.
    edCstCity->setMinimumWidth(ui::widthForCharacters(edCstCity, kCityShown));
    edCstZip = plainEdit(info, "edCstZip", 10);
    // Items are added in countyNames order, so a combo index equals the STATE code; sorting the
    // box would change what stored codes mean.
    QStringList counties;
    for (const std::string& name : countyNames()) counties << QString::fromStdString(name);
    cbCounty = dropDown(info, "cbCounty", counties);
    FormGrid infoRows(info, 2);
    infoRows.add("Customer:", edCstName, 2);
    infoRows.add("CusCode:", edCusCode);
    infoRows.add("County:", cbCounty);
    infoRows.add("Address:", edCstAddress, 2);
    infoRows.add("City:", edCstCity);
    infoRows.add("Zip:", edCstZip);

    auto* sale = new QGroupBox("Sale Address", this);
    edCstMAddress = ui::upperCaseEdit(sale, "edCstMAddress", 40);
    edCstMCity = ui::upperCaseEdit(sale, "edCstMCity", 30);
    edCstMCity->setMinimumWidth(ui::widthForCharacters(edCstMCity, kCityShown));
    edCstMZip = plainEdit(sale, "edCstMZip", 10);
    // The index is stored as SaleDay: 0 is "Any Day" and 1 to 6 are Monday to Saturday, so a
    // stored 3 shows Wednesday.
    cbSaleDay =
        dropDown(sale, "cbSaleDay",
                 {"Any Day", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"});
    edCstSaleTime = ui::upperCaseEdit(sale, "edCstSaleTime", 10);
    FormGrid saleRows(sale, 2);
    saleRows.add("Address:", edCstMAddress, 2);
    saleRows.add("City:", edCstMCity);
    saleRows.add("Zip:", edCstMZip);
    saleRows.add("Sale Day:", cbSaleDay);
    saleRows.add("Sale Time:", edCstSaleTime);

    auto* contact = new QGroupBox("Conact Information", this);
    edCstPhone = plainEdit(contact, "edCstPhone", 20);
    edCstFax = plainEdit(contact, "edCstFax", 20);
    // Editable with NoInsert, a typed name is not added to the list. show() refills the items from
    // tbUsers, and read() maps the text back to a rep number through repNumberFor.
    edCstRep = ui::named(new QComboBox(contact), "edCstRep");
    edCstRep->setEditable(true);
    edCstRep->setInsertPolicy(QComboBox::NoInsert);
    edCstContact = ui::upperCaseEdit(contact, "edCstContact", 30);
    edCstComments = ui::upperCaseEdit(contact, "edCstComments", 60);
    edCstNewspaper = plainEdit(contact, "edCstNewspaper", 40);
    edCstNewsPhone = plainEdit(contact, "edCstNewsPhone", 20);
    FormGrid contactRows(contact, 2);
    contactRows.add("Phone:", edCstPhone);
    contactRows.add("Fax:", edCstFax);
    contactRows.add("Contact:", edCstContact);
    contactRows.add("Rep:", edCstRep);
    contactRows.add("Comments:", edCstComments, 2);
    contactRows.add("Newspaper:", edCstNewspaper);
    contactRows.add("Phone:", edCstNewsPhone);

    auto* fees = new QGroupBox(this);
    edCstTowing = ui::named(new TmsCurrencyEdit(fees), "edCstTowing");
    edCstRate = ui::named(new TmsCurrencyEdit(fees), "edCstRate");
    edCstAckFee = ui::named(new TmsCurrencyEdit(fees), "edCstAckFee");
    edCstShort = ui::named(new TmsCurrencyEdit(fees), "edCstShort");
    edCstLong = ui::named(new TmsCurrencyEdit(fees), "edCstLong");
    edCstDisposal = ui::named(new TmsCurrencyEdit(fees), "edCstDisposal");
    edCstBar = plainEdit(fees, "edCstBar", 15);
    edCounts = plainEdit(fees, "edCounts", 12);
    edCstDismantler = plainEdit(fees, "edCstDismantler", 15);
    edCPADays = plainEdit(fees, "edCPADays", 12);
    ckbxFixed = ui::named(new QCheckBox("Varible Billing", fees), "ckbxFixed");
    ckbxUseNewBS = ui::named(new QCheckBox("Use New Bill of Sale", fees), "ckbxUseNewBS");
    ckbxUseNotice = ui::named(new QCheckBox("Send Legal Certified", fees), "ckbxUseNotice");
    // The index is stored as BlockType. Index 0, Bill Monthly, is also what read() saves when
    // nothing is selected.
    cbCstTerms = dropDown(fees, "cbCstTerms",
                          {"Bill Monthly", "Bill Weekly", "CC Daily", "CC Weekly", "CC Monthly"});
    edAck1 = plainEdit(fees, "edAck1", 11);
    edAck2 = plainEdit(fees, "edAck2", 11);
    // Liens Done and Days for CPA pass true here, matching read()'s wholeNumberIn calls with true.
    // The Ack boxes use the default in both places.
    for (QLineEdit* count : {edCounts, edCPADays}) takeWholeNumbers(count, true);
    for (QLineEdit* number : {edAck1, edAck2}) takeWholeNumbers(number);
    FormGrid feeRows(fees, 3);
    feeRows.add("Towing:", edCstTowing);
    feeRows.add("Storage:", edCstRate);
    feeRows.add("Ack Fee:", edCstAckFee);
    feeRows.add("Short:", edCstShort);
    feeRows.add("Long:", edCstLong);
    feeRows.add("Disposal:", edCstDisposal);
    feeRows.add("Bar#:", edCstBar);
    feeRows.add("Dismantler#:", edCstDismantler);
    feeRows.add("Terms:", cbCstTerms);
    feeRows.add("Liens Done:", edCounts);
    feeRows.add("Days for CPA:", edCPADays);
    feeRows.next();
    feeRows.add("", ckbxFixed);
    feeRows.add("", ckbxUseNewBS);
    feeRows.add("", ckbxUseNotice);
    // The labels are kept so show() can hide and show them together with their boxes.
    lblAck1 = feeRows.add("Last Ack#:", edAck1);
    lblAck2 = feeRows.add("End Ack#:", edAck2);
    // Shown only in the acknowledgement mode "Enabled".
    for (QWidget* w : std::initializer_list<QWidget*>{lblAck1, lblAck2, edAck1, edAck2})
        w->setVisible(false);

    // The customer and sale groups fill the left column, and contact and fees fill the right.
    auto* columns = new QGridLayout;
    columns->addWidget(info, 0, 0);
    columns->addWidget(sale, 1, 0);
    columns->addWidget(contact, 0, 1);
    columns->addWidget(fees, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(columns);
    // The stretch keeps the groups at the top when the tab is taller than they need.
    layout->addStretch();
    // UnsavedTyping, passed here, is the flag that Fill, Settle, Add and UpdateCounts read or set.
    watchTyping(this, UnsavedTyping);
}
