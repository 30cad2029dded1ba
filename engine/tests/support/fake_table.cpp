/*
 * Implements the in-memory table that index tests drive. Rows are maps of named values, and an
 * index expression is found by its exact text among the functions registered with Define, then
 * evaluated on the current row. Append and Rewrite change the rows first and set the saved and
 * modified state. They then lock each index file, call UpdateTags and unlock it, so index code can
 * read the new current row and, through WithSavedRecord, the saved one. CurrentRow is what every
 * expression sees: the saved row inside WithSavedRecord, otherwise the row at the current 1-based
 * number, or the blank row when there is none.
 */
#include "support/fake_table.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "support/xbase_dump.h"
#include "xb_date.h"
#include "xb_error.h"

namespace {

class FakeExpression : public IndexExpression {
  public:
    // Keeps a pointer to the table, so each evaluation sees whatever row is current at that
    // moment; the table must outlive the expression.
    FakeExpression(FakeTable* table, FakeTable::Expression e) : table_(table), e_(std::move(e)) {}
    bool Evaluate(TxbVariant& out) override {
        e_(table_->CurrentRow(), out);
        return true;
    }

  private:
    FakeTable* table_;
    FakeTable::Expression e_;
};

// Only ASCII a–z are changed; every other byte keeps its case.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

}  // namespace

FakeRow FoxRow(int id, const std::string& name, int qty, double amount, int32_t day) {
    FakeRow r;
    r.values["ID"].SetNumber(id);
    std::string n = name;
    // NAME is padded with blanks to its 20-character width, so "AB" is stored as "AB" followed by
    // 18 blanks, as a field read would give it.
    n.resize(20, ' ');
    r.values["NAME"].SetText(n);
    r.values["QTY"].SetNumber(qty);
    r.values["AMOUNT"].SetNumber(amount);
    r.values["DT"].SetDay(day);
    return r;
}

void FakeTable::DefineFoxExpressions() {
    // The blank row holds every field, so expressions evaluated with no current row do not throw
    // from at().
    blank = FoxRow(0, "", 0, 0, 0);
    fieldLayouts = {
        {"ID", {6, 0}}, {"NAME", {20, 0}}, {"QTY", {5, 0}}, {"AMOUNT", {10, 2}}, {"DT", {8, 0}}};
    Define("UPPER(NAME)",
           [](const FakeRow& r, TxbVariant& v) { v.SetText(upper(r["NAME"].AsText())); });
    for (const char* f : {"ID", "AMOUNT", "QTY"})
        Define(f, [f](const FakeRow& r, TxbVariant& v) { v.SetNumber(r[f].AsNumber()); });
    Define("DT", [](const FakeRow& r, TxbVariant& v) { v.SetDay(r["DT"].AsDay()); });
    Define("DTOS(DT)", [](const FakeRow& r, TxbVariant& v) {
        v.SetText(xbDate().DayToStored(r["DT"].AsDay()));
    });
    Define("STR(QTY,6)+NAME", [](const FakeRow& r, TxbVariant& v) {
        char buf[32];
        // "%6d" right-aligns QTY in six characters (42 becomes "    42"), and the padded
        // 20-character NAME follows, giving 26-character keys.
        std::snprintf(buf, sizeof buf, "%6d", static_cast<int>(r["QTY"].AsNumber()));
        v.SetText(buf + r["NAME"].AsText());
    });
    Define("QTY>50",
           [](const FakeRow& r, TxbVariant& v) { v.SetLogical(r["QTY"].AsNumber() > 50); });
}

void FakeTable::LoadDumpRecords(const std::string& dumpPath) {
    std::ifstream in(dumpPath);
    std::string line;
    while (std::getline(in, line)) {
        // Only lines that start with "R " are records; every other line of the dump is skipped.
        if (line.rfind("R ", 0) != 0) continue;
        auto field = [&](const std::string& name) {
            const size_t at = line.find(" " + name + "=");
            // start skips the leading blank, the name and '=': for " QTY=5", start is at + 3 + 2,
            // which points at '5'. A quoted value runs to the next quote, so it may hold blanks;
            // an unquoted value runs to the next blank or the end of the line.
            size_t start = at + name.size() + 2, end;
            if (line[start] == '"') {
                end = line.find('"', start + 1);
                return line.substr(start + 1, end - start - 1);
            }
            end = line.find(' ', start);
            return line.substr(start, end == std::string::npos ? end : end - start);
        };
        const std::string dt = field("DT");
        rows.push_back(FoxRow(std::stoi(field("ID")), field("NAME"), std::stoi(field("QTY")),
                              std::stod(field("AMOUNT")), DumpDateToDay(dt)));
    }
}

std::unique_ptr<IndexExpression> FakeTable::CompileIndexExpression(const std::string& text, int) {
    auto it = expressions_.find(text);
    // An expression that was never defined is refused like a syntax error, so tests can check how
    // index creation fails.
    if (it == expressions_.end()) throw EXbError(XbMsg::PlainText, {"Syntax Error in " + text});
    return std::make_unique<FakeExpression>(this, it->second);
}

bool FakeTable::FieldLayout(const std::string& name, int& width, int& decimals) const {
    // Field names are compared in upper case, so "qty" finds QTY.
    auto it = fieldLayouts.find(upper(name));
    if (it == fieldLayouts.end()) return false;
    width = it->second.first;
    decimals = it->second.second;
    return true;
}

const FakeRow& FakeTable::CurrentRow() const {
    // The saved-row override takes precedence over the current number, so expressions inside
    // WithSavedRecord read the old values.
    if (savedOverride_ != nullptr) return *savedOverride_;
    if (current_ >= 1 && current_ <= static_cast<int32_t>(rows.size()))
        return rows[static_cast<size_t>(current_ - 1)];
    return blank;
}

void FakeTable::WithSavedRecord(const std::function<void()>& work) {
    savedOverride_ = &saved_;
    try {
        work();
    } catch (...) {
        // The override is cleared on the throwing path too, so later reads do not keep seeing the
        // saved row.
        savedOverride_ = nullptr;
        throw;
    }
    savedOverride_ = nullptr;
}

void FakeTable::Append(const FakeRow& row, const std::vector<GSobjIndexFile*>& files) {
    rows.push_back(row);
    current_ = static_cast<int32_t>(rows.size());
    // There is no older row on an append, so the saved row is the new row itself.
    saved_ = row;
    hasSaved_ = modified_ = true;
    for (GSobjIndexFile* f : files) {
        f->LockIndexFile();
        f->UpdateTags(current_, true);
        f->UnlockIndexFile();
    }
    // Modified is true only while the index files are being told.
    modified_ = false;
}

void FakeTable::Rewrite(int32_t n, const FakeRow& row, const std::vector<GSobjIndexFile*>& files) {
    // rows.at throws for an n outside 1..size before anything changes. While the tags are updated,
    // saved_ holds the old row, so index code can build the old key through WithSavedRecord;
    // afterwards saved_ becomes the new row.
    saved_ = rows.at(static_cast<size_t>(n - 1));
    rows[static_cast<size_t>(n - 1)] = row;
    current_ = n;
    hasSaved_ = modified_ = true;
    for (GSobjIndexFile* f : files) {
        f->LockIndexFile();
        f->UpdateTags(n, false);
        f->UnlockIndexFile();
    }
    saved_ = row;
    modified_ = false;
}
