#pragma once

#include <string>
#include <vector>

class QWidget;
class TCustomer;
class TCustomersTab;
class TDataSet;
class TMyDataModule;
enum class RecordMove;

// What the Customers tab's buttons do, over the tab's boxes, the customer object and the
// tables of the data module (tbCustomers, tbUsers).
class CustomerScreen {
  public:
    CustomerScreen(TCustomersTab& tab, TMyDataModule& data, TCustomer& customer);

    // Loads the row under the tbCustomers cursor into the customer and shows it, unless the
    // boxes hold typing not saved yet: those stay as typed.
    void Fill();
    // A move of the record bar from the row shown, after typing not saved yet was settled; it
    // ends the add mode, so a later save updates the row shown.
    void Move(RecordMove move);
    // Starts a new customer: the boxes of a new one emptied, the others kept.
    void Add();
    // Writes the boxes back: a new row in add mode, else over the row shown (the customer as
    // Fill showed it), never where the cursor stands now. A box that does not read stops it
    // before anything changes; a failed write keeps the boxes.
    void Save();
    // Drops the edits and shows the row shown as stored now (in add mode the first customer).
    void Cancel();
    // The find dialog, owned by `owner`; typing not saved yet is settled before the row found
    // takes the boxes.
    void Find(QWidget* owner);
    // Typing not saved yet, before another row takes the boxes or the window closes: "Save
    // Changes?" (Yes saves, No drops it and the add mode). False when the user stays with it.
    bool Settle();
    // Settles the typing before the customer under the tbCustomers cursor is to be shown on
    // the tab: nothing is asked when it is the customer shown. False when the user stays.
    bool SettleBeforeShowingCursor();
    // Update Counts: the orders of the code in the CusCode box into "Liens Done:", kept as
    // typing until saved.
    void UpdateCounts();

  private:
    // Drops what was typed and shows the row under the cursor.
    void reload();
    // Puts the tbCustomers cursor back on the row shown, which other tabs may have moved.
    void backToShownRow();
    // A county text that is no number is pointed out when `warnCounty`.
    void show(bool warnCounty);
    // Every box into `customer`; the numbers are read first, so a bad one changes nothing.
    void read(TCustomer& customer);

    TCustomersTab& tab_;
    TMyDataModule& data_;
    TCustomer& customer_;
};

// The tab's text boxes take no more characters than their columns of `customers` hold.
void limitCustomerBoxes(TCustomersTab& tab, const TDataSet& customers);

inline constexpr const char* kNoCountyCode = "You really should select a County Code.";

// While one lives, a customer shown without a county code is noted instead of pointed out
// each time, so a run over many orders says so once, at its end (show()).
class HeldCountyWarnings {
  public:
    HeldCountyWarnings();
    ~HeldCountyWarnings();
    HeldCountyWarnings(const HeldCountyWarnings&) = delete;
    HeldCountyWarnings& operator=(const HeldCountyWarnings&) = delete;

    void add(const std::string& customer);
    // One message naming the customers without a county code; nothing when there were none.
    void show() const;

  private:
    std::vector<std::string> customers_;
    HeldCountyWarnings* outer_;
};
inline constexpr const char* kRecordNotFound = "Record Not Found";
