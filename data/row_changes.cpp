/*
 * Carries out the merge behind a row save. LoadedRow holds a row's compared values as taken,
 * editLoaded moves to that row and locks it, and RowMerge copies the stored row right after Edit.
 * Once the record class has written its columns, RowMerge puts back the columns changed only
 * elsewhere and collects clashes. Clashes are asked about at once, or, while an AskingLater lives,
 * thrown as ClashPending until the same clashes come back. The shared rowClock orders takes
 * against this program's own writes, which noteOwnWrite keeps newest first so a clash can be put
 * down to another screen; a per-table registry supplies captions and money formatting for the
 * question.
 */
#include "data/row_changes.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>

#include "data/shown_caption.h"
#include "platform/core/exception.h"
#include "platform/core/format_float.h"
#include "platform/dataset/field.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_dataset.h"
#include "xb_text.h"

namespace rec {

namespace {

// Longer values are cut in the question, which must stay readable.
constexpr size_t kShownLength = 40;
// Amounts as the money boxes show them.
constexpr const char* kMoneyShown = "$,0.00;($,0.00)";

// Trims, then quotes the text: a blank value gives (blank), and a 50-character text shows its
// first 40 characters followed by ... inside the quotes.
std::string shown(const std::string& value) {
    const std::string text = xbTrimBoth(value);
    if (text.empty()) return "(blank)";
    if (text.size() <= kShownLength) return "\"" + text + "\"";
    return "\"" + text.substr(0, kShownLength) + "...\"";
}

std::map<std::string, std::vector<ShownColumn>>& shownTables() {
    static std::map<std::string, std::vector<ShownColumn>> tables;
    return tables;
}

// Cuts at the first dot, so "job.dbf" and "JOB" share the key "JOB"; a name with no dot is used
// whole.
std::string tableKey(const std::string& table) {
    return xbUpperAscii(table.substr(0, table.find('.')));
}

// How the question shows a column of the dataset's table; nullptr for one named as stored.
const ShownColumn* shownColumn(const TDataSet& ds, const std::string& column) {
    // Only an xBase dataset has a table name to look up, so any other dataset gets the stored
    // column name.
    const auto* table = dynamic_cast<const TXbDataSet*>(&ds);
    if (!table) return nullptr;
    const auto found = shownTables().find(tableKey(table->TableName()));
    if (found == shownTables().end()) return nullptr;
    const std::string key = xbUpperAscii(column);
    for (const ShownColumn& c : found->second)
        if (xbUpperAscii(c.column) == key) return &c;
    return nullptr;
}

std::string shownValue(const TField& field, const ShownColumn* showing) {
    try {
        // A money column formats the float with the money box pattern; a read error on either path
        // gives (unreadable) rather than stopping the question.
        if (showing && showing->money) return numbers::FormatFloat(kMoneyShown, field.AsFloat());
        return shown(field.AsString());
    } catch (const std::exception&) {
        return "(unreadable)";
    }
}

}  // namespace

void showColumnsAs(const std::string& table, std::vector<ShownColumn> columns) {
    shownTables()[tableKey(table)] = std::move(columns);
}

std::string shownCaption(const TDataSet& ds, const std::string& column) {
    const ShownColumn* showing = shownColumn(ds, column);
    return showing ? showing->caption : "";
}

// Turns values of every type into strings that compare as the record classes see them: texts
// trimmed, dates as day counts with nine decimals, flags as T or F, numbers with six decimals, so
// that 5 and 5.0 compare equal.
std::string comparedValue(const TField& field) {
    try {
        switch (field.DataType()) {
            case ftString:
            case ftMemo:
                return xbTrimBoth(field.AsString());
            case ftDate:
            case ftDateTime: {
                // A blank date and day 0 both mean "no date" to the record classes.
                const TDateTime d = field.AsDateTime();
                if (d < 1.0) return "";
                char text[40];
                std::snprintf(text, sizeof text, "%.9f", d);
                return text;
            }
            case ftBoolean:
                return field.AsBoolean() ? "T" : "F";
            case ftSmallint:
            case ftInteger:
            case ftLargeint:
            case ftFloat:
            case ftCurrency: {
                char text[40];
                std::snprintf(text, sizeof text, "%.6f", field.AsFloat());
                return text;
            }
            default:
                return field.AsString();
        }
    } catch (const std::exception& e) {
        // A value that cannot be read compares by its error, so it never looks unchanged
        // against a readable one.
        return std::string("\x01") + e.what();
    }
}

namespace {

// Orders the takes of rows and this program's own writes.
unsigned long long rowClock = 0;

}  // namespace

// Each take gets a fresh rowClock tick, so ownValue can tell writes made after it from earlier
// ones. Field names and the key column are stored in upper case for lookup.
void LoadedRow::take(TDataSet& ds, const std::string& keyColumn) {
    takenAt_ = ++rowClock;
    values_.clear();
    dataset_ = &ds;
    recNo_ = ds.RecNo();
    keyColumn_ = xbUpperAscii(keyColumn);
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const TField& f = ds.Fields(i);
        values_.emplace_back(xbUpperAscii(f.FieldName()), comparedValue(f));
    }
}

