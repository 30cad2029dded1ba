#pragma once

#include <memory>
#include <string>
#include <vector>

class TableWithIndexes;

namespace backup {

// A tag as an index file holds it.
struct TagShape {
    std::string name, key, forExpr;
    bool ascending, unique;
};

// A table file judged as the program would use it.
struct JudgedTable {
    // Open exclusively and read only, with the index and memo files the program opens with
    // it; nullptr for a table the program never opens, or one that could not be opened.
    std::unique_ptr<TableWithIndexes> table;
    // Why the program could not open it, as a sentence; empty when it can.
    std::string problem;
    // What of it the program reads wrongly or not at all, kept as it is: memos that do not
    // read, a header whose count differs from the rows the file holds (sentences).
    std::vector<std::string> damage;
    // The open index file (bare name) whose tags do not hold exactly their records' keys, and
    // the first difference, with all its tags; empty when every tag is sound. buildIndex mends
    // it.
    std::string staleIndex;
    std::string staleWhy;
    std::vector<TagShape> staleTags;
};

// The one check of a table, for Backup on the folder's files and for Restore on the files it
// staged: the program opens it when it has the fields the start-up asks of it (the
// dictionary's rule; others added beside them are kept as they are), its index the tags the
// program opens with their keys, its memo file, and, for a one-row table, its row. Memos that
// do not read, a wrong count in the header and tags that do not hold their records' keys are
// named, not refused: the program works with such a table as it is. `path` is the table
// file; `name` its name in the data folder, which says which table of the program it is and
// which messages use (the file's own stem is told as the name's). `indexFile`, when given, is
// the bare name of the index file the program opens with it, else its production index is
// read. A table the program never opens (a copy the office keeps) is not judged. A file
// another open holds raises BackupError naming `name` as in use.
JudgedTable judgeTable(const std::string& path, const std::string& name,
                       const std::string& indexFile = {});

// Writes to `target` (made anew, or emptied when it is a file of its own) a compound index of
// `table` with `tags`, their keys built from its rows as they are.
void buildIndex(TableWithIndexes& table, const std::vector<TagShape>& tags,
                const std::string& target);

}  // namespace backup
