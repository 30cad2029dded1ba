#include "app/accounting/frm_rates.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ms_currency_edit.h"
#include "billing/money_text.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/named.h"

namespace {

// Each box with the price it holds, in the order of the three columns.
struct PriceBox {
    TmsCurrencyEdit* TfrmRates::*box;
    Currency TRates::*price;
    const char* name;
    const char* label;
};
const PriceBox kBoxes[] = {
    {&TfrmRates::edLienFee, &TRates::Lien_Fee, "edLienFee", "Lien Fee:"},
    {&TfrmRates::edAddFee, &TRates::Add_Fee, "edAddFee", "Ad Fee:"},
    {&TfrmRates::edOsMVRFee, &TRates::OS_Mvr, "edOsMVRFee", "OS MVR:"},
    {&TfrmRates::edCancelFee, &TRates::Cancel, "edCancelFee", "Cancel Fee:"},
    {&TfrmRates::edAddKSRFee, &TRates::Add_Ksr, "edAddKSRFee", "Add KSR Fee:"},
    {&TfrmRates::edPostage, &TRates::Postage, "edPostage", "Postage:"},
    {&TfrmRates::edCertFee, &TRates::Cert_Fee, "edCertFee", "Cert Fee:"},
    {&TfrmRates::edRePrintFee, &TRates::Reprint, "edRePrintFee", "Re Print:"},
    {&TfrmRates::edSReportFee, &TRates::SReport, "edSReportFee", "S Report:"},
};

}  // namespace

TfrmRates::TfrmRates(QWidget* owner) : QDialog(owner) {
    setObjectName("frmRates");
    setWindowTitle("RLI Records");
    auto* grid = new QGridLayout;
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
    for (const PriceBox& b : kBoxes) (this->*b.box)->setValue((rates.*b.price).toDouble());
}

void TfrmRates::take(TRates& rates) const {
    for (const PriceBox& b : kBoxes) rates.*b.price = Currency::fromDouble((this->*b.box)->Value());
}
