#include <gtest/gtest.h>

#include <filesystem>

#include "support/handler_table.h"
#include "support/xbase_dump.h"
#include "xb_dbsy.h"
#include "xb_error.h"

namespace table_handler_test {

// The table handler in one process: visible-record navigation, skips, the filter record set
// and the read-ahead buffer.

namespace {

using Records = std::vector<int>;

TEST(TableHandler, NavigationPassesDeletedAndFilteredRecords) {
    const std::string dir = MakeTempFolder("handler-nav");
    struct Case {
        const char* what;
        std::vector<int> deleted;
        bool useDeleted;
        const char* filter;  // empty: none
        Records forward;
        bool firstEOF, lastBOF;  // first gives EOF / last gives BOF
    };
    const Case cases[] = {
        {"deleted visible", {1, 2, 5}, true, "", {1, 2, 3, 4, 5, 6}, false, false},
        {"leading deleted hidden", {1, 2, 5}, false, "", {3, 4, 6}, false, false},
        {"all deleted hidden", {1, 2, 3, 4, 5, 6}, false, "", {}, true, true},
        {"filter", {}, true, "QTY > 30", {4, 5, 6}, false, false},
        {"filter and deleted", {5}, false, "QTY > 30 .AND. QTY < 70", {4, 6}, false, false},
        {"filter nothing passes", {}, true, "QTY > 1000", {}, true, true},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = MakeHandlerTable(dir, "t" + std::to_string(++serial) + ".dbf",
                                                  NumberedRows(6), c.deleted);
        auto t = OpenHandler(path);
        t->SetDeletedVisible(c.useDeleted);
        if (*c.filter) {
            t->EnableFilter(true);
            t->SetFilter(c.filter, false, true);
            ASSERT_TRUE(t->FilterInForce());
        }
        EXPECT_EQ(WalkRecords(*t), c.forward);
        Records backward(c.forward.rbegin(), c.forward.rend());
        EXPECT_EQ(WalkRecords(*t, true), backward);
        t->GotoRecord(xbgo::kFirst);
        EXPECT_EQ(t->IsEOF(), c.firstEOF);
        t->GotoRecord(xbgo::kLast);
        EXPECT_EQ(t->IsBOF(), c.lastBOF);
        if (c.forward.empty()) {
            // No record passes: last sets BOF (not EOF), first sets EOF.
            t->GotoRecord(xbgo::kLast);
            EXPECT_TRUE(t->IsBOF());
            t->GotoRecord(xbgo::kFirst);
            EXPECT_TRUE(t->IsEOF());
        }
    }
}

TEST(TableHandler, AbsoluteGotoReadsAnyRecordAndMarksItOutOfOrder) {
    const std::string dir = MakeTempFolder("handler-abs");
    auto t = OpenHandler(MakeHandlerTable(dir, "t.dbf", NumberedRows(5), {}));
    t->EnableFilter(true);
    t->SetFilter("QTY > 30", false, true);
    t->GotoRecord(2);
    EXPECT_TRUE(t->Landed());
    EXPECT_EQ(t->RecordNumber(), 2);
    EXPECT_EQ(t->GetNumber("ID"), 2);
    EXPECT_TRUE(t->OutOfOrder());
    t->GotoRecord(4);
    EXPECT_FALSE(t->OutOfOrder());
    // Just past the end: EOF with a blank record; further is an error, never "end of data".
    t->GotoRecord(6);
    EXPECT_TRUE(t->IsEOF());
    EXPECT_EQ(t->GetRaw("NAME"), std::string(10, ' '));
    EXPECT_THROW(t->GotoRecord(9), EXbError);
}

TEST(TableHandler, SkipMovesByVisibleRecordsAndStopsAtTheEnds) {
    const std::string dir = MakeTempFolder("handler-skip");
    auto t = OpenHandler(MakeHandlerTable(dir, "t.dbf", NumberedRows(8), {3, 6}));
    struct Case {
        bool useDeleted;
        int from, count, at;
        bool eof, bof;
    };
    const Case cases[] = {
        {true, 7, 3, 8, false, false},  // overwritten below: EOF on the last record
        {true, 2, 4, 6, false, false},  {true, 5, -10, 1, false, true},
        {false, 2, 2, 5, false, false}, {false, 7, -2, 4, false, false},
        {false, 7, 5, 8, true, false},  {true, 4, 0, 4, false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        t->SetDeletedVisible(c.useDeleted);
        t->GotoRecord(c.from);
        t->Skip(c.count);
        EXPECT_EQ(t->RecordNumber(), c.at);
        if (i == 0) {
            // From the second-to-last record by 3: on the last record, EOF set.
            EXPECT_TRUE(t->IsEOF());
            continue;
        }
        EXPECT_EQ(t->IsEOF(), c.eof);
        EXPECT_EQ(t->IsBOF(), c.bof);
    }
}

TEST(TableHandler, OwnWritesKeepTheFilterSetCurrent) {
    const std::string dir = MakeTempFolder("handler-filter-own");
    auto t = OpenHandler(MakeHandlerTable(dir, "t.dbf", NumberedRows(5), {}));
    t->EnableFilter(true);
    t->SetFilter("QTY >= 30", false, true);
    EXPECT_EQ(WalkRecords(*t), (Records{3, 4, 5}));
    // An appended record that passes shows at once; a rewrite that fails hides its record.
    t->BlankRecord();
    t->PutNumber("ID", 6);
    t->PutNumber("QTY", 99);
    t->AppendRecord();
    t->GotoRecord(4);
    t->PutNumber("QTY", 1);
    t->UpdateRecord(4);
    EXPECT_EQ(WalkRecords(*t), (Records{3, 5, 6}));
    // Switching the filter off and on again uses the same set.
    t->EnableFilter(false);
    EXPECT_EQ(WalkRecords(*t).size(), 6u);
    t->EnableFilter(true);
    EXPECT_EQ(WalkRecords(*t), (Records{3, 5, 6}));
}

TEST(TableHandler, BadFiltersAreRefusedAndLeaveNoFilterInForce) {
    const std::string dir = MakeTempFolder("handler-filter-bad");
    auto t = OpenHandler(MakeHandlerTable(dir, "t.dbf", NumberedRows(3), {}));
    t->EnableFilter(true);
    try {
        t->SetFilter("QTY + 1", false, true);
        FAIL() << "a numeric filter was taken";
    } catch (const EXbError& e) {
        EXPECT_STREQ(e.what(), "Filter expression must return boolean result");
    }
    EXPECT_FALSE(t->FilterInForce());
    EXPECT_THROW(t->SetFilter("QTY >", false, true), EXbExpression);
    EXPECT_FALSE(t->FilterInForce());
    t->EnableFilter(true);
    EXPECT_FALSE(t->FilterInForce());
    EXPECT_EQ(WalkRecords(*t).size(), 3u);
}

TEST(TableHandler, ReadAheadNeverShowsStaleBytesAfterOwnWrites) {
    const std::string dir = MakeTempFolder("handler-readahead");
    // Enough rows for several buffers, so that writes land inside, at the edge of and
    // outside the buffer.
    const int rows = 2000;
    auto t = OpenHandler(MakeHandlerTable(dir, "t.dbf", NumberedRows(rows), {}));
    t->SelectTag("", true);
    ASSERT_TRUE(t->ReadAheadOn());
    const int perBuffer = static_cast<int>(GSO_dBHandler::kReadAheadBytes / t->RecordLength());
    for (int target : {2, perBuffer - 1, perBuffer, perBuffer + 1, rows}) {
        SCOPED_TRACE(target);
        t->GotoRecord(1);  // fills the buffer from record 1
        t->GotoRecord(target);
        t->PutText("NAME", "CHANGED");
        t->UpdateRecord(target);
        // Record 1 and the target are served from the buffer filled before the write.
        t->GotoRecord(1);
        t->GotoRecord(target);
        EXPECT_EQ(t->GetText("NAME"), "CHANGED");
        t->PutText("NAME", "N" + std::to_string(target));
        t->UpdateRecord(target);
    }
    // An append at the end and a deletion mark inside the buffer are seen at once.
    t->GotoRecord(1);
    t->BlankRecord();
    t->PutNumber("ID", rows + 1);
    t->AppendRecord();
    t->GotoRecord(3);
    t->MarkDeleted();
    t->GotoRecord(1);
    EXPECT_EQ(WalkRecords(*t).size(), static_cast<size_t>(rows + 1));
    t->GotoRecord(3);
    EXPECT_TRUE(t->RecordMarkedDeleted());
    t->GotoRecord(rows + 1);
    EXPECT_EQ(t->GetNumber("ID"), rows + 1);
    // An edit reads from the file, past the buffer.
    t->GotoRecordFromFile(5);
    EXPECT_EQ(t->GetNumber("ID"), 5);
}

}  // namespace

}  // namespace table_handler_test
