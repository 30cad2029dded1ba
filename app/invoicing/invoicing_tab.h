#pragma once

#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TInvoiceLinesModel;

// The Invoicing tab: one invoice of a customer with its lines.
class TInvoicingTab : public QWidget {
    Q_OBJECT

  public:
    explicit TInvoicingTab(QWidget* owner = nullptr);

    // The entry controls that the start-up and the Accounting tab hide.
    std::vector<QWidget*> entryControls() const;

    QTableView* cxGrid1;
    // The grid's rows: the lines of the shown invoice.
    TInvoiceLinesModel* tmpItemDetails;
    QComboBox* bcInvCustomers;
    QPushButton* btnInvEditCustomer;
    QPlainTextEdit* edInvMessage;
    QLineEdit *edInvNo, *edInvDate, *edInvAmount;
    QLabel *msLabel84, *RzLabel27, *msLabel85, *msLabel86, *msLabel87;
    QCheckBox* CheckBox1;
    QPushButton *btnIvFirst, *btnIvPrior, *btnIvNext, *btnIvLast, *btnIvDelete, *btnIvCancel,
        *btnIvSave, *btnIvAdd, *BitBtn50, *btnIvPrint, *btnIvClose;
};
