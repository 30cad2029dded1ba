#pragma once

class QWidget;
class TAgenciesTab;
class TAgency;
class TDataSet;
class TMyDataModule;
enum class RecordMove;

// What the Agencies tab's buttons do, over the tab's boxes, the agency object and tbAgencies.
class AgencyScreen {
  public:
    AgencyScreen(TAgenciesTab& tab, TMyDataModule& data, TAgency& agency);

    // Loads the row under the tbAgencies cursor into the agency and shows it, unless the boxes
    // hold typing not saved yet: those stay as typed.
    void Fill();
    // A move of the record bar; it ends the add mode.
    void Move(RecordMove move);
    // Starts a new agency: nine boxes emptied, "CC:" kept.
    void Add();
    // Writes the boxes back: a new row in add mode, else over the row shown (the agency as
    // Fill showed it), never where the cursor stands now; a failed write keeps the boxes.
    void Save();
    void Cancel();
    // The find dialog, owned by `owner`: an exact search of the chosen column.
    void Find(QWidget* owner);

  private:
    // Drops what was typed and shows the row under the cursor.
    void reload();

    TAgenciesTab& tab_;
    TMyDataModule& data_;
    TAgency& agency_;
};

// The tab's text boxes take no more characters than their columns of `agencies` hold.
void limitAgencyBoxes(TAgenciesTab& tab, const TDataSet& agencies);
