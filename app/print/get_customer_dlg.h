#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class TXbDataSet;

// "Locate Customer": a customer chosen by name and the number of pages of its label sheet.
// Choosing a name moves the customers dataset to that customer's row.
class TGetCustomerDlg : public QDialog {
    Q_OBJECT
  public:
    TGetCustomerDlg(TXbDataSet& customers, QWidget* owner = nullptr);

    // The names of the customers that have one, in the order of the dataset's tag; the first is
    // shown and its row made current.
    void fillNames();
    // "Number of Pages:" as a whole number of at least one; anything else raises the conversion
    // error.
    int pages() const;

    QComboBox* cbCustomerName;
    QLineEdit* edPages;

  private slots:
    void cbCustomerNameChange();

  private:
    TXbDataSet& customers_;
};
