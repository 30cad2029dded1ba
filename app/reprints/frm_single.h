#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TRadioGroup;
class TXbDataSet;

// "Single Form Reprint": the order number and its certified number, and the document or packet
// to print. Typing another order number only shows that order's certified number: the command
// prints the order on screen.
class TfrmSingle : public QDialog {
    Q_OBJECT

  public:
    // `orders` is the order browse dataset the typed number is looked up in.
    TfrmSingle(TXbDataSet& orders, QWidget* owner = nullptr);

    // Looks the typed order number up in tbOrders and shows its certified number; HOLD and
    // TOWTYPE go to the hidden boxes. Nothing for a blank or unknown number.
    void edOrderExit();

    QLineEdit *edOrder, *edCertNumber, *edHold, *edTowType;
    TRadioGroup* rgForms;
    QPushButton *btnOk, *msCancel;

  private:
    TXbDataSet& orders_;
};
