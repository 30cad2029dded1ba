#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;

// The Accounting tab: the open items of one customer.
class TAccountingTab : public QWidget {
    Q_OBJECT

  public:
    explicit TAccountingTab(QWidget* owner = nullptr);

    QComboBox* cbStateCustomers;
    QCheckBox* chBoxHistory;
};
