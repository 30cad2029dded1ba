#pragma once

#include <memory>
#include <string>

class TableWithIndexes;

namespace backup {

// A table file judged as the program would use it.
struct JudgedTable {
    // Open exclusively and read only, with the index and memo files the program opens with
    // it; nullptr for a table the program never opens, or one that could not be opened.
    std::unique_ptr<TableWithIndexes> table;
    // Why the program could not use it, as a sentence; empty when it can.
    std::string problem;
};

// The one check of a table, for Backup on the folder's files and for Restore on the files it
// staged: the program can use it when it has the fields the program keeps there (others
// added beside them are kept as they are), its index the tags the program opens with their
// keys, its memo file, a header counting the rows its length holds, the row of a one-row
// table, readable memos and tags holding exactly their records' keys. `path` is the table
// file; `name` its name in the data folder, which says which table of the program it is and
// which messages use (the file's own stem is told as the name's). `indexFile`, when given, is
// the bare name of the index file the program opens with it, else its production index is
// read. A table the program never opens (a copy the office keeps) is not judged. A file
// another open holds raises BackupError naming `name` as in use.
JudgedTable judgeTable(const std::string& path, const std::string& name,
                       const std::string& indexFile = {});

}  // namespace backup
