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
// texts without surrounding blanks, an unset date as day 0, a blank number as 0.
class LoadedRow {
  public:
    // Takes the row under the dataset's cursor.
    void take(TDataSet& ds);
    // Takes the row under the cursor with these compared values (column in upper case, value).
    void take(TDataSet& ds, std::vector<std::pair<std::string, std::string>> values);
    void forget();
    // Whether the row under the dataset's cursor is the one taken.
    bool isRowOf(TDataSet& ds) const;
    // The value of a column as taken; nullptr for a column the row did not have.
    const std::string* valueOf(const std::string& column) const;

  private:
    const TDataSet* dataset_ = nullptr;
    int recNo_ = 0;
    std::vector<std::pair<std::string, std::string>> values_;  // column, compared value
};

// A column that both workstations changed, with both values as shown to the user.
struct ColumnClash {
    std::string column, mine, stored;
};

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

// The value of a field as the merge compares it.
std::string comparedValue(const TField& field);

// Edits the row under the cursor (the record lock taken and the row read again from the file),
// runs `write`, and posts. With `loaded` taken from this row, a column that `write` left as it
// was loaded keeps the value stored now, and a column changed both here and elsewhere to
// different values is put to the user (`what` names the row in the question). Without it
// every written column is stored, as for a row never loaded. Afterwards `loaded` holds the row
// as this workstation wrote it: a column it did not change, or gave up, counts as changed
// elsewhere at the next save. A failing write or post cancels the edit and the error goes on.
template <class Write>
void saveChanges(TDataSet& ds, LoadedRow& loaded, const std::string& what, Write&& write);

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

template <class Write>
void rec::saveChanges(TDataSet& ds, LoadedRow& loaded, const std::string& what, Write&& write) {
    ds.Edit();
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
    loaded.take(ds, std::move(written));
}
