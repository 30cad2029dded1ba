#pragma once

#include <QWidget>
#include <string>
#include <vector>

class DataSetModel;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTableView;
class TmsCurrencyEdit;

// The Accounting tab: the ledger rows of one customer with the balance due.
class TAccountingTab : public QWidget {
    Q_OBJECT

  public:
    explicit TAccountingTab(QWidget* owner = nullptr);

    // The physical record number of the grid's current row (the first when none is chosen);
    // 0 when the grid is empty.
    int currentRecNo() const;

    QComboBox* cbStateCustomers;
    // The code of each customer the list offers, same index: the customers as the table held
    // them when the tab was last shown, those added since the start included.
    std::vector<std::string> CustomerCodes;
    QPushButton* btnInvEditCust;
    QTableView* cxGrid3;
    DataSetModel* ledgerRows;
    TmsCurrencyEdit* edAccTotalDue;
    QCheckBox* chBoxHistory;
    QPushButton* btnEdiRates;
    QPushButton *btnAccFirst, *btnAccPrior, *btnAccNext, *btnAccLast, *btnRecEdit, *btnAccEdit,
        *btnAccOpenInv, *btnAccAdd, *btnAccDelete, *btnAccCancel, *btnAccSave, *btnAccFind,
        *btnAccPrint, *btnAccClose;
};
