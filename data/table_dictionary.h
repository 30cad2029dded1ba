#pragma once

#include <string>
#include <vector>

class GSO_dBaseFld;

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

// Whether the program can do without a column.
enum class ColumnNeed {
    Needed,    // every table of that name has it, of its type and as wide as this
    Optional,  // older data folders lack it: read and written only where the table has it
    Unused,    // a new table has it; nothing reads or writes it
};

struct ColumnDef {
    std::string name;  // upper case, at most 10 characters
    ColumnKind kind;
    int width;
    int decimals;
    ColumnNeed need = ColumnNeed::Needed;
    // Older data folders keep it as a memo instead; the program reads and writes either.
    bool memoToo = false;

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

// A field as a table file declares it.
struct FieldShape {
    std::string name;
    char type;  // the stored letter; F counts as N
    int width;
    int decimals;
};

// Empty when the program works with a table of `def`'s name that has these fields: every needed
// column there, of its type, none narrower, none with fewer decimals and no number with fewer
// digits before its point (a value the program writes must fit as it is); an optional column
// that is there of a type the program reads it as. Else the first difference, as a sentence.
// Fields another program added are no difference: the program reads and writes its own by name.
// `room` false judges only that each column is there and of its type: a folder of an earlier
// version whose column is narrower still opens, its values fitting as they always did.
std::string fieldDifference(const TableDef& def, const std::vector<FieldShape>& fields,
                            bool room = true);
// The fields of an open table.
std::vector<FieldShape> fieldsOf(GSO_dBaseFld& table);

// Whether the program reads and writes `column` of the table named `tableFile` (both any letter
// case) in a table whose fields include it or not (`held`): a column it needs always (a table
// without one never opens), an optional one only when held. Unknown tables and columns: `held`.
bool usesColumn(const std::string& tableFile, const std::string& column, bool held);

// Every table of the system, data-folder tables first in a fixed order, then esheets.DBF.
const std::vector<TableDef>& allTables();

// The table whose file name equals `fileName` without regard to case; nullptr when none.
const TableDef* findTable(const std::string& fileName);

}  // namespace datadict
