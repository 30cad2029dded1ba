#pragma once

#include "app/dialogs/dated_dialog.h"

struct InvoiceRequest;
class TDateBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// "Find Invoice": an invoice number, or the mailing date, copies and message of an invoice
// run; each caller hides what it does not ask for.
class TFindInvoiceDlg : public TDatedDialog {
    Q_OBJECT

  public:
    explicit TFindInvoiceDlg(QWidget* owner = nullptr);

    // Hides the invoice-number label and box (the billing commands).
    void hideInvoiceNumber();
    // Asks for the invoice number alone (Find on the Invoicing tab).
    void numberOnly();
    // Asks for the date alone, in a small dialog (Fix Invoices).
    void dateOnly();
    // Only the message box, its label captioned `caption` (the statements' one message).
    void messageOnly(const QString& caption);
    // The mailing date as typed (empty while the box holds none), the copies and the message
    // lines.
    InvoiceRequest request() const;

    QLabel* Label1;
    QLineEdit* Edit1;
    TDateBox* dtMailDate;
    QSpinBox* edCopies;
    QPlainTextEdit* edInvMessage;
    QPushButton *btnOk, *btnCancel;

  private:
    QFormLayout* form_;
    QLabel* messageLabel_;
};
