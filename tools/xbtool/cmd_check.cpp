// xbtool check: a journal that a killed writer left beside the table (the open takes it back),
// a header whose record count disagrees with the file's length; then for every tag, each stored key
// equals its expression on its record, the order holds, exactly the records that pass the FOR
// condition are in the tag, forward and backward walks agree, and a seek of every key lands on it.
// One line per tag; status 2 when any fails. A unique tag holds one record per key; when that
// record later takes another key, the key leaves the tag even if other records still hold it
// (reindexing brings it back), so keys missing from a unique tag are reported but are no failure.
#include <cstdio>

#include "xb_disk.h"
#include "xb_error.h"
#include "xb_filename.h"
#include "xb_journal.h"
#include "xb_table_check.h"
#include "xbtool.h"

namespace xbtool {

namespace {

// The header's record count against the rows the file's length holds; true when they agree.
bool checkRecordCount(TableWithIndexes& table) {
    const std::string problem = xbCheckRecordCount(table);
    if (problem.empty()) return true;
    std::printf("header FAIL: %s\n", problem.c_str());
    return false;
}

}  // namespace

int cmdCheck(const Args& args) {
    std::vector<std::string> positional;
    const std::vector<std::string> indexFiles = takeIndexFiles(args, positional);
    if (positional.size() != 1) throw UsageError{"a table is needed"};
    // Looked for before the open, which takes a journal back.
    const bool journalLeft =
        xbJournalLeftBehind(xbExpandFileName(WithDefaultExtension(positional[0], ".DBF")));
    if (journalLeft)
        std::printf(
            "journal FAIL: an unfinished write left its journal beside the table; it "
            "was taken back\n");
    auto table = openIndexedTable(positional[0], true, indexFiles);
    bool allSound = checkRecordCount(*table) && !journalLeft;
    for (const auto& file : table->Indexes()) {
        for (int i = 0; i < file->TagCount(); ++i) {
            GSobjIndexTag& tag = *file->TagByIndex(i);
            size_t missing = 0;
            std::vector<std::string> problems;
            try {
                problems = xbCheckTag(*table, tag, missing);
            } catch (const EXbError& e) {
                // A damaged tag (a key naming a record the table lacks) fails, the rest go on.
                if (e.Code() != XbMsg::IndexCorrupted) throw;
                problems.push_back(e.what());
            }
            if (problems.empty() && missing > 0) {
                std::printf("%s ok (%zu keys of records are held by no entry)\n",
                            tag.Name().c_str(), missing);
            } else if (problems.empty()) {
                std::printf("%s ok\n", tag.Name().c_str());
            } else {
                allSound = false;
                std::printf("%s FAIL %zu: %s\n", tag.Name().c_str(), problems.size(),
                            problems.front().c_str());
            }
        }
    }
    return allSound ? 0 : 2;
}

}  // namespace xbtool
