#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/table_dictionary.h"

// Making a new, empty data folder from the table dictionary.
namespace datadict {

// The one row of a settings table that the program needs from its first start, with the
// values that differ from a blank row (numbers 0, flags false, texts and dates empty).
struct StartRow {
    std::string table;
    std::vector<std::pair<std::string, std::string>> values;  // column, value as text
};
const std::vector<StartRow>& startRows();

// Writes the empty table file of `table` in `folder` (a local path), with its empty memo file
// when it has memo columns, replacing files of the same names.
void CreateTableFile(const TableDef& table, const std::string& folder);

// Writes the compound index file of `table` in `folder` with every tag of its tag set, built
// over the table's rows; replaces a file of the same name.
void CreateIndexFile(const TableDef& table, const std::string& folder);

// Makes `folder` a new data folder: every table of the data folder with its memo and index
// files, and the start rows. A missing folder is made as any new folder there would be; an
// empty one (or a link to one) is filled in place and keeps its owner, group, mode and ACL.
// The tables take the folder's group and, in a setgid or group-writable folder, a mode that
// lets that group write them; others get no access unless a default ACL of the folder gives
// it. A folder holding files is refused with an Exception, so no data is ever replaced, unless
// they are only what an unfinished making left: the missing files are added, those in place kept.
// A making of a folder that another making of it holds is refused. A folder made under a shared
// parent has its group and mode before it has its name.
void MakeDataFolder(const std::string& folder);

// While a making is unfinished the folder holds an entry whose name starts with this.
inline constexpr const char* kUnfinishedMark = ".make-data-folder-";
bool IsUnfinishedMark(const std::string& name);

}  // namespace datadict
