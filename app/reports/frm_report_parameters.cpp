/*
 * Builds the Posting Sheets parameter dialog: a date box, a customer combo and four check boxes,
 * where ticking "All Customers" disables the combo; the caller fills the names and reads the
 * controls after OK.
 */
#include "app/reports/frm_report_parameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/dialogs/date_box.h"
#include "data/text_helpers.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/named.h"

TfrmReportParameters::TfrmReportParameters(QWidget* owner) : QDialog(owner) {
    setObjectName("frmReportParameters");
    setWindowTitle("Report Parameters");
    edReportDate = ui::named(new TDateBox(this), "edReportDate");
    cbCustomers = ui::named(new QComboBox(this), "cbCustomers");
    const auto box = [this](const char* caption, const char* name) {
        return ui::named(new QCheckBox(caption, this), name);
    };
    ckbAllCustomers = box("All Customers", "ckbAllCustomers");
    ckbLongs = box("Longs", "ckbLongs");
    cbkShorts = box("Shorts", "cbkShorts");
    cbkDisposals = box("Disposal", "cbkDisposals");
    // Wired to clicked, which Qt emits on a user click but not on setChecked, so a box ticked in
    // code leaves the combo enabled.
    connect(ckbAllCustomers, &QCheckBox::clicked, this,
            &TfrmReportParameters::ckbAllCustomersClick);

    QDialogButtonBox* buttons = ui::okCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Report Date:", this));
    layout->addWidget(edReportDate);
    layout->addWidget(new QLabel("Select Customer", this));
    layout->addWidget(cbCustomers);
    for (QCheckBox* choice : {ckbAllCustomers, ckbLongs, cbkShorts, cbkDisposals})
        layout->addWidget(choice);
    layout->addWidget(buttons);
}

void TfrmReportParameters::setCustomers(const std::vector<std::string>& names) {
    cbCustomers->clear();
    for (const std::string& name : names) cbCustomers->addItem(ui::fromAnsi(name));
    // Index -1 leaves no name chosen, so a caller must check the index before using it.
    cbCustomers->setCurrentIndex(-1);
}

std::string TfrmReportParameters::reportDateText() const { return edReportDate->typedText(); }

void TfrmReportParameters::ckbAllCustomersClick() {
    // Enabled only while the box is unticked, when one customer must come from the combo.
    cbCustomers->setEnabled(!ckbAllCustomers->isChecked());
}
