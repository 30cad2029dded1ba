#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
class TSeller;
class TXbDataSet;

// "Add/Edit Vendors": the sellers of VENDORS.DBF through the dialog's own seller object. Add
// appends a row at once; the boxes are then saved onto it.
class TfrmVendors : public QDialog {
    Q_OBJECT

  public:
    TfrmVendors(QWidget* owner, TXbDataSet& vendors);
    ~TfrmVendors() override;

    // Shows the seller object: five texts and its number.
    void FillSellers();
    void btnAqSaveClick();
    void btnAqAddRecClick();

    QLineEdit *edName, *edAddress, *edCity, *edState, *edZip, *edVendorNo;
    QPushButton *btnAqFirst, *btnAqPrior, *btnAqNext, *btnAqLast, *btnAqAddRec, *btnAqSave,
        *btnAqCancel, *btnAqDelete, *btnAqFind, *btnClose;

  private:
    void loadUnderCursor();

    TXbDataSet& vendors_;
    std::unique_ptr<TSeller> seller_;
};

inline constexpr const char* kNoSellerChosen = "Choose a seller or add one before saving.";
