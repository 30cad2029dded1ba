/*
 * A find-order dialog over a radio group of six search kinds. OK sets the kind's tag on the orders
 * dataset and locates the trimmed text in its column, accepting on a hit. A miss leaves the dialog
 * open, usually with "Record Not Found". found_ is reset by FormCreate and Cancel, so Found reads
 * true only after a hit.
 */
#include "app/orders/find_order_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/record_fields.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/upper_case.h"
#include "platform/ui/user_dialogs.h"
#include "xb_dataset.h"
#include "xb_text.h"

namespace {

// Entries follow the radio items in order; index 0 is the order number, searched as a number, and
// the rest are searched as text.
constexpr OrderSearchKind kKinds[kOrderSearchKindCount] = {
    {"Order Number", "JB", "ORDER"},
    {"License Plate", "LIC", "LIC"},
    {"VIN Number", "VIN", "VIN"},
    {"Customer Code", "CUSTJB", "CUSTOMER"},
    {"Customer's Reference", "CREFER", "COLOR"},
    {"Last Six VIN", "SIXVIN", "REG42"}};

// After a miss on License Plate the choice moves to VIN Number, and after VIN Number to Last Six
// VIN.
constexpr int kLicense = 1, kVin = 2;

// The order number as a whole number; a text that is none finds no order.
bool orderNumberText(const std::string& text, int& number) {
    // At most nine digits keeps the value within int for stoi; e.g. "1000" gives 1000, while "",
    // "-5" or "12A" give false.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    number = std::stoi(text);
    return true;
}

}  // namespace

const OrderSearchKind* orderSearchKinds() { return kKinds; }

TFindOrderDlg::TFindOrderDlg(TXbDataSet& orders, QWidget* owner) : QDialog(owner), orders_(orders) {
    setObjectName("FindOrderDlg");
    setWindowTitle("Find Order");
    QStringList items;
    for (const OrderSearchKind& kind : kKinds) items << kind.item;
    rgSearchBy = new TRadioGroup("Search By", items, this);
    rgSearchBy->setObjectName("rgSearchBy");
    edSearchFor = new QLineEdit(this);
    edSearchFor->setObjectName("edSearchFor");
    ui::makeUpperCase(edSearchFor);
    btnOk = new QPushButton("OK", this);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    auto* form = new QFormLayout;
    form->addRow("Enter Search Information:", edSearchFor);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgSearchBy);
    layout->addLayout(form);
    layout->addLayout(buttons);
    FormCreate();
}

void TFindOrderDlg::FormCreate() {
    found_ = false;
    rgSearchBy->setItemIndex(0);
    edSearchFor->setText("1000");
}

void TFindOrderDlg::btnOkClick() {
    // With no item chosen the search falls back to Order Number.
    const int index = rgSearchBy->itemIndex() < 0 ? 0 : rgSearchBy->itemIndex();
    const OrderSearchKind& kind = kKinds[index];
    const std::string text = xbTrimBoth(ui::toAnsi(edSearchFor->text()));
    try {
        orders_.SetIndexName(kind.tag);
        bool found = false;
        if (index == 0) {
            // A text that is no order number counts as a miss without calling Locate.
            int number = 0;
            found =
                orderNumberText(text, number) && orders_.Locate(kind.column, Variant(number), 0);
        } else {
            found = orders_.Locate(kind.column, Variant(text), 0);
        }
        if (found) {
            found_ = true;
            accept();
            return;
        }
        // A miss whose current row already holds the text in the searched column returns with no
        // message and no change of choice.
        if (!orders_.IsEmpty() && rec::trimmed(orders_, kind.column) == text) return;
    } catch (const std::exception& e) {
        // A dataset error shows its message and skips both the choice change and "Record Not
        // Found".
        ui::error(ui::fromAnsi(e.what()));
        return;
    }
    if (index == kLicense || index == kVin) rgSearchBy->setItemIndex(index + 1);
    ui::information("Record Not Found");
}

void TFindOrderDlg::btnCancelClick() {
    found_ = false;
    reject();
}
