/*
 * Builds one dialog shared by several invoice requests: an invoice-number row, a mailing date,
 * copies and a message box, with OK and Cancel below. Before running it, a caller hides what it
 * does not need through hideInvoiceNumber, numberOnly, dateOnly or messageOnly, then reads
 * request(). OK passes through the dated dialog's date check, which here lets an empty date box
 * through.
 */
#include "app/dialogs/find_invoice_dlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/dialogs/date_box.h"
#include "app/number_box.h"
#include "billing/billing_context.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"

TFindInvoiceDlg::TFindInvoiceDlg(QWidget* owner) : TDatedDialog(owner) {
    // The run asks for a date that was not typed.
    emptyDatesAllowed_ = true;
    setObjectName("FindInvoiceDlg");
    setWindowTitle("Find Invoice");
    Label1 = ui::named(new QLabel("Enter an Invoice Number:", this), "Label1");
    Edit1 = ui::named(new QLineEdit("1000", this), "Edit1");
    // numbersChecked_ stays false, so OK does not check this box's number.
    takeWholeNumbers(Edit1);
    dtMailDate = ui::named(new TDateBox(this), "dtMailDate");
    edCopies = ui::named(new QSpinBox(this), "edCopies");
    // Copies run from 0 to 99 with 1 preset; zero can be chosen.
    edCopies->setRange(0, 99);
    edCopies->setValue(1);
    edInvMessage = ui::named(new QPlainTextEdit(this), "edInvMessage");
    btnOk = ui::named(new QPushButton("OK", this), "btnOk");
    btnOk->setDefault(true);
    btnCancel = ui::named(new QPushButton("Cancel", this), "btnCancel");
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The form is kept so the hiding methods can hide a field together with its label through
    // setRowVisible.
    auto* form = form_ = new QFormLayout;
    form->addRow(Label1, Edit1);
    form->addRow("Enter an Mailing Date:", dtMailDate);
    form->addRow("Copies:", edCopies);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    messageLabel_ = new QLabel("Invoice Message ( To Be Used for All Invoices)", this);
    layout->addWidget(messageLabel_);
    layout->addWidget(edInvMessage);
    layout->addLayout(buttons);
    // The dialog opens ready for typing over its preset.
    Edit1->selectAll();
    Edit1->setFocus();
}

void TFindInvoiceDlg::hideInvoiceNumber() {
    Label1->hide();
    Edit1->hide();
}

void TFindInvoiceDlg::numberOnly() {
    form_->setRowVisible(dtMailDate, false);
    form_->setRowVisible(edCopies, false);
    messageLabel_->hide();
    edInvMessage->hide();
}

void TFindInvoiceDlg::dateOnly() {
    form_->setRowVisible(Edit1, false);
    form_->setRowVisible(edCopies, false);
    messageLabel_->hide();
    edInvMessage->hide();
}

// The message box itself stays shown; only its caption changes.
void TFindInvoiceDlg::messageOnly(const QString& caption) {
    hideInvoiceNumber();
    form_->setRowVisible(dtMailDate, false);
    form_->setRowVisible(edCopies, false);
    messageLabel_->setText(caption);
}

InvoiceRequest TFindInvoiceDlg::request() const {
    InvoiceRequest r;
    // typedText gives mm/dd/yyyy for a readable day and the trimmed text otherwise, so it is empty
    // for a blank box, which emptyDatesAllowed_ lets through.
    r.mailDate = dtMailDate->typedText();
    r.copies = edCopies->value();
    const QString text = edInvMessage->toPlainText();
    // Splitting an empty string would still give one empty line, so an empty box yields no lines.
    // Otherwise every line becomes one entry, blank lines included.
    if (!text.isEmpty())
        for (const QString& line : text.split('\n')) r.messageLines.push_back(ui::toAnsi(line));
    return r;
}
