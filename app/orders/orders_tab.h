#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <string>

#include "app/orders/order_form.h"
#include "platform/dataset/data_source.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class DataSetModel;
class TmsCurrencyEdit;
class TOrder;

// The Orders tab: every box of the order on screen, its customer block, its interested parties,
// the order filter and the button bar. The tab only shows and reads its controls; each click,
// key and change goes by handler name to `run` ("btnOrdSaveClick", "HasChanged", ...), which the
// main window points at its handler table.
class TOrdersTab : public QWidget {
    Q_OBJECT

  public:
    explicit TOrdersTab(QWidget* owner = nullptr);
    ~TOrdersTab() override;

    // Empties every box.
    void ClearOrders();
    // The index pane names the active tag of the orders table.
    void showIndex(const std::string& tag);
    // What the boxes hold, and showing such values.
    OrderForm form() const;
    void showForm(const OrderForm& form);
    // Shows the order's copy of its customer.
    void showCustomer(const TOrder& order);
    // Each text box saved in a column of `orders` takes no more characters than it holds.
    void limitToColumns(const TDataSet& orders);
    // The party grid shows the rows of `parties`; nullptr detaches it.
    void showParties(TDataSet* parties);

    // The chosen item of the order filter list; choosing one runs "rgFiltersClick".
    int filterIndex() const;
    void setFilterIndex(int index);

    // The controls by object name; nullptr when the tab has none of that kind.
    QLineEdit* textBox(const std::string& name) const;
    // The caption beside the text box of that name, without its colon; empty when it has none.
    std::string boxCaption(const std::string& name) const;
    TmsCurrencyEdit* moneyBox(const std::string& name) const;
    QCheckBox* checkBox(const std::string& name) const;
    QPushButton* button(const std::string& name) const;

    std::function<void(const std::string&)> run;

    QLineEdit *edOrderNo, *edOrdDate, *edRefer, *edCustomer;
    QLineEdit *edCName, *edAddress, *edCity, *edZip, *edPhone, *edBar;
    QLineEdit *edYear, *edNoKSRs, *edRequest, *edControlNo, *edDateMailed, *edDMVVIN, *edSaleDate;
    QCheckBox* cbPrinted;
    QPlainTextEdit* edNotes;
    QGroupBox* rgFilters;
    QPushButton* plIndex;
    QTableView* dbgRLI;
    // The source of the party grid.
    TDataSource dsRLI;
    DataSetModel* rliModel;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* makeControl(QWidget* owner, const std::string& name);
    QGroupBox* makeGroup(const char* caption,
                         const std::vector<std::vector<std::pair<const char*, const char*>>>& rows);
    QPushButton* makeButton(QWidget* owner, const char* name, const char* caption,
                            const char* handler);
    void call(const char* handler) const;

    std::map<std::string, QLineEdit*> texts_;
    std::map<std::string, TmsCurrencyEdit*> money_;
    std::map<std::string, QCheckBox*> checks_;
    std::map<std::string, QPushButton*> buttons_;
    QButtonGroup* filterButtons_;
};
