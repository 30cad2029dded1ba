/*
 * Builds the two modem dialogs, the log-in settings box and the line configuration box. Each one
 * only lays out its fields and buttons and wires OK to accept and Cancel to reject. The caller
 * fills the boxes before showing a dialog and reads them back after exec returns, so neither
 * dialog reads or writes a table or the settings file itself.
 */
#include "dmv/terminal/frm_setup_modem.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/named.h"

using ui::named;

TfrmSetupModem::TfrmSetupModem(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmSetupModem");
    setWindowTitle("Setup Modem");
    auto* group = named(new QGroupBox("Login Settings", this), "GroupBox1");
    edLogin = named(new QLineEdit(group), "edLogin");
    edPassword = named(new QLineEdit(group), "edPassword");
    // Masked, so the typed characters are not shown on screen.
    edPassword->setEchoMode(QLineEdit::Password);
    edPath = named(new QLineEdit(group), "edPath");
    edPhone = named(new QLineEdit(group), "edPhone");
    // Caps typed input at 20 characters for the log-in, the password and the phone number, and at
    // 60 for the path.
    edLogin->setMaxLength(20);
    edPassword->setMaxLength(20);
    edPath->setMaxLength(60);
    edPhone->setMaxLength(20);
    auto* form = new QFormLayout(group);
    form->addRow("Login", edLogin);
    form->addRow("Prwd:", edPassword);
    form->addRow("Download Path:", edPath);
    form->addRow("Phone Number:", edPhone);
    btnOk = named(new QPushButton("OK", this), "btnOk");
    // Pressing Enter in any box triggers OK.
    btnOk->setDefault(true);
    btnCancel = named(new QPushButton("Cancel", this), "btnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    // Only this button sets Cancelled. Escape or closing the window also rejects but leaves it
    // false, so in those cases the caller still stores the boxes.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        Cancelled = true;
        reject();
    });
}

TfrmModemConfig::TfrmModemConfig(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmModemConfig");
    setWindowTitle("Line Configuration");
    edDevice = named(new QLineEdit(this), "edDevice");
    edSpeed = named(new QLineEdit(this), "edSpeed");
    edInit = named(new QLineEdit(this), "edInit");
    auto* form = new QFormLayout;
    form->addRow("Device:", edDevice);
    form->addRow("Speed:", edSpeed);
    form->addRow("Init:", edInit);
    btnOk = named(new QPushButton("OK", this), "btnOk");
    btnCancel = named(new QPushButton("Cancel", this), "btnCancel");
    btnOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    // Unlike the setup dialog, Cancel here only rejects, and no flag records which way the dialog
    // was left.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}
