#pragma once

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The Invoicing tab: one invoice of a customer with its lines.
class TInvoicingTab : public QWidget {
    Q_OBJECT

  public:
    explicit TInvoicingTab(QWidget* owner = nullptr);

    // The entry controls that the start-up and the Accounting tab hide.
    std::vector<QWidget*> entryControls() const;

    QTableView* cxGrid1;
    QComboBox* bcInvCustomers;
    QPushButton* btnInvEditCustomer;
    QLineEdit *edInvMessage, *edInvNo, *edInvDate, *edInvAmount;
    QLabel *msLabel84, *RzLabel27, *msLabel85, *msLabel86, *msLabel87;
    QCheckBox* CheckBox1;
};
