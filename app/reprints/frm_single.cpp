/*
 * Builds the single-form reprint dialog: an order-number box, a certified-number box, two hidden
 * boxes, a radio group of the captions that singleForms() lists, and OK and Cancel. When editing
 * of the order number finishes, edOrderExit looks the number up in the orders dataset given to the
 * constructor and fills the certified, HOLD and TOWTYPE boxes from that row. The dataset is held
 * by reference, so it must outlive the dialog, and a successful lookup moves its current row.
 */
#include "app/reprints/frm_single.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/number_box.h"
#include "app/whole_number.h"
#include "documents/cert_numbers.h"
#include "documents/single_forms.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/named.h"
#include "platform/ui/radio_group.h"
#include "xb_dataset.h"

TfrmSingle::TfrmSingle(TXbDataSet& orders, QWidget* owner) : QDialog(owner), orders_(orders) {
    setObjectName("frmSingle");
    setWindowTitle("Single Form Reprint");
    edOrder = ui::named(new QLineEdit(this), "edOrder");
    takeWholeNumbers(edOrder);
    edOrder->setMaxLength(20);
    edCertNumber = ui::named(new QLineEdit(this), "edCertNumber");
    edCertNumber->setMaxLength(kCertNumberBoxLength);
    edHold = ui::named(new QLineEdit(this), "edHold");
    // The hidden boxes carry the located row's HOLD and TOWTYPE for code that reads the dialog;
    // the user never sees them.
    edHold->hide();
    edTowType = ui::named(new QLineEdit(this), "edTowType");
    edTowType->hide();
    QStringList captions;
    for (const FormChoice& choice : singleForms()) captions << choice.caption;
    rgForms = ui::named(new TRadioGroup("Select Form", captions, this), "rgForms");
    // The first entry of singleForms() starts selected.
    rgForms->setItemIndex(0);
    QDialogButtonBox* buttons = ui::okCancelButtons(this);
    btnOk = ui::named(buttons->button(QDialogButtonBox::Ok), "btnOk");
    msCancel = ui::named(buttons->button(QDialogButtonBox::Cancel), "msCancel");
    connect(edOrder, &QLineEdit::editingFinished, this, &TfrmSingle::edOrderExit);

    auto* form = new QFormLayout;
    form->addRow("Order Number", edOrder);
    form->addRow("Cert Number:", edCertNumber);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(rgForms);
    layout->addWidget(buttons);
}

void TfrmSingle::edOrderExit() {
    // A text that is no order number finds nothing.
    const std::optional<int> number = parseWholeNumber(ui::toAnsi(edOrder->text()));
    // Text that does not parse as a whole number, or a number with no row, leaves all three boxes
    // as they were.
    if (!number || !orders_.Locate("ORDER", Variant(*number), 0)) return;
    edCertNumber->setText(ui::fromAnsi(orders_.FieldByName("DMV2").AsString()));
    edHold->setText(ui::fromAnsi(orders_.FieldByName("HOLD").AsString()));
    edTowType->setText(ui::fromAnsi(orders_.FieldByName("TOWTYPE").AsString()));
}
