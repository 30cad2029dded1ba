/*
 * Shows the nine billing prices of TRates as money boxes. kBoxes pairs each box member with its
 * TRates price, object name, label and RATES column. The constructor, fill and take all walk that
 * table, so the boxes' order and layout come from it. The constructor also registers each column's
 * caption for the RATES table.
 */
#include "app/accounting/frm_rates.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ms_currency_edit.h"
#include "billing/money_text.h"
#include "data/row_changes.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/named.h"

namespace {

// Each box with the price it holds, in the order of the three columns.
struct PriceBox {
    // Pointers to members: `this->*box` picks this dialog's box, and `rates.*price` picks that
    // price in a TRates.
    TmsCurrencyEdit* TfrmRates::*box;
    Currency TRates::*price;
    const char* name;
    const char* label;
    const char* column;  // of RATES.DBF
};
const PriceBox kBoxes[] = {
    {&TfrmRates::edLienFee, &TRates::Lien_Fee, "edLienFee", "Lien Fee:", "LIEN_FEE"},
    {&TfrmRates::edAddFee, &TRates::Add_Fee, "edAddFee", "Ad Fee:", "ADD_FEE"},
    {&TfrmRates::edOsMVRFee, &TRates::OS_Mvr, "edOsMVRFee", "OS MVR:", "OS_MVR"},
    {&TfrmRates::edCancelFee, &TRates::Cancel, "edCancelFee", "Cancel Fee:", "CANCEL"},
    {&TfrmRates::edAddKSRFee, &TRates::Add_Ksr, "edAddKSRFee", "Add KSR Fee:", "ADD_KSR"},
    {&TfrmRates::edPostage, &TRates::Postage, "edPostage", "Postage:", "POSTAGE"},
    {&TfrmRates::edCertFee, &TRates::Cert_Fee, "edCertFee", "Cert Fee:", "CERT_FEE"},
    {&TfrmRates::edRePrintFee, &TRates::Reprint, "edRePrintFee", "Re Print:", "REPRINT"},
    {&TfrmRates::edSReportFee, &TRates::SReport, "edSReportFee", "S Report:", "SREPORT"},
};

}  // namespace

TfrmRates::TfrmRates(QWidget* owner) : QDialog(owner) {
    setObjectName("frmRates");
    setWindowTitle("RLI Records");
    // The question about a price changed on two workstations names it by its label.
    std::vector<rec::ShownColumn> captions;
    for (const PriceBox& b : kBoxes) {
        const std::string label = b.label;
        // The caption is the label up to its colon: "Lien Fee:" gives "Lien Fee".
        captions.push_back({b.column, label.substr(0, label.find(':')), true});
    }
    rec::showColumnsAs("RATES", std::move(captions));
    auto* grid = new QGridLayout;
    // The count of 9 matches the entries of kBoxes.
    for (int i = 0; i < 9; ++i) {
        const PriceBox& b = kBoxes[i];
        auto* edit = ui::named(new TmsCurrencyEdit(this), b.name);
        edit->setDisplayFormat(billing::kMoneyEditFormat);
        this->*b.box = edit;
        // Three columns of three, each label above its box.
        const int column = i / 3, row = (i % 3) * 2;
        grid->addWidget(new QLabel(b.label, this), row, column);
        grid->addWidget(edit, row + 1, column);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    QDialogButtonBox* buttons = ui::okCancelButtons(this);
    btnOk = buttons->button(QDialogButtonBox::Ok);
    btnCancel = buttons->button(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
}

void TfrmRates::fill(const TRates& rates) {
    // Each price goes through a double to the box.
    for (const PriceBox& b : kBoxes) (this->*b.box)->setValue((rates.*b.price).toDouble());
}

void TfrmRates::take(TRates& rates) const {
    // Each box's double becomes a Currency in the matching TRates member.
    for (const PriceBox& b : kBoxes) rates.*b.price = Currency::fromDouble((this->*b.box)->Value());
}
