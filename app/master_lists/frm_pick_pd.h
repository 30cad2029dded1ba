#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class TXbDataSet;

// "Pick Law Enforment Agency": the agencies of public.dbf that serve the county in edCounty,
// the address of the one chosen, and its code in edPDCode for the caller to read after OK.
class TfrmPickPD : public QDialog {
    Q_OBJECT

  public:
    TfrmPickPD(QWidget* owner, TXbDataSet& agencies);

    // Builds the lists for edCounty's code and chooses the first agency.
    void FormShow();
    // Shows the chosen agency.
    void cbAgenciesChange();

    QComboBox* cbAgencies;
    QLineEdit *edAddress, *edCity, *edState, *edZip, *edCounty, *edPDCode;

  private:
    // Shows the agency of that code; false when public.dbf has none.
    bool showAgency(const std::string& code);

    TXbDataSet& agencies_;
    std::vector<std::string> codes_;
};
