#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/dataset/variant.h"

class TDataSet;
class TField;

// Saving one row without losing another workstation's change to it. A record class keeps the
// row as it loaded it; its save then writes only the columns this workstation changed, keeps
// what another workstation stored meanwhile in every other column, and asks the user about a
// column that both changed to different values.
namespace rec {

// The values of a row as a record class loaded it, compared as the record classes see them:
// texts without surrounding blanks, an unset date as day 0, a blank number as 0. A screen
// keeps a copy of it from the moment it fills its boxes: what it shows is what its save
// merges against, whatever loads of the record happen before the save.
class LoadedRow {
  public:
    // Takes the row under the dataset's cursor; `keyColumn` names the column that must still
    // hold the same value when the row is saved (none when empty).
    void take(TDataSet& ds, const std::string& keyColumn = "");
    // Takes the row under the cursor with these compared values (column in upper case, value);
    // the key column stays.
    void take(TDataSet& ds, std::vector<std::pair<std::string, std::string>> values);
    void forget();
    // Whether a row was taken.
    bool taken() const { return dataset_ != nullptr && recNo_ >= 1; }
    int recNo() const { return recNo_; }
    // When it was taken, on the program's own count of takes and writes.
    unsigned long long takenAt() const { return takenAt_; }
    // Whether the row under the dataset's cursor is the one taken.
    bool isRowOf(TDataSet& ds) const;
    // Whether `other` was taken from the same row with the same values: nothing was written
    // to the row between the two takes.
    bool sameAs(const LoadedRow& other) const;
    // Whether the row under the dataset's cursor is live and holds the key taken.
    bool keyHolds(TDataSet& ds) const;
    // The value of a column as taken; nullptr for a column the row did not have.
    const std::string* valueOf(const std::string& column) const;

  private:
    const TDataSet* dataset_ = nullptr;
    int recNo_ = 0;
    unsigned long long takenAt_ = 0;
    std::string keyColumn_;
    std::vector<std::pair<std::string, std::string>> values_;  // column, compared value
};

// The refusal of a save whose row was deleted or holds another record since it was loaded.
std::string rowGoneText(const std::string& what);

// A column that both workstations changed, with both values as shown to the user;
// `storedHere` when the stored value is the one this program itself wrote last (another of its
// screens saved the row meanwhile).
struct ColumnClash {
    std::string column, mine, stored;
    bool storedHere = false;
};

// Remembers the row under the dataset's cursor as this program has just written it, so a
// clash with it is not put down to another workstation.
void noteOwnWrite(TDataSet& ds);

// How the question shows a column of a table: by the caption of the box that shows it, and a
// money column as that box shows amounts. A column not listed is named as stored.
struct ShownColumn {
    std::string column, caption;
    bool money = false;
};
// Sets the columns of a table (its name without extension, any case) for every later question.
void showColumnsAs(const std::string& table, std::vector<ShownColumn> columns);

// The question that lists the clashing columns; true keeps this workstation's values.
bool keepMineAfterClash(const std::string& what, const std::vector<ColumnClash>& clashes);

// A save cancelled, with nothing written, because its clash question waits for the locks to
// be released (askedOutsideLocks).
struct ClashPending {
    std::string what;
    std::vector<ColumnClash> clashes;
};

// Runs `work`, which saves while it holds a lock other workstations wait on: a clash cancels
// the save instead of asking, the question is asked once `work` has let go of its locks, and
// `work` runs again with that answer (asked again only when the clashes are no longer the
// ones answered).
template <class Work>
auto askedOutsideLocks(Work&& work) -> decltype(work());

// The part of askedOutsideLocks that needs no template: while one lives, clashes throw
// ClashPending unless they are the ones of `answered`.
class AskingLater {
  public:
    explicit AskingLater(const ClashPending* answered, bool keepMine);
    ~AskingLater();
    AskingLater(const AskingLater&) = delete;
    AskingLater& operator=(const AskingLater&) = delete;
    // Whether the clashes keep this workstation's values: the answer given to them, or
    // ClashPending when they have none yet. Asked directly when no AskingLater lives.
    static bool keepMine(const std::string& what, const std::vector<ColumnClash>& clashes);

  private:
    const ClashPending* answered_;
    bool keepMine_;
    AskingLater* outer_;
};

// The value of a field as the merge compares it.
std::string comparedValue(const TField& field);

// Edits the row `loaded` was taken from (else, for a row never loaded, the one under the
// cursor), with the record lock taken and the row read again from the file, runs `write`, and
// posts. A loaded row that was deleted or holds another key since raises rowGoneText before
// anything is written. With `loaded` taken from this row, a column that `write` left as it
// was loaded keeps the value stored now, and a column changed both here and elsewhere to
// different values is put to the user (`what` names the row in the question). Without it
// every written column is stored, as for a row never loaded. Afterwards `loaded` holds the row
// as this workstation wrote it: a column it did not change, or gave up, counts as changed
// elsewhere at the next save. A failing write or post cancels the edit and the error goes on.
template <class Write>
void saveChanges(TDataSet& ds, LoadedRow& loaded, const std::string& what, Write&& write);

// The part of saveChanges that needs no template: the Edit of the loaded row, checked.
void editLoaded(TDataSet& ds, const LoadedRow& loaded, const std::string& what);

// The part of saveChanges that needs no template: between Edit and Post.
class RowMerge {
  public:
    RowMerge(TDataSet& ds, const LoadedRow& loaded);
    // After the record class wrote its columns: puts back the stored value of every column
    // changed only elsewhere, and settles the columns changed on both sides.
    void settle(const std::string& what);
    // The compared values of the columns as `write` left them.
    std::vector<std::pair<std::string, std::string>> written() { return std::move(written_); }

  private:
    TDataSet& ds_;
    const LoadedRow& loaded_;
    bool active_ = false;
    // The stored value of field i back in the record being edited, unless it could not be read.
    void putBack(int i);

    std::vector<Variant> stored_;  // by field index
    std::vector<bool> storedReadable_;
    std::vector<std::string> storedCompared_;
    std::vector<std::string> storedShown_;
    std::vector<std::pair<std::string, std::string>> written_;
};

}  // namespace rec

#include "platform/dataset/dataset.h"

template <class Work>
auto rec::askedOutsideLocks(Work&& work) -> decltype(work()) {
    ClashPending answered;
    bool keepMine = false, asked = false;
    for (;;) {
        try {
            AskingLater later(asked ? &answered : nullptr, keepMine);
            return work();
        } catch (ClashPending& pending) {
            keepMine = keepMineAfterClash(pending.what, pending.clashes);
            answered = std::move(pending);
            asked = true;
        }
    }
}

template <class Write>
void rec::saveChanges(TDataSet& ds, LoadedRow& loaded, const std::string& what, Write&& write) {
    editLoaded(ds, loaded, what);
    std::vector<std::pair<std::string, std::string>> written;
    try {
        RowMerge merge(ds, loaded);
        write();
        merge.settle(what);
        written = merge.written();
        ds.Post();
    } catch (...) {
        ds.Cancel();
        throw;
    }
    noteOwnWrite(ds);
    loaded.take(ds, std::move(written));
}
