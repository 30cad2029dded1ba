#pragma once

#include <QWidget>

class QCheckBox;

// The Company tab: the company settings.
class TCompanyTab : public QWidget {
    Q_OBJECT

  public:
    explicit TCompanyTab(QWidget* owner = nullptr);

    QCheckBox* cbCoverSheet;
};
