// xbtool check: a journal that a killed writer left beside the table (the open takes it back,
// or sets aside one that is not the table's), a header whose record count disagrees with the
// file's length, every memo pointer of every row; then for each index file checked (named) and
// every tag of it, each stored key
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
#include "xb_scope.h"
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

// Every memo pointer of every row: its block inside the memo file, its length within it.
bool checkMemos(TableWithIndexes& table) {
    std::vector<int> fields;
    for (int f = 1; f <= table.FieldCount(); ++f)
        if (table.IsMemoField(f)) fields.push_back(f);
    if (fields.empty()) return true;
    size_t bad = 0;
    std::string first;
    for (int32_t n = 1; n <= table.RecordCount(); ++n) {
        table.GotoRecord(n);
        for (int f : fields) {
            try {
                table.MemoTextAt(f);
            } catch (const EXbError& e) {
                if (bad++ == 0)
                    first = "record " + std::to_string(n) + " " + table.FieldNameAt(f) + ": " +
                            e.what();
            }
        }
    }
    if (bad == 0) {
        std::printf("memo ok\n");
        return true;
    }
    std::printf("memo FAIL %zu: %s\n", bad, first.c_str());
    return false;
}

// What a dead writer left beside the table, settled by the open that follows; false when a
// change was left, or a file under the journal's name that is no journal (set aside by the open).
bool reportJournal(const std::string& tablePath, std::vector<std::string>& notices) {
    const XbLeftBehind left = xbJournalLeftBehind(tablePath);
    if (left == kTornRecordLeft) {
        std::printf(
            "journal: a write died while it wrote its journal, before it changed any file; "
            "the journal was ignored\n");
        return true;
    }
    if (left == kNothingLeft) return true;
    xbSetJournalNotice([&notices](const std::string& text) { notices.push_back(text); });
    return false;
}

}  // namespace

int cmdCheck(const Args& args) {
    std::vector<std::string> positional;
    const std::vector<std::string> indexFiles = takeIndexFiles(args, positional);
    if (positional.size() != 1) throw UsageError{"a table is needed"};
    // Looked for before the open, which settles a journal.
    std::vector<std::string> notices;
    const bool journalSound =
        reportJournal(xbExpandFileName(WithDefaultExtension(positional[0], ".DBF")), notices);
    std::unique_ptr<TableWithIndexes> table;
    {
        XbOnExit quiet([] { xbSetJournalNotice(nullptr); }, !journalSound);
        table = openIndexedTable(positional[0], true, indexFiles);
    }
    if (!journalSound && notices.empty())
        std::printf(
            "journal FAIL: an unfinished write left its journal beside the table; it "
            "was taken back\n");
    for (const std::string& notice : notices) std::printf("journal FAIL: %s\n", notice.c_str());
    bool allSound = checkRecordCount(*table) && journalSound;
    allSound = checkMemos(*table) && allSound;
    if (table->Indexes().empty())
        std::printf("no index file checked (--index names a single-order file)\n");
    for (const auto& file : table->Indexes()) {
        std::printf("index %s\n", file->FilePath().c_str());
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
