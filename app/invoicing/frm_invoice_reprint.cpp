/*
 * Builds the reprint settings dialog: a date box preset to today's whole day, and two number boxes
 * for the range, starting at 1000 and ending at the highest invoice number. invoiceDate turns the
 * box's date back into a day count.
 */
#include "app/invoicing/frm_invoice_reprint.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

#include "app/number_box.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/named.h"

using ui::named;

namespace {
// Day 0 of TDateTime.
const QDate kDayZero(1899, 12, 30);
}  // namespace

TfrmInvoiceReprint::TfrmInvoiceReprint(QWidget* owner, TDateTime today, int highest)
    : TDatedDialog(owner) {
    setObjectName("frmInvoiceReprint");
    setWindowTitle("Invoice Reprint Settings");
    dtInvDate = named(new TDateBox(this), "dtInvDate");
    // TDateTime counts days from kDayZero. floor drops the time of day, so 45000.75 becomes 45000
    // and the box shows kDayZero plus 45000 days.
    dtInvDate->setDate(kDayZero.addDays(static_cast<qint64>(std::floor(today))));
    edStartingInvNo = named(new QLineEdit("1000", this), "edStartingInvNo");
    edEndingInvNo = named(new QLineEdit(QString::number(highest), this), "edEndingInvNo");
    for (QLineEdit* number : {edStartingInvNo, edEndingInvNo}) takeWholeNumbers(number);
    numbersChecked_ = true;

    auto* form = new QFormLayout;
    form->addRow("Enter an Invoice Date:", dtInvDate);
    form->addRow("Starting Invoice:", edStartingInvNo);
    form->addRow("Ending Invoice:", edEndingInvNo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ui::okCancelButtons(this));
}

TDateTime TfrmInvoiceReprint::invoiceDate() const {
    // This is the reverse of the constructor's conversion, so the result is always a whole number
    // of days.
    return static_cast<TDateTime>(kDayZero.daysTo(dtInvDate->date()));
}
