#include "app/backup/table_check.h"

#include <map>
#include <vector>

#include "app/backup/backup_error.h"
#include "app/backup/backup_messages.h"
#include "app/backup/table_files.h"
#include "data/data_folder_maker.h"
#include "data/index_tags.h"
#include "data/table_dictionary.h"
#include "platform/core/text_fill.h"
#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_indx_tag.h"
#include "xb_navigation.h"
#include "xb_table_check.h"
#include "xb_table_indexes.h"
#include "xb_text.h"

namespace backup {
namespace {

// Type letters the program reads alike (a number may be stored as N or F).
char typeClass(char type) { return type == 'F' ? 'N' : type; }

// The digits a number column holds before its point (the point takes a place of its own).
int wholeDigits(int width, int decimals) { return decimals > 0 ? width - decimals - 1 : width; }

// Empty when the table has the fields the program keeps in a table of that name (the same
// names and types, in any order, none narrower, none with fewer decimals and no number with
// fewer digits before its point: a value the program writes must fit as it is), else the first
// difference. Fields another program added
// are no difference: the program reads and writes its own by name and leaves those as they are.
std::string fieldDifference(TableWithIndexes& table, const datadict::TableDef& def) {
    struct Held {
        char type;
        int width, decimals;
    };
    std::map<std::string, Held> held;
    for (int n = 1; n <= table.FieldCount(); ++n)
        held.emplace(
            xbUpperCase(table.FieldNameAt(n)),
            Held{typeClass(table.FieldTypeAt(n)), table.FieldWidthAt(n), table.FieldDecimalsAt(n)});
    for (const datadict::ColumnDef& column : def.columns) {
        const auto at = held.find(column.name);
        if (at == held.end()) return "it has no field " + column.name + ".";
        const Held& h = at->second;
        if (h.type != column.typeLetter())
            return std::string("field ") + column.name + " is of type " + h.type + ", not " +
                   column.typeLetter() + ".";
        if (h.width < column.width)
            return "field " + column.name + " is " + std::to_string(h.width) +
                   " characters wide, not " + std::to_string(column.width) + ".";
        if (h.decimals < column.decimals)
            return "field " + column.name + " has " + std::to_string(h.decimals) +
                   " decimals, not " + std::to_string(column.decimals) + ".";
        const int whole = wholeDigits(column.width, column.decimals);
        if (h.type == 'N' && wholeDigits(h.width, h.decimals) < whole)
            return "field " + column.name + " holds " +
                   std::to_string(wholeDigits(h.width, h.decimals)) +
                   " digits before the point, not " + std::to_string(whole) + ".";
    }
    return "";
}

// An expression as the index stores it, compared without regard to case and blanks.
std::string expressionKey(const std::string& text) {
    std::string key;
    for (char c : xbUpperCase(text))
        if (c != ' ') key += c;
    return key;
}

// Empty when the table's open index files hold every tag the program opens on it, with the
// program's key and FOR condition; else the first difference.
std::string tagDifference(TableWithIndexes& table, const datadict::TableDef& def) {
    for (const datadict::IndexTagDef& want : datadict::tagsOf(def.tagSet)) {
        GSobjIndexTag* tag = table.FindTag(want.name);
        if (!tag) return def.indexFile + " has no index tag " + want.name + ".";
        if (expressionKey(tag->KeyExprText()) != expressionKey(want.key))
            return "index tag " + want.name + " has the key " + tag->KeyExprText() + ", not " +
                   want.key + ".";
        // The program makes every tag ascending with a row for each record: it reads one
        // that runs the other way, or leaves out rows of equal keys, as it reads its own.
        if (!tag->IsAscending()) return "index tag " + want.name + " is descending.";
        if (tag->IsUnique()) return "index tag " + want.name + " is UNIQUE.";
        if (expressionKey(tag->ForExprText()) != expressionKey(want.forExpr))
            return want.forExpr.empty() ? "index tag " + want.name + " has the FOR condition " +
                                              tag->ForExprText() + "."
                                        : "index tag " + want.name + " has not the FOR condition " +
                                              want.forExpr + ".";
    }
    return "";
}

// What the program reads from the one row of a table that a data folder starts with; empty for
// any other table.
std::string oneRowOf(const std::string& name) {
    static const std::map<std::string, std::string> kept = {
        {"COMPANY.DBF", "the company's name, address and settings"},
        {"DEFAULTS.DBF", "the default lien settings"},
        {"RATES.DBF", "the fees every line is priced with"},
        {"CONTROL.DBF", "the last order, invoice and receipt numbers"},
    };
    for (const datadict::StartRow& row : datadict::startRows())
        if (xbUpperCase(row.table) == xbUpperCase(name)) {
            const auto at = kept.find(xbUpperCase(name));
            return at == kept.end() ? "its settings" : at->second;
        }
    return "";
}

// Reads every memo that the table's rows point to: a memo file of another generation than
// its table holds other blocks, or fewer, than the pointers ask for (the engine's error).
void readEveryMemo(TableWithIndexes& table) {
    std::vector<int> memoFields;
    for (int n = 1; n <= table.FieldCount(); ++n)
        if (table.IsMemoField(n)) memoFields.push_back(n);
    if (memoFields.empty()) return;
    for (int32_t record = 1; record <= table.RecordCount(); ++record) {
        table.GotoRecord(record);
        for (int n : memoFields) table.MemoTextAt(n);
    }
}

// A reason as a sentence: it ends with a full stop.
std::string sentence(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty() || (text.back() != '.' && text.back() != '!' && text.back() != '?'))
        text += '.';
    return text;
}

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    if (what.empty() || what == with) return text;
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

// The first thing that keeps the program from using the open table, or empty.
std::string problemOf(TableWithIndexes& table, const datadict::TableDef& def,
                      const std::string& name, const std::string& folder,
                      const std::string& indexFile) {
    if (const std::string fields = fieldDifference(table, def); !fields.empty()) return fields;
    if (indexFile.empty()) {
        const std::string production = table.ProductionIndexName();
        if ((table.FlagBits() & 1) != 0 && !xbFileExists(production))
            throw EXbError(XbMsg::FileNotFound, {xbNameOfPath(production)});
        // On a table the program keeps no index for it opens none: one another program made
        // there is neither read nor kept up to date by it.
        if (!def.indexFile.empty()) table.OpenProductionIndex();
    } else {
        table.OpenIndex(folder + indexFile);
    }
    if (const std::string tags = tagDifference(table, def); !tags.empty()) return tags;
    if (table.HasMemo() && !table.MemoFile())
        throw EXbError(XbMsg::FileNotFound, {stemOf(name) + ".FPT"});
    if (const std::string problem = xbCheckRecordCount(table); !problem.empty()) return problem;
    // The program reads such a table's first row as it is: without one it would go on with
    // blank fees or counters and say nothing.
    if (const std::string row = oneRowOf(name); !row.empty() && table.RecordCount() == 0)
        return "it holds no row, and the program reads " + row + " from its row.";
    readEveryMemo(table);
    for (GSobjIndexFile* file : table.Indexes())
        for (int t = 0; t < file->TagCount(); ++t) {
            GSobjIndexTag& tag = *file->TagByIndex(t);
            size_t missing = 0;
            const std::vector<std::string> problems = xbCheckTag(table, tag, missing);
            if (!problems.empty()) return "tag " + tag.Name() + ": " + problems.front();
        }
    return "";
}

}  // namespace

JudgedTable judgeTable(const std::string& path, const std::string& name,
                       const std::string& indexFile) {
    JudgedTable judged;
    const datadict::TableDef* def = datadict::findTable(name);
    if (!def || def->folder != datadict::TableFolder::Data) return judged;
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    try {
        judged.table = std::make_unique<TableWithIndexes>(path, /*shared=*/false,
                                                          /*readWrite=*/false);
        judged.problem = problemOf(*judged.table, *def, name, folder, indexFile);
    } catch (const EXbError& e) {
        if (e.Code() == XbMsg::AccessDenied)
            throw BackupError(FillPlaceholders(msg::kInUse, {name}));
        judged.problem = e.what();
    } catch (const std::exception& e) {
        judged.problem = e.what();
    }
    if (judged.problem.empty()) return judged;
    judged.table.reset();
    // The engine names the file by its path; the user knows it by the name in the folder.
    const std::string stem = stemOf(xbNameOfPath(path));
    judged.problem =
        sentence(replaceAll(replaceAll(judged.problem, folder, ""), stem, stemOf(name)));
    return judged;
}

}  // namespace backup
