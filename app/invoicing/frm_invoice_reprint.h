#pragma once

#include <QDialog>

#include "platform/core/date_format.h"

class QDateEdit;
class QLineEdit;

// "Invoice Reprint Settings": the invoice date and the range of invoice numbers to print
// again.
class TfrmInvoiceReprint : public QDialog {
    Q_OBJECT

  public:
    // `today` presets the date, `highest` (the highest invoice number) the ending number.
    TfrmInvoiceReprint(QWidget* owner, TDateTime today, int highest);

    TDateTime invoiceDate() const;

    QDateEdit* dtInvDate;
    QLineEdit *edStartingInvNo, *edEndingInvNo;
};
