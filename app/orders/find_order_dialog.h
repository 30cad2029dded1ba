#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TRadioGroup;
class TXbDataSet;

// The find dialog of the orders: puts the cursor of the order dataset on the first order whose
// order number, plate, VIN, customer code, customer's reference or last six VIN characters
// equals the typed text, under the tag of that key. Found tells whether it did.
class TFindOrderDlg : public QDialog {
    Q_OBJECT

  public:
    explicit TFindOrderDlg(TXbDataSet& orders, QWidget* owner = nullptr);

    void FormCreate();
    void btnOkClick();
    void btnCancelClick();
    bool Found() const { return found_; }

    TRadioGroup* rgSearchBy;
    QLineEdit* edSearchFor;
    QPushButton *btnOk, *btnCancel;

  private:
    TXbDataSet& orders_;
    bool found_ = false;
};

// The tag and column of each kind of search, by the item of the search list.
struct OrderSearchKind {
    const char* item;
    const char* tag;
    const char* column;
};
const OrderSearchKind* orderSearchKinds();
constexpr int kOrderSearchKindCount = 6;
