#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "RLI Records": one interested party of an order in its boxes, all in capitals. The dialog has
// no code of its own; the party editor fills the boxes and reads them after OK.
class TfrmRLIs : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmRLIs(QWidget* owner = nullptr);

    QLineEdit *edOrder, *edType, *edCert, *edName, *edName2, *edAddress, *edCity, *edState, *edZip,
        *EDplus4;
    QPushButton *btnOK, *btnCancel;
};
