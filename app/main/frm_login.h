#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The login dialog: user id and password, both turned into upper case and at most 10
// characters; Login closes it with the OK result, Cancel with the Cancel result. The window
// that shows it reads the two edits.
class TfrmLogin : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmLogin(QWidget* owner = nullptr);

    QLineEdit* edUserID;
    QLineEdit* edPassword;
    QPushButton* btnLogin;
    QPushButton* btnCancel;
};
