#pragma once

#include <QWidget>

class QComboBox;

// The eSheet tab: the quick-entry sheet of orders.
class TESheetTab : public QWidget {
    Q_OBJECT

  public:
    explicit TESheetTab(QWidget* owner = nullptr);

    QComboBox* cbCustName;
};
