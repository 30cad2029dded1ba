#pragma once

#include <string>
#include <vector>

// The one description of the program's tables: every table file with its columns in file order,
// its compound index file and its memo file. The tags of each index file live in index_tags.h.
namespace datadict {

// How the program reads and writes a column; decides the type letter in the file.
enum class ColumnKind {
    Text,     // C, trailing blanks dropped on read
    Int,      // N without decimals: counters and codes
    Money,    // N with decimals, read and written as fixed-point currency
    Real,     // N with decimals, read as a floating-point number
    Date,     // D, "yyyymmdd"
    Logical,  // L
    Memo,     // M, text or binary
};

struct ColumnDef {
    std::string name;  // upper case, at most 10 characters
    ColumnKind kind;
    int width;
    int decimals;

    char typeLetter() const;
    // The table creator's field line, "NAME;T;width;decimals".
    std::string fieldLine() const;
};

// Where a table lives: the data folder, or the workstation's private temporary folder.
enum class TableFolder { Data, Temp };

struct TableDef {
    std::string fileName;   // as the program spells it, e.g. "JOB.DBF", "public.dbf"
    std::string indexFile;  // compound index file, empty when the table has none
    std::string tagSet;     // key of its tags in index_tags.h; empty when it has no index
    TableFolder folder;
    std::vector<ColumnDef> columns;

    bool hasMemo() const;
    // The memo file beside the table ("JOB.FPT"), empty without memo columns. The folder
    // resolves names without regard to case, so the writer's own spelling opens under it too.
    std::string memoFile() const;
    const ColumnDef* column(const std::string& name) const;  // any letter case
    int columnIndex(const std::string& name) const;          // -1 when missing
    std::vector<std::string> fieldLines() const;
};

// Every table of the system, data-folder tables first in a fixed order, then esheets.DBF.
const std::vector<TableDef>& allTables();

// The table whose file name equals `fileName` without regard to case; nullptr when none.
const TableDef* findTable(const std::string& fileName);

}  // namespace datadict
