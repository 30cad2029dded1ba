/*
 * Builds the "Select Batch" dialog: a date box starting on programDay and a cert-number box in a
 * form, with OK and Cancel buttons named btnOk and btnCancel that only accept or reject. date()
 * returns the box's day through dayOfDate, and certNumber() returns the trimmed number text; the
 * caller reads both once the dialog closes.
 */
#include "app/print/frm_select_batch.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/cert_box.h"
#include "app/print/dialog_dates.h"
#include "documents/cert_numbers.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"

TfrmSelectBatch::TfrmSelectBatch(QWidget* owner) : TDatedDialog(owner) {
    setObjectName("frmSelectBatch");
    setWindowTitle("Select Batch");
    dSelectDate = ui::named(new TDateBox(this), "dSelectDate");
    dSelectDate->setDate(programDay());
    edCertNo = ui::named(new QLineEdit(this), "edCertNo");
    makeCertBox(edCertNo);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOk");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow("Mail Date:", dSelectDate);
    form->addRow("Cert No:", edCertNo);
    form->addRow(buttons);
}

TDateTime TfrmSelectBatch::date() const { return dayOfDate(dSelectDate->date()); }

// Surrounding spaces are dropped, so " 77 " is read as "77".
std::string TfrmSelectBatch::certNumber() const { return ui::toAnsi(edCertNo->text().trimmed()); }
