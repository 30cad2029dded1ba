#pragma once

#include <QWidget>

#include "data/company.h"

class QCheckBox;
class QPushButton;

// The Company tab: the company settings of COMPANY.DBF, DEFAULTS.DBF and RATES.DBF, built from
// the table of company_controls.h (controls found by their object names); CompanyScreen fills
// and saves it.
class TCompanyTab : public QWidget {
    Q_OBJECT

  public:
    explicit TCompanyTab(QWidget* owner = nullptr);

    // Read by the print commands and the eSheet tab.
    QCheckBox *cbCoverSheet, *cbStorageLetter;
    QPushButton* btnSave;
    // The settings as the boxes were filled with them: a save writes the boxes over these.
    TCompany ShownCompany;
    // The user changed a box since the settings were shown: a refresh keeps the boxes.
    bool UnsavedTyping = false;
};
