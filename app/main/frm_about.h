#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// Help > About: a picture, the product name, the version and the rights notice, a short
// description of the product and a Close button.
class TfrmAbout : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmAbout(QWidget* owner = nullptr);

    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QPushButton* msColorBitBtn1;

  private slots:
    void myColorBitBtn1Click() { close(); }
};
