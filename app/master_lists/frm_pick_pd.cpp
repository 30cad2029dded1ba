/*
 * Lets the user pick one law enforcement agency among those serving a county. FormShow reads the
 * county code from the hidden edCounty, so it must run after that box is set. It asks
 * agenciesOfCounty for the names and codes, and keeps the codes in codes_ in the same order as the
 * combo's items, so a combo index is also an index into codes_. Each choice locates that code in
 * the agency table, copies its address into the read-only boxes and puts the code into the hidden
 * edPDCode.
 */
#include "app/master_lists/frm_pick_pd.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/master_lists/agency_pick.h"
#include "data/record_fields.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/named.h"

TfrmPickPD::TfrmPickPD(QWidget* owner, TXbDataSet& agencies) : QDialog(owner), agencies_(agencies) {
    setObjectName("frmPickPD");
    setWindowTitle("Pick Law Enforment Agency");
    cbAgencies = ui::named(new QComboBox(this), "cbAgencies");
    auto readOnly = [this](const char* name) {
        auto* edit = ui::named(new QLineEdit(this), name);
        edit->setReadOnly(true);
        return edit;
    };
    edAddress = readOnly("edAddress");
    edCity = readOnly("edCity");
    edState = readOnly("edState");
    edZip = readOnly("edZip");
    edCounty = readOnly("edCounty");
    edPDCode = readOnly("edPDCode");
    // Both stay hidden: edCounty brings the county in and edPDCode carries the chosen code out.
    edCounty->hide();
    edPDCode->hide();
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Help)->setText("&Help");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cbAgencies, &QComboBox::currentIndexChanged, this, &TfrmPickPD::cbAgenciesChange);

    auto* form = new QFormLayout;
    form->addRow("Agency:", cbAgencies);
    form->addRow("Address:", edAddress);
    form->addRow("City:", edCity);
    form->addRow("State:", edState);
    form->addRow("Zip:", edZip);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(edCounty);
    layout->addWidget(edPDCode);
    layout->addWidget(buttons);
}

void TfrmPickPD::FormShow() {
    const CountyAgencies found = agenciesOfCounty(agencies_, ui::toAnsi(edCounty->text()));
    codes_ = found.codes;
    {
        // Without the blocker, the first addItem would move the index to 0 and run
        // cbAgenciesChange mid-rebuild. The first agency is shown once, below, instead.
        const QSignalBlocker quiet(cbAgencies);
        cbAgencies->clear();
        for (const std::string& name : found.names) cbAgencies->addItem(ui::fromAnsi(name));
        // With no agencies, the combo is left with no item chosen (-1).
        cbAgencies->setCurrentIndex(codes_.empty() ? -1 : 0);
    }
    // The boxes are cleared first. An empty county, or a first code the table cannot find,
    // therefore leaves them blank with edPDCode empty.
    for (QLineEdit* e : {edAddress, edCity, edState, edZip, edPDCode}) e->clear();
    if (!codes_.empty()) showAgency(codes_.front());
}

void TfrmPickPD::cbAgenciesChange() {
    const int index = cbAgencies->currentIndex();
    // Index -1 (an empty combo) and any index past codes_ are ignored.
    if (index >= 0 && index < static_cast<int>(codes_.size())) showAgency(codes_[index]);
}

bool TfrmPickPD::showAgency(const std::string& code) {
    // Locate moves the table's cursor onto the agency, so the PADD, PCITY, PSTATE and PZIP fields
    // are read from that row. When Locate fails, no box changes.
    if (!agencies_.Locate("AGENCY", Variant(code), 0)) return false;
    edAddress->setText(ui::fromAnsi(rec::trimmed(agencies_, "PADD")));
    edCity->setText(ui::fromAnsi(rec::trimmed(agencies_, "PCITY")));
    edState->setText(ui::fromAnsi(rec::trimmed(agencies_, "PSTATE")));
    edZip->setText(ui::fromAnsi(rec::trimmed(agencies_, "PZIP")));
    edPDCode->setText(ui::fromAnsi(code));
    return true;
}