// Used after a post to adopt the written values; keyColumn_ is kept, so the next save checks the
// same key.
void LoadedRow::take(TDataSet& ds, std::vector<std::pair<std::string, std::string>> values) {
    takenAt_ = ++rowClock;
    dataset_ = &ds;
    recNo_ = ds.RecNo();
    values_ = std::move(values);
}

void LoadedRow::forget() {
    values_.clear();
    dataset_ = nullptr;
    recNo_ = 0;
    keyColumn_.clear();
}

bool LoadedRow::isRowOf(TDataSet& ds) const {
    // Needs the same dataset object, open and not empty, a record number of at least 1, and the
    // cursor on that number; a row never taken has recNo_ 0 and fails.
    return dataset_ == &ds && ds.Active() && !ds.IsEmpty() && recNo_ >= 1 && ds.RecNo() == recNo_;
}

bool LoadedRow::sameAs(const LoadedRow& other) const {
    return dataset_ == other.dataset_ && recNo_ == other.recNo_ && values_ == other.values_;
}

bool LoadedRow::keyHolds(TDataSet& ds) const {
    if (!isRowOf(ds)) return false;
    // A row marked deleted in an xBase table no longer holds the record, even where the dataset
    // still shows it.
    if (auto* xb = dynamic_cast<TXbDataSet*>(&ds); xb && xb->IsRecordDeleted()) return false;
    // With no key column, any live row at the taken record number passes; otherwise the key taken
    // must equal the field's current compared value, and a missing field or key fails.
    if (keyColumn_.empty()) return true;
    const std::string* key = valueOf(keyColumn_);
    const TField* field = ds.FindField(keyColumn_);
    return key && field && comparedValue(*field) == *key;
}

std::string rowGoneText(const std::string& what) {
    return "The changes to " + what +
           " were not saved: its record was deleted or holds another record now.";
}

void editLoaded(TDataSet& ds, const LoadedRow& loaded, const std::string& what) {
    // A row never taken is edited wherever the cursor is, with no checks.
    if (!loaded.taken()) {
        ds.Edit();
        return;
    }
    bool there = false;
    try {
        if (ds.RecNo() != loaded.recNo()) ds.SetRecNo(loaded.recNo());
        there = ds.RecNo() == loaded.recNo();
    } catch (const std::exception&) {
        // A row past the end of the table is gone too.
    }
    if (!there) throw Exception(rowGoneText(what));
    ds.Edit();
    // Checked under the record lock, on the row as the file holds it now.
    if (!loaded.keyHolds(ds)) {
        // Cancelling before the throw ends the edit that Edit just started, so no record is left
        // in edit mode.
        ds.Cancel();
        throw Exception(rowGoneText(what));
    }
}

const std::string* LoadedRow::valueOf(const std::string& column) const {
    const std::string key = xbUpperAscii(column);
    for (const auto& [name, value] : values_)
        if (name == key) return &value;
    return nullptr;
}

namespace {

// The rows this program wrote last, newest first: dataset, record, when, compared values.
struct OwnWrite {
    const TDataSet* ds;
    int recNo;
    unsigned long long at;
    std::vector<std::pair<std::string, std::string>> values;
};
constexpr size_t kOwnWritesKept = 64;
std::vector<OwnWrite> ownWrites;

// The value this program wrote into the column since `loaded` was taken; nullptr when it
// wrote none.
const std::string* ownValue(const TDataSet* ds, const LoadedRow& loaded,
                            const std::string& column) {
    // Only the newest entry for this dataset and record counts; when it is no newer than the take,
    // the load already saw that write and nothing is reported.
    for (const OwnWrite& w : ownWrites) {
        if (w.ds != ds || w.recNo != loaded.recNo()) continue;
        if (w.at <= loaded.takenAt()) return nullptr;
        for (const auto& [name, value] : w.values)
            if (name == column) return &value;
        return nullptr;
    }
    return nullptr;
}

}  // namespace

void noteOwnWrite(TDataSet& ds) {
    OwnWrite write{&ds, ds.RecNo(), ++rowClock, {}};
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const TField& f = ds.Fields(i);
        write.values.emplace_back(xbUpperAscii(f.FieldName()), comparedValue(f));
    }
    // Dropping the row's older entry first keeps a single entry per dataset and record, with the
    // newest in front.
    std::erase_if(ownWrites,
                  [&](const OwnWrite& w) { return w.ds == write.ds && w.recNo == write.recNo; });
    ownWrites.insert(ownWrites.begin(), std::move(write));
    if (ownWrites.size() > kOwnWritesKept) ownWrites.pop_back();
}

