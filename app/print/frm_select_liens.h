#pragma once

#include <QDialog>
#include <memory>

class DataSetModel;
class QPushButton;
class QTableView;
class TMemDataSet;
class TRadioGroup;
class TXbDataSet;

// "Select Liens": the orders a batch may print (the filtered orders its caller hands it) in
// the memory table tbReady, where the user picks the ones to print. The caller reads the picks
// from tbReady once the dialog has closed, however it was closed.
class TfrmSelectLiens : public QDialog {
    Q_OBJECT

  public:
    TfrmSelectLiens(TXbDataSet& orders, TXbDataSet& customers, QWidget* owner = nullptr);
    ~TfrmSelectLiens() override;

    // Fills tbReady from the orders, the first time only.
    void FormShow();
    void ReadRecords();
    void ReSortRecords(int index);

    void RzBitBtn1Click();  // Select All
    void RzBitBtn2Click();  // UnSelect All
    void RzBitBtn3Click();  // Add: the rows selected in the grid
    void RzBitBtn4Click();  // Remove: the rows selected in the grid
    void rgFiltersClick();
    void btnOrdFirstClick();
    void btnOrdPriorClick();
    void btnOrdNextClick();
    void btnOrdLastClick();
    void btnOrdCloseClick();

    std::unique_ptr<TMemDataSet> tbReady;
    QTableView* grid;
    TRadioGroup* rgFilters;
    QPushButton *RzBitBtn1, *RzBitBtn2, *RzBitBtn3, *RzBitBtn4;
    QPushButton *btnOrdFirst, *btnOrdPrior, *btnOrdNext, *btnOrdLast, *btnOrdClose;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The grid shows tbReady again with its current row selected.
    void showRows();
    void pickSelected(bool picked);

    TXbDataSet& orders_;
    TXbDataSet& customers_;
    DataSetModel* model_;
    bool filled_ = false;
};
