/*
 * Edits one ledger row, an invoice or a receipt. fill shows an entry, and entry reads the controls
 * back. The type radio group decides which number box is open; choosing a type zeroes the other
 * number. With a proposer set, each type choice draws fresh numbers. Without one, switching type
 * reverses the amount, with typeShown_ tracking which type the amount reflects.
 */
#include "app/accounting/frm_add_inv_receipt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/ms_currency_edit.h"
#include "app/number_box.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/named.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/upper_case.h"

using ui::named;

TfrmAddInvReceipt::TfrmAddInvReceipt(QWidget* owner) : TDatedDialog(owner) {
    // Either day may be left empty; one typed must be a day.
    emptyDatesAllowed_ = true;
    setObjectName("frmAddInvReceipt");
    setWindowTitle("Add Invoices/Receipt");
    edInvNo = named(new QLineEdit(this), "edInvNo");
    edRecpNo = named(new QLineEdit(this), "edRecpNo");
    // Both number boxes accept whole numbers only.
    for (QLineEdit* number : {edInvNo, edRecpNo}) takeWholeNumbers(number);
    edIDate = named(new TDateBox(this), "edIDate");
    // Customer reference: upper case, at most 20 characters.
    edCusRefer = ui::upperCaseEdit(this, "edCusRefer", 20);
    edInvAmount = named(new TmsCurrencyEdit(this), "edInvAmount");
    edInvAmount->setAlignment(Qt::AlignRight);
    edPdDate = named(new TDateBox(this), "edPdDate");
    gpInvoiceType =
        named(new TRadioGroup("Invoice Type", {"Invoice", "Receipt"}, this), "gpInvoiceType");
    edNotes = named(new QPlainTextEdit(this), "edNotes");
    // Each type chosen by the user runs gpInvoiceTypeClick.
    connect(gpInvoiceType, &TRadioGroup::itemChosen, this, [this] { gpInvoiceTypeClick(); });

    auto* form = new QFormLayout;
    form->addRow("Invoice Number:", edInvNo);
    form->addRow("Receipt Number:", edRecpNo);
    form->addRow("Date:", edIDate);
    form->addRow("Customer Reference:", edCusRefer);
    form->addRow("Amount:", edInvAmount);
    form->addRow("Date Paid:", edPdDate);
    form->addRow(gpInvoiceType);
    form->addRow("Invoice Messsage:", edNotes);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    QDialogButtonBox* buttons = ui::okCancelButtons(this);
    btnOk = buttons->button(QDialogButtonBox::Ok);
    btnCancel = buttons->button(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
}

void TfrmAddInvReceipt::fill(const ledger::Entry& e) {
    edInvNo->setText(QString::number(e.invNo));
    edRecpNo->setText(QString::number(e.receiptNo));
    edIDate->setText(QString::fromStdString(e.date));
    edPdDate->setText(QString::fromStdString(e.paidDate));
    edCusRefer->setText(ui::fromAnsi(e.cusRefer));
    edNotes->setPlainText(ui::fromAnsi(e.notes));
    edInvAmount->setValue(e.amount.toDouble());
    {
        // Blocked so that showing the stored type neither zeroes a number nor reverses the amount;
        // typeShown_ is then set to that type.
        const QSignalBlocker quiet(gpInvoiceType);
        gpInvoiceType->setItemIndex(e.receipt ? 1 : 0);
    }
    typeShown_ = gpInvoiceType->itemIndex();
    // A row edited shows its numbers as stored; the adding commands' type proposes at once.
    if (propose_)
        gpInvoiceTypeClick();
    else
        showTypeBoxes();
}

void TfrmAddInvReceipt::showTypeBoxes() {
    // Each type takes only its own number: an invoice with a receipt number could read as a
    // payment.
    const bool receipt = gpInvoiceType->itemIndex() == 1;
    edInvNo->setEnabled(!receipt);
    edRecpNo->setEnabled(receipt);
}

ledger::Entry TfrmAddInvReceipt::entry() const {
    ledger::Entry e;
    e.receipt = gpInvoiceType->itemIndex() == 1;
    // Both numbers are read whatever the type; the closed box holds 0 once a type has been chosen.
    e.invNo = wholeNumberIn(edInvNo);
    e.receiptNo = wholeNumberIn(edRecpNo);
    e.date = edIDate->typedText();
    e.paidDate = edPdDate->typedText();
    e.cusRefer = ui::toAnsi(edCusRefer->text());
    e.notes = ui::toAnsi(edNotes->toPlainText());
    // The amount passes through a double on its way to Currency.
    e.amount = Currency::fromDouble(edInvAmount->Value());
    return e;
}

void TfrmAddInvReceipt::gpInvoiceTypeClick() {
    showTypeBoxes();
    // The type chosen drops the other type's number: a payment carries invoice number 0.
    if (gpInvoiceType->itemIndex() < 0) return;
    const bool receipt = gpInvoiceType->itemIndex() == 1;
    (receipt ? edInvNo : edRecpNo)->setText("0");
    // A row edited keeps its stored amount under the other type: a payment's shows reversed.
    if (!propose_ && typeShown_ >= 0 && typeShown_ != gpInvoiceType->itemIndex())
        edInvAmount->setValue(-edInvAmount->Value());
    typeShown_ = gpInvoiceType->itemIndex();
    // A dialog that edits stops here and keeps its stored numbers.
    if (!propose_) return;
    // The proposer fills both boxes. For a receipt it gives invoice number 0 and a drawn receipt
    // number.
    const auto [invNo, receiptNo] = propose_(gpInvoiceType->itemIndex() == 1);
    edInvNo->setText(QString::number(invNo));
    edRecpNo->setText(QString::number(receiptNo));
}
