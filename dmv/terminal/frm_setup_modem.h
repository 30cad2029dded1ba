#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Setup Modem": the log-in settings of MODEM.DBF. The password box is masked and never
// filled from the table.
class TfrmSetupModem : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmSetupModem(QWidget* parent);

    QLineEdit* edLogin;
    QLineEdit* edPassword;
    QLineEdit* edPath;
    QLineEdit* edPhone;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    // Cancel was clicked: the row keeps what it held (any other way out stores the boxes).
    bool Cancelled = false;
};

// "Line Configuration": the device, speed and init string of settings section "Modem".
class TfrmModemConfig : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmModemConfig(QWidget* parent);

    QLineEdit* edDevice;
    QLineEdit* edSpeed;
    QLineEdit* edInit;
    QPushButton* btnOk;
    QPushButton* btnCancel;
};