bool keepMineAfterClash(const std::string& what, const std::vector<ColumnClash>& clashes) {
    // The text speaks of another screen only when every clash was stored by this program; one
    // foreign value makes it another workstation.
    const bool here = std::all_of(clashes.begin(), clashes.end(),
                                  [](const ColumnClash& c) { return c.storedHere; });
    std::string text = (here ? "Another screen of this program changed " + what +
                                   " while you had it open. These fields were changed there "
                                   "and by you:\r\n"
                             : "Another workstation changed " + what +
                                   " while you had it open. These fields were changed there "
                                   "and by you:\r\n");
    for (const ColumnClash& c : clashes)
        text += "\r\n" + c.column + ":  yours " + c.mine + ",  now stored " + c.stored;
    text += "\r\n\r\nKeep your values? Yes keeps yours; No takes the stored ones.";
    return ui::askYesNo(ui::fromAnsi(text));
}

namespace {

// Innermost live AskingLater. Each constructor pushes itself and its destructor restores the outer
// one, so nested instances behave as a stack.
AskingLater* askingLater = nullptr;

bool sameClashes(const std::vector<ColumnClash>& a, const std::vector<ColumnClash>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].column != b[i].column || a[i].mine != b[i].mine || a[i].stored != b[i].stored)
            return false;
    return true;
}

}  // namespace

AskingLater::AskingLater(const ClashPending* answered, bool keepMine)
    : answered_(answered), keepMine_(keepMine), outer_(askingLater) {
    askingLater = this;
}

AskingLater::~AskingLater() { askingLater = outer_; }

bool AskingLater::keepMine(const std::string& what, const std::vector<ColumnClash>& clashes) {
    const AskingLater* later = askingLater;
    if (!later) return keepMineAfterClash(what, clashes);
    // A repeat of the answered clashes (the same row name, columns and shown values, in the same
    // order) reuses the answer; anything else throws, so askedOutsideLocks asks again.
    if (later->answered_ && later->answered_->what == what &&
        sameClashes(later->answered_->clashes, clashes))
        return later->keepMine_;
    throw ClashPending{what, clashes};
}

RowMerge::RowMerge(TDataSet& ds, const LoadedRow& loaded) : ds_(ds), loaded_(loaded) {
    // Edit has just read the row again under its lock: what the file holds now.
    active_ = loaded.isRowOf(ds);
    if (!active_) return;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const TField& f = ds.Fields(i);
        Variant value;
        bool readable = true;
        try {
            value = f.Value();
        } catch (const std::exception&) {
            readable = false;  // nothing of it can be put back
        }
        stored_.push_back(value);
        storedReadable_.push_back(readable);
        storedCompared_.push_back(comparedValue(f));
        storedShown_.push_back(shownValue(f, shownColumn(ds, f.FieldName())));
    }
}

void RowMerge::settle(const std::string& what) {
    // The written values are recorded even when the merge is inactive, because saveChanges adopts
    // them into loaded after the post.
    written_.clear();
    for (int i = 0; i < ds_.FieldCount(); ++i) {
        const TField& f = ds_.Fields(i);
        written_.emplace_back(xbUpperAscii(f.FieldName()), comparedValue(f));
    }
    if (!active_) return;
    std::vector<ColumnClash> clashes;
    std::vector<int> clashing;
    const int count = std::min<int>(ds_.FieldCount(), static_cast<int>(stored_.size()));
    for (int i = 0; i < count; ++i) {
        TField& f = ds_.Fields(i);
        const std::string* base = loaded_.valueOf(f.FieldName());
        const std::string& mine = written_[i].second;
        const std::string& stored = storedCompared_[i];
        // Each column falls into one of three cases. Left as loaded, it takes the stored value.
        // Missing from the take, unchanged elsewhere, or already equal to the stored value, it
        // keeps the value written. Otherwise it clashes: loaded "A", mine "B", stored "C" is a
        // clash, while stored "A" or "B" is not.
        if (base && mine == *base) {
            // Not changed here: the row keeps what the file holds.
            putBack(i);
            continue;
        }
        if (!base || stored == *base || stored == mine) continue;
        // Changed here and elsewhere, to different values.
        const ShownColumn* showing = shownColumn(ds_, f.FieldName());
        // storedHere is set when this program's own write since the take put exactly the stored
        // value into the column.
        const std::string* own = ownValue(&ds_, loaded_, xbUpperAscii(f.FieldName()));
        clashes.push_back({showing ? showing->caption : f.FieldName(), shownValue(f, showing),
                           storedShown_[i], own && *own == stored});
        clashing.push_back(i);
    }
    // With no clash, or when the user keeps theirs, the written values stay; No puts back the
    // stored value of each clashing column. A ClashPending thrown here makes saveChanges cancel
    // the edit.
    if (clashes.empty() || AskingLater::keepMine(what, clashes)) return;
    for (int i : clashing) putBack(i);
}

void RowMerge::putBack(int i) {
    if (!storedReadable_[i]) return;
    TField& f = ds_.Fields(i);
    bool same = false;
    try {
        // SetValue is skipped when the field already holds the stored value; a comparison that
        // throws counts as different.
        same = f.Value() == stored_[i];
    } catch (const std::exception&) {
    }
    if (!same) f.SetValue(stored_[i]);
}

}  // namespace rec
