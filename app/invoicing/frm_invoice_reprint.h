#pragma once

#include "app/dialogs/dated_dialog.h"
#include "platform/core/date_format.h"

class QLineEdit;

// "Invoice Reprint Settings": the invoice date and the range of invoice numbers to print
// again.
class TfrmInvoiceReprint : public TDatedDialog {
    Q_OBJECT

  public:
    // `today` presets the date, `highest` (the highest invoice number) the ending number.
    TfrmInvoiceReprint(QWidget* owner, TDateTime today, int highest);

    TDateTime invoiceDate() const;

    TDateBox* dtInvDate;
    QLineEdit *edStartingInvNo, *edEndingInvNo;
};
