#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class TRadioGroup;

// The find dialog of the Customers and Agencies tabs: what to search by, the text and whether a
// partial search is wanted. It has no logic of its own; the tab reads it after it closes.
class TFindCustomerDlg : public QDialog {
    Q_OBJECT

  public:
    enum SearchBy { ByName, ByCode, ByPhone };

    explicit TFindCustomerDlg(QWidget* owner = nullptr);

    TRadioGroup* rgSearchBy;
    QLineEdit* edSearchFor;
    QCheckBox* chkbFuzzy;

  protected:
    void showEvent(QShowEvent* event) override;
};
