/*
 * Builds the "Lien Sale Print Job Setup" dialog: a three-item job radio group preselected on
 * FullBatch, a cert-number box, a date box and their labels, and a standard OK/Cancel box that
 * only accepts or rejects. FormCreate, called last in the constructor, hides the number and the
 * date with their labels. Each later choice of job shows those four widgets only for
 * CustomerCopiesOnly. After OK the caller reads job(), certNumber() and mailDate().
 */
#include "app/print/frm_print_job_selection.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/cert_box.h"
#include "app/print/dialog_dates.h"
#include "documents/cert_numbers.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"
#include "platform/ui/radio_group.h"

TfrmPrintJobSelection::TfrmPrintJobSelection(QWidget* owner) : TDatedDialog(owner) {
    setObjectName("frmPrintJobSelection");
    setWindowTitle("Lien Sale Print Job Setup");
    RzRadioGroup1 = ui::named(new TRadioGroup("Select Print Job Type",
                                              {"Full Batch (Mailing and Customer Copies)",
                                               "Mailing Copies Only", "Customer Copies Only"},
                                              this),
                              "RzRadioGroup1");
    // The item order matches the Job enum, and job() returns the index unchanged: 0 is FullBatch,
    // 1 MailingCopiesOnly and 2 CustomerCopiesOnly.
    RzRadioGroup1->setItemIndex(FullBatch);
    edCertNumber = ui::named(new QLineEdit(this), "edCertNumber");
    makeCertBox(edCertNumber);
    edMailDate = ui::named(new TDateBox(this), "edMailDate");
    edMailDate->setDate(programDay());
    lbCertNumber = new QLabel("Cert Number:", this);
    lbMailDate = new QLabel("Mailing Date:", this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOk");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(RzRadioGroup1, &TRadioGroup::itemChosen, this,
            &TfrmPrintJobSelection::RzRadioGroup1Click);
    auto* form = new QFormLayout;
    form->addRow(lbCertNumber, edCertNumber);
    form->addRow(lbMailDate, edMailDate);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RzRadioGroup1);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // FormCreate must run after the widgets exist, since it dereferences them. With FullBatch
    // preselected, starting hidden agrees with what RzRadioGroup1Click would decide.
    FormCreate();
}

void TfrmPrintJobSelection::FormCreate() {
    for (QWidget* w : {static_cast<QWidget*>(edCertNumber), static_cast<QWidget*>(edMailDate),
                       static_cast<QWidget*>(lbCertNumber), static_cast<QWidget*>(lbMailDate)})
        w->setVisible(false);
}

void TfrmPrintJobSelection::RzRadioGroup1Click() {
    // For example, choosing "Mailing Copies Only" (index 1) hides the four widgets, and choosing
    // "Customer Copies Only" (index 2) shows them.
    const bool shown = job() == CustomerCopiesOnly;
    for (QWidget* w : {static_cast<QWidget*>(edCertNumber), static_cast<QWidget*>(edMailDate),
                       static_cast<QWidget*>(lbCertNumber), static_cast<QWidget*>(lbMailDate)})
        w->setVisible(shown);
}

int TfrmPrintJobSelection::job() const { return RzRadioGroup1->itemIndex(); }

std::string TfrmPrintJobSelection::certNumber() const {
    // Surrounding spaces are dropped, so " 123 " gives "123"; an empty box gives an empty string.
    return ui::toAnsi(edCertNumber->text().trimmed());
}

TDateTime TfrmPrintJobSelection::mailDate() const {
    if (edMailDate->isHidden()) return dates::Now();
    return dayOfDate(edMailDate->date());
}
