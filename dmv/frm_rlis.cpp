/*
 * Builds the fixed "RLI Records" form: ten upper-case line edits in a form layout, the zip and
 * plus-four on one row, and OK and Cancel connected directly to accept and reject. It also
 * registers captions for the RPI table's columns. The widths come from each edit's maximum length,
 * so a value of full length fits.
 */
#include "dmv/frm_rlis.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/row_changes.h"
#include "platform/ui/upper_case.h"
#include "platform/ui/whole_text.h"

TfrmRLIs::TfrmRLIs(QWidget* owner) : QDialog(owner) {
    setObjectName("frmRLIs");
    // The question about a party changed on two workstations names its boxes.
    rec::showColumnsAs("RPI", {{"ORDER", "Order #"},
                               {"TYPE", "Type"},
                               {"CERTNO", "Cert #"},
                               {"NAME", "Name"},
                               {"NAME2", "Add/Name2"},
                               {"ADDRESS", "Address"},
                               {"CITY", "City"},
                               {"STATE", "State"},
                               {"ZIP", "Zip"}});
    setWindowTitle("RLI Records");

    // The number given to upperCaseEdit comes back as the edit's maxLength, which the width code
    // below reads.
    edOrder = ui::upperCaseEdit(this, "edOrder");
    edOrder->setReadOnly(true);
    edType = ui::upperCaseEdit(this, "edType", 1);
    edCert = ui::upperCaseEdit(this, "edCert", 22);
    edName = ui::upperCaseEdit(this, "edName", 30);
    edName2 = ui::upperCaseEdit(this, "edName2", 30);
    edAddress = ui::upperCaseEdit(this, "edAddress", 30);
    edCity = ui::upperCaseEdit(this, "edCity", 20);
    edState = ui::upperCaseEdit(this, "edState", 2);
    edZip = ui::upperCaseEdit(this, "edZip", 5);
    EDplus4 = ui::upperCaseEdit(this, "EDplus4", 4);
    // The short fields are capped so the form layout does not stretch them to the width of the
    // long ones.
    for (QLineEdit* e : {edOrder, edType, edState}) e->setMaximumWidth(90);
    edZip->setMaximumWidth(70);
    EDplus4->setMaximumWidth(60);
    // A certified number and a name show whole; a longer value shows its start and a tip.
    edCert->setMinimumWidth(
        edCert->fontMetrics().horizontalAdvance(QString(edCert->maxLength(), QChar('0'))) + 12);
    // edCert is sized differently: its maxLength of 22 '0' glyphs measured in its font plus 12
    // pixels. With a '0' 7 pixels wide that is 22*7+12 = 166. These four use widthForCharacters on
    // their own maxLength.
    for (QLineEdit* e : {edName, edName2, edAddress, edCity})
        e->setMinimumWidth(ui::widthForCharacters(e, e->maxLength()));
    ui::showStartAndWholeIn(this);

    auto* form = new QFormLayout;
    form->addRow("Order #:", edOrder);
    form->addRow("Type:", edType);
    form->addRow("Cert #:", edCert);
    form->addRow("Name:", edName);
    form->addRow("Add/Name2:", edName2);
    form->addRow("Address:", edAddress);
    form->addRow("City:", edCity);
    form->addRow("State:", edState);
    // The trailing stretch keeps the zip and plus-four at their capped widths, packed to the left.
    auto* zip = new QHBoxLayout;
    zip->addWidget(edZip);
    zip->addWidget(new QLabel("-", this));
    zip->addWidget(EDplus4);
    zip->addStretch();
    form->addRow("Zip:", zip);

    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    // OK does no validation of its own; the boxes are read by whoever opened the dialog after
    // accept.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}
