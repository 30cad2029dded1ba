/*
 * Builds the login dialog: two upper-case line edits capped at kMaxLength characters, the password
 * one masked, and Login and Cancel buttons that end the dialog with accept and reject.
 */
#include "app/main/frm_login.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/upper_case.h"

namespace {

// Ten characters per field, applied to both edits by ui::upperCaseEdit.
constexpr int kMaxLength = 10;

}  // namespace

TfrmLogin::TfrmLogin(QWidget* owner) : QDialog(owner) {
    setObjectName("frmLogin");
    setWindowTitle("Login");
    // No title-bar buttons: the dialog ends through Login or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    edUserID = ui::upperCaseEdit(this, "edUserID", kMaxLength);
    edPassword = ui::upperCaseEdit(this, "edPassword", kMaxLength);
    edPassword->setEchoMode(QLineEdit::Password);

    btnLogin = new QPushButton("Login", this);
    btnLogin->setObjectName("btnLogin");
    // As the default button, Login is triggered by Enter in either edit.
    btnLogin->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    connect(btnLogin, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow("UserID:", edUserID);
    form->addRow("Password:", edPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnLogin);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Focus starts in the user id edit, so typing begins there.
    edUserID->setFocus();
}
