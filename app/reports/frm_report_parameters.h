#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class TDateBox;

// "Report Parameters" of the Posting Sheets: the day, one customer or all of them, and the
// lien kinds. The day box starts empty; the caller reads the controls after OK.
class TfrmReportParameters : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmReportParameters(QWidget* owner = nullptr);

    // The customer names, none of them chosen.
    void setCustomers(const std::vector<std::string>& names);
    // The typed day ("" when nothing was typed; a part typed keeps its blanks).
    std::string reportDateText() const;

    TDateBox* edReportDate;
    QComboBox* cbCustomers;
    QCheckBox* ckbAllCustomers;
    QCheckBox* ckbLongs;
    QCheckBox* cbkShorts;
    QCheckBox* cbkDisposals;

  public slots:
    // The customer list is for one customer only.
    void ckbAllCustomersClick();
};
