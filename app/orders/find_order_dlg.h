#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class TXbDataSet;

// "Find Order": searches the orders browse dataset by one of six columns, each through its own
// tag. While the dialog is open a miss shows "Record Not Found" and the dialog stays for another
// try; a hit closes it with Found set and the dataset on the row, under the chosen tag.
class TFindOrderDlg : public QDialog {
    Q_OBJECT

  public:
    explicit TFindOrderDlg(TXbDataSet& orders, QWidget* owner = nullptr);

    bool Found = false;
    // The "Search By" choice, 0 to 5.
    int searchBy() const;
    void setSearchBy(int index);

    QRadioButton* rgSearchBy[6];
    QLineEdit* edSearchFor;
    QPushButton *btnOk, *btnCancel;

  public slots:
    void btnOkClick();
    void btnCancelClick();

  private:
    TXbDataSet& orders_;
};
