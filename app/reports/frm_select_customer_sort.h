#pragma once

#include <QDialog>

class TRadioGroup;

// The order of the Customer List: "CusCode", "Name" or "Phone", the first chosen. The caller
// reads the choice after OK.
class TfrmSelectCustomerSort : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmSelectCustomerSort(QWidget* owner = nullptr);

    TRadioGroup* rgSort;
};
