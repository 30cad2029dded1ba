#pragma once

#include <QStringList>
#include <QWidget>
#include <string>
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
    // Shows the entry controls for an invoice, and no longer the note that there is none.
    void showEntryControls();
    // A cell still open in its editor is written into the grid's row (as leaving it would).
    void commitTyping();

    // A line of the grid holds edits not saved yet.
    bool UnsavedTyping = false;

    QTableView* cxGrid1;
    // The grid's rows: the lines of the shown invoice.
    TInvoiceLinesModel* tmpItemDetails;
    QComboBox* bcInvCustomers;
    // The code and name of each customer the list offers, same index, as last read.
    std::vector<std::string> CustomerCodes;
    QStringList customerNames;
    QPushButton* btnInvEditCustomer;
    QPlainTextEdit* edInvMessage;
    QLineEdit *edInvNo, *edInvDate, *edInvAmount;
    QLabel *msLabel84, *RzLabel27, *msLabel85, *msLabel86, *msLabel87;
    // In the grid's place while there is no invoice to show.
    QLabel* lblNoInvoices;
    QCheckBox* CheckBox1;
    QPushButton *btnIvFirst, *btnIvPrior, *btnIvNext, *btnIvLast, *btnIvDelete, *btnIvCancel,
        *btnIvSave, *btnIvAdd, *BitBtn50, *btnIvPrint, *btnIvClose;
};
