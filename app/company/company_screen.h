#pragma once

class TCompany;
class TCompanyTab;
class TDataSet;

// The Company tab's two operations over the company object of the run.
class CompanyScreen {
  public:
    CompanyScreen(TCompanyTab& tab, TCompany& company);

    // Reloads the company from its three tables and shows every setting, unless the boxes hold
    // typing not saved yet: those stay as typed.
    void Fill();
    // Checks every box first (a count that is no whole number stops it with the conversion
    // message, nothing changed in memory or on disk), then writes the three tables and shows
    // what they now hold.
    void Save();
    // Typing not saved yet, before the window closes: "Save Changes?" (Yes saves, No drops
    // it). False when the user stays with it.
    bool Settle();

  private:
    TCompanyTab& tab_;
    TCompany& company_;
};

// The tab's text boxes take no more characters than their columns of `company` (COMPANY.DBF)
// and `defaults` (DEFAULTS.DBF) hold.
void limitCompanyBoxes(TCompanyTab& tab, const TDataSet& company, const TDataSet& defaults);
