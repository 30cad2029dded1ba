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
    // A move of the record bar from the row shown, after typing not saved yet was settled; it
    // ends the add mode.
    void Move(RecordMove move);
    // Starts a new agency, after typing not saved yet was settled: nine boxes emptied, "CC:"
    // kept.
    void Add();
    // Writes the boxes back: a new row in add mode, else over the row shown (the agency as
    // Fill showed it), never where the cursor stands now; a failed write keeps the boxes.
    void Save();
    // Drops the edits and shows the row shown as stored now (in add mode the first agency).
    void Cancel();
    // The find dialog, owned by `owner`: an exact search of the chosen column; typing not
    // saved yet is settled before the row found takes the boxes.
    void Find(QWidget* owner);
    // Typing not saved yet, before another row takes the boxes or the window closes: "Save
    // Changes?" (Yes saves, No drops it and the add mode). False when the user stays with it.
    bool Settle();

  private:
    // Drops what was typed and shows the row under the cursor.
    void reload();
    // Puts the tbAgencies cursor back on the row shown, which other work may have moved.
    void backToShownRow();

    TAgenciesTab& tab_;
    TMyDataModule& data_;
    TAgency& agency_;
};

// The tab's text boxes take no more characters than their columns of `agencies` hold.
void limitAgencyBoxes(TAgenciesTab& tab, const TDataSet& agencies);
