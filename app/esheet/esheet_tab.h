#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class ESheetModel;
class TXbDataSet;

// The eSheet tab: the quick-entry sheet of orders. The tab only shows and reads its controls;
// each click and the customer choice go by handler name to `run`.
class TESheetTab : public QWidget {
    Q_OBJECT

  public:
    explicit TESheetTab(QWidget* owner = nullptr);

    // The grid shows the rows of `sheet` (nullptr: none); showSheet again after rows were
    // added or removed.
    void showSheet(TXbDataSet* sheet);
    // The sheet row under the grid's focus cell, 0 when none.
    int focusedRecNo() const;
    // Puts the grid's focus on the row of that record number.
    void focusRecNo(int recNo);

    std::function<void(const std::string&)> run;

    QComboBox* cbCustName;
    QLineEdit *edRevAddress, *edRevCity, *edRevState, *edRevZip, *edRevPhone, *edRevFax;
    QLineEdit* edOrderDate;
    QPushButton *btnESFirst, *btnESPrior, *btnESNext, *btnESLast, *btnESSave, *btnESAdd;
    QPushButton *BitBtn63, *btnESClose, *btnESPrint, *btnESCancel, *btnESDelete;
    QTableView* cxGrid2DBTableView1;
    ESheetModel* sheetModel;

  private:
    QPushButton* makeButton(const char* name, const char* caption, const char* handler);
    void call(const char* handler) const;
};
