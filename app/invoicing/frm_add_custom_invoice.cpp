/*
 * Dialog that asks for a lien number, a process date and a fee type for a custom invoice line.
 * Leaving the number box looks the order up through lookUp_ and fills the date box from what it
 * returns. line() reads the three boxes into a billing::CustomLine, or gives an error text and no
 * line. The fee type combo is filled from CustomFeeTypes in order, so the selected index is taken
 * as the fee type.
 */
#include "app/invoicing/frm_add_custom_invoice.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

#include "app/number_box.h"
#include "data/text_helpers.h"
#include "platform/core/typed_date.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/named.h"

using ui::named;

TfrmAddCustomInvoice::TfrmAddCustomInvoice(QWidget* owner, OrderLookUp lookUp)
    : TDatedDialog(owner), lookUp_(std::move(lookUp)) {
    // An empty process date is taken as none.
    emptyDatesAllowed_ = true;
    setObjectName("frmAddCustomInvoice");
    setWindowTitle("Add Custom Invoice");
    edOrderNumber = named(new QLineEdit(this), "edOrderNumber");
    takeWholeNumbers(edOrderNumber);
    numbersChecked_ = true;
    edMailDate = named(new TDateBox(this), "edMailDate");
    cbFeeType = named(new QComboBox(this), "cbFeeType");
    for (const std::string& type : billing::CustomFeeTypes())
        cbFeeType->addItem(ui::fromAnsi(type));

    auto* form = new QFormLayout;
    form->addRow("Lien Number:", edOrderNumber);
    form->addRow("Process Date:", edMailDate);
    form->addRow("Billing Type:", cbFeeType);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ui::okCancelButtons(this));

    connect(edOrderNumber, &QLineEdit::editingFinished, this,
            &TfrmAddCustomInvoice::edOrderNumberExit);
}

void TfrmAddCustomInvoice::edOrderNumberExit() {
    bool ok = false;
    const int orderNo = edOrderNumber->text().trimmed().toInt(&ok);
    // A number that does not parse, or no lookup function, leaves the date and the focus
    // unchanged.
    if (!ok || !lookUp_) return;
    // A lookup that gives no date keeps the typed date, but the focus still moves on to the fee
    // type.
    if (const std::optional<TDateTime> mailed = lookUp_(orderNo))
        edMailDate->setText(ui::fromAnsi(InVal(*mailed)));
    cbFeeType->setFocus();
}

// On failure `error` holds a conversion message naming the bad text and nothing else is set; an
// empty date box gives a process date of 0, not an error.
std::optional<billing::CustomLine> TfrmAddCustomInvoice::line(std::string& error) const {
    billing::CustomLine line;
    bool ok = false;
    const QString number = edOrderNumber->text().trimmed();
    line.lienNo = number.toInt(&ok);
    if (!ok) {
        error = "'" + ui::toAnsi(number) + "' is not a valid integer value";
        return std::nullopt;
    }
    const std::string date = edMailDate->typedText();
    if (date.empty()) {
        line.processDate = 0;
    } else if (!dates::TryTypedDate(date, line.processDate)) {
        error = "'" + date + "' is not a valid date";
        return std::nullopt;
    }
    // Drops the time of day, e.g. 45000.75 becomes 45000.
    line.processDate = std::floor(line.processDate);
    // With no item selected currentIndex() is -1, which is taken as fee type 0.
    line.feeType = cbFeeType->currentIndex() < 0 ? 0 : cbFeeType->currentIndex();
    return line;
}
