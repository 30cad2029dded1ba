/*
 * Builds the Reprint Customer Liens dialog and gathers its values into a ReprintRequest. The
 * customer combo shows the names, and a copy of the codes is kept so the picked index maps to the
 * code at the same position. The two date boxes start on the program's day, and the radio groups
 * list the captions of lienGroups() and reprintForms() in order, so their indices point into those
 * lists.
 */
#include "app/reprints/frm_reprint_cus_liens.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/print/dialog_dates.h"
#include "documents/list_item.h"
#include "documents/reprints.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/named.h"
#include "platform/ui/radio_group.h"

namespace {

TDateBox* dateBox(QWidget* owner, const char* name) {
    auto* box = ui::named(new TDateBox(owner), name);
    // Both boxes start on programDay(), so an untouched range covers that one day.
    box->setDate(programDay());
    return box;
}

}  // namespace

TfrmRePrintCusLiens::TfrmRePrintCusLiens(const std::vector<std::string>& names,
                                         const std::vector<std::string>& codes, QWidget* owner)
    : TDatedDialog(owner), codes_(codes) {
    setObjectName("frmRePrintCusLiens");
    setWindowTitle("Reprint Customer Liens");
    cbCustomers = ui::named(new QComboBox(this), "cbCustomers");
    for (const std::string& name : names) cbCustomers->addItem(ui::fromAnsi(name));
    // Nothing is picked at first; request() then hands listItem the index -1.
    cbCustomers->setCurrentIndex(-1);
    edStartDate = dateBox(this, "edStartDate");
    edEndDate = dateBox(this, "edEndDate");
    QStringList groups, forms;
    for (const LienGroup& g : lienGroups()) groups << g.caption;
    for (const FormChoice& f : reprintForms()) forms << f.caption;
    rgLienType = ui::named(new TRadioGroup("Select Lien Type", groups, this), "rgLienType");
    rgLienType->setItemIndex(0);
    rgForms = ui::named(new TRadioGroup("Select Form", forms, this), "rgForms");
    rgForms->setItemIndex(0);
    QDialogButtonBox* buttons = ui::okCancelButtons(this);
    btnOk = ui::named(buttons->button(QDialogButtonBox::Ok), "btnOk");
    btnCancel = ui::named(buttons->button(QDialogButtonBox::Cancel), "btnCancel");

    auto* form = new QFormLayout;
    form->addRow("Select Customers:", cbCustomers);
    form->addRow("Start Date:", edStartDate);
    form->addRow("End Date", edEndDate);
    auto* choices = new QHBoxLayout;
    choices->addWidget(rgLienType);
    choices->addWidget(rgForms);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(choices);
    layout->addWidget(buttons);
}

ReprintRequest TfrmRePrintCusLiens::request() const {
    ReprintRequest r;
    r.customerCode = listItem(codes_, cbCustomers->currentIndex());
    // The dates are passed on as typed, not checked here.
    r.startDate = edStartDate->typedText();
    r.endDate = edEndDate->typedText();
    // Positions in lienGroups() and reprintForms(); -1 if nothing is checked, though both groups
    // start on item 0.
    r.lienGroup = rgLienType->itemIndex();
    r.form = rgForms->itemIndex();
    return r;
}
