/*
 * Builds the "Report Selector" dialog: a date box starting on programDay, a cert-number box and
 * OK/Cancel buttons that only accept or reject. The form also holds a frameless, read-only
 * FormCount box and its label, both hidden. After OK the caller reads mailDate() and certNumber().
 */
#include "app/print/frm_report_selector.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/cert_box.h"
#include "app/print/dialog_dates.h"
#include "documents/cert_numbers.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"

TfrmReportSelector::TfrmReportSelector(QWidget* owner) : TDatedDialog(owner) {
    setObjectName("frmReportSelector");
    setWindowTitle("Report Selector");
    edMailDate = ui::named(new TDateBox(this), "edMailDate");
    edMailDate->setDate(programDay());
    edCertNumber = ui::named(new QLineEdit(this), "edCertNumber");
    makeCertBox(edCertNumber);
    lbPrinting = ui::named(new QLabel("Printing Requested Report:", this), "lbPrinting");
    FormCount = ui::named(new QLineEdit(this), "FormCount");
    FormCount->setFrame(false);
    FormCount->setReadOnly(true);
    lbPrinting->hide();
    FormCount->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow("Mail Date:", edMailDate);
    form->addRow("Certified Mail Number:", edCertNumber);
    // Both halves of this row are hidden, so the row takes no room unless a caller shows them.
    form->addRow(lbPrinting, FormCount);
    form->addRow(buttons);
}

TDateTime TfrmReportSelector::mailDate() const { return dayOfDate(edMailDate->date()); }

// Unlike the batch and print-job dialogs, the text is not trimmed here, so any spaces typed stay
// in the number.
std::string TfrmReportSelector::certNumber() const { return ui::toAnsi(edCertNumber->text()); }
