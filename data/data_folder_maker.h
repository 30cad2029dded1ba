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
// files, and the start rows. The folder is made when missing; one that already holds files is
// refused with an Exception, so no data is ever replaced.
void MakeDataFolder(const std::string& folder);

}  // namespace datadict
