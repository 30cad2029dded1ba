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
#include "xb_cdx.h"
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

// The rows whose memos do not read (a memo file of another generation than its table holds
// other blocks, or fewer, than the pointers ask for), as one sentence; empty when all read.
std::string unreadMemos(TableWithIndexes& table) {
    constexpr size_t kNamed = 5;
    std::vector<int> memoFields;
    for (int n = 1; n <= table.FieldCount(); ++n)
        if (table.IsMemoField(n)) memoFields.push_back(n);
    std::vector<int32_t> bad;
    std::string why;
    for (int32_t record = 1; !memoFields.empty() && record <= table.RecordCount(); ++record) {
        table.GotoRecord(record);
        for (int n : memoFields) {
            try {
                table.MemoTextAt(n);
            } catch (const std::exception& e) {
                if (why.empty()) why = e.what();
                bad.push_back(record);
                break;
            }
        }
    }
    if (bad.empty()) return "";
    std::string rows;
    for (size_t i = 0; i < bad.size() && i < kNamed; ++i)
        rows += (i ? ", " : "") + std::to_string(bad[i]);
    if (bad.size() > kNamed) rows += " and " + std::to_string(bad.size() - kNamed) + " more";
    return (bad.size() == 1 ? "the memo of record " : "the memos of records ") + rows +
           (bad.size() == 1 ? " does not read: " : " do not read: ") + why;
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

// The first thing that keeps the program from opening the table, or empty; what it reads
// wrongly is added to `judged`.
std::string problemOf(TableWithIndexes& table, const datadict::TableDef& def,
                      const std::string& name, const std::string& folder,
                      const std::string& indexFile, JudgedTable& judged) {
    if (const std::string fields = datadict::fieldDifference(def, datadict::fieldsOf(table));
        !fields.empty())
        return fields;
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
    // The program reads such a table's first row as it is: without one it would go on with
    // blank fees or counters and say nothing.
    if (const std::string row = oneRowOf(name); !row.empty() && table.RecordCount() == 0)
        return "it holds no row, and the program reads " + row + " from its row.";
    // The program takes the count from the file's length; the header is named.
    if (const std::string count = xbCheckRecordCount(table); !count.empty())
        judged.damage.push_back(count);
    if (const std::string memos = unreadMemos(table); !memos.empty())
        judged.damage.push_back(memos);
    for (GSobjIndexFile* file : table.Indexes()) {
        for (int t = 0; t < file->TagCount() && judged.staleIndex.empty(); ++t) {
            GSobjIndexTag& tag = *file->TagByIndex(t);
            std::vector<std::string> problems;
            try {
                size_t missing = 0;
                problems = xbCheckTag(table, tag, missing);
            } catch (const EXbError& e) {
                problems = {e.what()};
            }
            if (problems.empty()) continue;
            judged.staleIndex = xbNameOfPath(file->Disk()->FileName());
            judged.staleWhy = "tag " + tag.Name() + ": " + problems.front();
            for (int k = 0; k < file->TagCount(); ++k) {
                const GSobjIndexTag& kept = *file->TagByIndex(k);
                judged.staleTags.push_back({kept.Name(), kept.KeyExprText(), kept.ForExprText(),
                                            kept.IsAscending(), kept.IsUnique()});
            }
        }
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
        judged.problem = problemOf(*judged.table, *def, name, folder, indexFile, judged);
    } catch (const EXbError& e) {
        if (e.Code() == XbMsg::AccessDenied)
            throw BackupError(FillPlaceholders(msg::kInUse, {name}));
        judged.problem = e.what();
    } catch (const std::exception& e) {
        judged.problem = e.what();
    }
    // The engine names the file by its path; the user knows it by the name in the folder.
    const std::string stem = stemOf(xbNameOfPath(path));
    const auto told = [&](const std::string& text) {
        return sentence(replaceAll(replaceAll(text, folder, ""), stem, stemOf(name)));
    };
    for (std::string& damage : judged.damage) damage = told(damage);
    judged.staleWhy = told(judged.staleWhy);
    if (judged.problem.empty()) return judged;
    judged.table.reset();
    judged.damage.clear();
    judged.staleIndex.clear();
    judged.staleWhy.clear();
    judged.staleTags.clear();
    judged.problem = told(judged.problem);
    return judged;
}

void buildIndex(TableWithIndexes& table, const std::vector<TagShape>& tags,
                const std::string& target) {
    GSobjCDXFile built(table.IndexLink(), target, /*replace=*/true, /*create=*/true,
                       /*shared=*/false, /*readWrite=*/true);
    for (const TagShape& tag : tags)
        built.AddTag(tag.name, tag.key, tag.forExpr, tag.ascending, tag.unique);
    built.Close();
}

}  // namespace backup
