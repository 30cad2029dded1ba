#pragma once

#include <QWidget>

#include "platform/dataset/data_source.h"

class QLabel;
class QLineEdit;
class QTableView;
class DataSetModel;
class TOrder;

// The Orders tab: the order on screen with its customer block and its interested parties.
class TOrdersTab : public QWidget {
    Q_OBJECT

  public:
    explicit TOrdersTab(QWidget* owner = nullptr);
    ~TOrdersTab() override;

    // Empties every box.
    void ClearOrders();
    // Shows the order's own boxes.
    void showOrder(const TOrder& order);
    // Shows the order's copy of its customer.
    void showCustomer(const TOrder& order);
    // The party grid shows the rows of `parties`; nullptr detaches it.
    void showParties(TDataSet* parties);

    QLineEdit *edOrderNo, *edOrdDate, *edRefer, *edCustomer;
    QLineEdit *edCName, *edAddress, *edCity, *edZip, *edPhone, *edBar;
    QLabel* plIndex;
    QTableView* dbgRLI;
    // The source of the party grid.
    TDataSource dsRLI;
    DataSetModel* rliModel;
};
