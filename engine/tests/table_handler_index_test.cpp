#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/handler_table.h"
#include "support/xbase_dump.h"
#include "xb_dbsy.h"
#include "xb_error.h"

namespace table_handler_index_test {

// The handler over a compound index: navigation in tag order past filtered and deleted
// records, seeks, ranges, tag selection, upkeep on writes, and damaged index files.

namespace {

using Records = std::vector<int>;

std::string copyFox(const std::string& set, const std::string& dir) {
    for (const char* ext : {".dbf", ".fpt", ".cdx"}) CopyFixture(set + ext, dir);
    return dir + "/" + set + ".dbf";
}

std::unique_ptr<GSO_dBHandler> openWithIndex(const std::string& dbf, bool shared = true) {
    auto t = OpenHandler(dbf, shared);
    std::filesystem::path cdx(dbf);
    cdx.replace_extension(".cdx");
    EXPECT_EQ(t->OpenIndexFile(cdx.string()), 0);
    return t;
}

TEST(TableHandlerIndex, EveryTagWalksInTheReferenceOrderBothWays) {
    const auto orders = ReadDumpOrders(std::string(CLAIMDESK_XBASE_FIXTURES) + "/fox1000.dump.txt");
    ASSERT_FALSE(orders.empty());
    // Exclusive: records come from the read cache, which the walk tells what it reads next.
    for (const bool shared : {true, false}) {
        const std::string dir = MakeTempFolder(shared ? "handler-walk" : "handler-walk-excl");
        auto t = openWithIndex(copyFox("fox1000", dir), shared);
        for (const DumpOrder& order : orders) {
            SCOPED_TRACE(order.tag + (shared ? " shared" : " exclusive"));
            t->SelectTag(order.tag, false);
            EXPECT_FALSE(t->ReadAheadOn());
            Records expected;
            for (const DumpKey& k : order.keys) expected.push_back(k.recno);
            EXPECT_EQ(WalkRecords(*t), expected);
            EXPECT_EQ(WalkRecords(*t, true), Records(expected.rbegin(), expected.rend()));
        }
    }
}

TEST(TableHandlerIndex, TagOrderSkipsHiddenDeletedAndFilteredRecords) {
    const std::string dir = MakeTempFolder("handler-tagfilter");
    auto t = openWithIndex(copyFox("fox5", dir));
    t->SelectTag("name", false);  // any letter case
    EXPECT_EQ(t->ActiveTagName(), "NAME");
    EXPECT_EQ(WalkRecords(*t), (Records{2, 4, 1, 5, 3}));
    t->SetDeletedVisible(false);  // record 3 is deleted
    EXPECT_EQ(WalkRecords(*t), (Records{2, 4, 1, 5}));
    t->EnableFilter(true);
    t->SetFilter("QTY >= 10", false, true);
    EXPECT_EQ(WalkRecords(*t), (Records{4, 1, 5}));
    EXPECT_EQ(WalkRecords(*t, true), (Records{5, 1, 4}));
    // A record read past the order is marked out of order.
    t->GotoRecord(2);
    EXPECT_TRUE(t->OutOfOrder());
}

TEST(TableHandlerIndex, SeekFindsKeysExactlyOrByPrefixAndFailsAtTheEnd) {
    const std::string dir = MakeTempFolder("handler-seek");
    auto t = openWithIndex(copyFox("fox5", dir));
    // Without an active tag nothing is found and the table stands at its end.
    EXPECT_FALSE(t->Seek("SMITH"));
    EXPECT_TRUE(t->IsEOF());
    t->SelectTag("NAME", false);
    EXPECT_TRUE(t->Seek("SMI"));
    EXPECT_EQ(t->RecordNumber(), 1);
    EXPECT_TRUE(t->Seek("BROWN"));
    EXPECT_EQ(t->RecordNumber(), 4);
    t->SetExact(true);
    EXPECT_FALSE(t->Seek("SMI"));
    EXPECT_TRUE(t->IsEOF());
    EXPECT_FALSE(t->Found());
    t->SetExact(false);
    EXPECT_FALSE(t->Seek("NOBODY"));
    EXPECT_TRUE(t->IsEOF());
    // A seek past a deleted, hidden match moves on to the next visible record of the key.
    t->SetDeletedVisible(false);
    EXPECT_FALSE(t->Seek("Z"));
    EXPECT_TRUE(t->IsEOF());
    // SeekInTag answers without moving the table.
    t->GotoRecord(2);
    EXPECT_EQ(t->SeekInTag("name", "BROWN"), 4);
    EXPECT_EQ(t->SeekInTag("NAME", "BR"), 0);  // exact for the call
    EXPECT_EQ(t->SeekInTag("NOSUCH", "X"), -1);
    EXPECT_EQ(t->RecordNumber(), 2);
}

TEST(TableHandlerIndex, SelectingOrdersAndIndexFiles) {
    const std::string dir = MakeTempFolder("handler-select");
    auto t = openWithIndex(copyFox("fox5", dir));
    t->SelectTag("ID", false);
    t->GotoRecord(3);
    try {
        t->SelectTag("NOSUCH", true);
        FAIL();
    } catch (const EXbError& e) {
        EXPECT_STREQ(e.what(), "Cannot find index tag NOSUCH");
    }
    EXPECT_EQ(t->ActiveTagName(), "ID");
    EXPECT_EQ(t->RecordNumber(), 3);
    // The same file name in another folder counts as open already.
    const std::string other = MakeTempFolder("handler-select-other");
    CopyFixture("fox5.cdx", other);
    EXPECT_EQ(t->OpenIndexFile(other + "/FOX5.CDX"), -1);
    EXPECT_EQ(t->OpenIndexFile(""), -1);
    EXPECT_EQ(t->FindIndexFile("fox5.cdx"), 1);
    EXPECT_EQ(t->TagByNumber(1)->Name(), "AMOUNT");  // the file's tag order
    EXPECT_EQ(t->TagByNumber(11), nullptr);
    // Natural order again, with read-ahead.
    t->SelectTag("", false);
    EXPECT_TRUE(t->ReadAheadOn());
    EXPECT_EQ(WalkRecords(*t), (Records{1, 2, 3, 4, 5}));
    EXPECT_EQ(t->CloseIndexFile("fox5.cdx"), 0);
    EXPECT_EQ(t->CloseIndexFile("fox5.cdx"), 1);
    EXPECT_FALSE(t->HasIndexFiles());
    try {
        t->OpenIndexFile(dir + "/missing.cdx");
        FAIL();
    } catch (const EXbError& e) {
        EXPECT_EQ(std::string(e.what()), "File " + dir + "/missing.cdx could not be found");
    }
}

TEST(TableHandlerIndex, RangesBoundTheTagOrder) {
    const std::string dir = MakeTempFolder("handler-range");
    auto t = openWithIndex(copyFox("fox5", dir));
    EXPECT_FALSE(t->SetRange("B", "S", true, true, true));  // no active tag
    t->SelectTag("NAME", false);
    EXPECT_TRUE(t->SetRange("B", "SMITH", true, true, true));
    EXPECT_EQ(WalkRecords(*t), (Records{4, 1, 5}));
    // Selecting an order drops the range.
    t->SelectTag("NAME", false);
    EXPECT_EQ(WalkRecords(*t).size(), 5u);
}

TEST(TableHandlerIndex, WritesKeepEveryTagUpToDate) {
    const std::string dir = MakeTempFolder("handler-upkeep");
    const std::string dbf = copyFox("fox5", dir);
    {
        auto t = openWithIndex(dbf);
        t->BlankRecord();
        t->PutNumber("ID", 6);
        t->PutText("NAME", "Baker");
        t->PutNumber("QTY", 99);
        t->AppendRecord();
        t->GotoRecord(2);
        t->PutText("NAME", "Young");
        t->UpdateRecord(2);
    }
    auto t = openWithIndex(dbf);
    t->SelectTag("NAME", false);
    EXPECT_EQ(WalkRecords(*t), (Records{6, 4, 1, 5, 2, 3}));
    t->SelectTag("FORQ", false);  // QTY > 50
    EXPECT_EQ(WalkRecords(*t), (Records{6, 4, 5}));
}

TEST(TableHandlerIndex, DamagedIndexesAreReportedNeverShownAsShorterTables) {
    const std::string dir = MakeTempFolder("handler-damage");
    const std::string dbf = copyFox("fox5", dir);
    const std::string cdx = dir + "/fox5.cdx";
    // A tag that names records the table does not hold: cut the table to 3 records.
    {
        auto t = OpenHandler(dbf, false);
        const uint32_t keep = t->HeaderLength() + 3 * t->RecordLength();
        t.reset();
        std::filesystem::resize_file(dbf, keep);
    }
    struct Move {
        const char* what;
        std::function<void(GSO_dBHandler&)> run;
    };
    const Move moves[] = {
        {"a walk",
         [](GSO_dBHandler& t) {
             for (t.GotoRecord(xbgo::kFirst); !t.IsEOF(); t.GotoRecord(xbgo::kNext)) {
             }
         }},
        {"the last record", [](GSO_dBHandler& t) { t.GotoRecord(xbgo::kLast); }},
        {"a seek", [](GSO_dBHandler& t) { t.Seek("5"); }},
        {"a skip", [](GSO_dBHandler& t) { t.Skip(4); }},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        auto t = openWithIndex(dbf);
        t->SelectTag("ID", true);
        t->GotoRecord(1);
        try {
            m.run(*t);
            FAIL() << "the move ended as if the table were shorter";
        } catch (const EXbError& e) {
            EXPECT_EQ(std::string(e.what()), "Index file " + cdx + " is corrupted");
        }
    }
    // A truncated index file does not open as an empty one.
    std::filesystem::resize_file(cdx, 700);
    auto t = OpenHandler(dbf);
    try {
        t->OpenIndexFile(cdx);
        FAIL();
    } catch (const EXbError& e) {
        EXPECT_EQ(std::string(e.what()), "Index file " + cdx + " is corrupted");
    }
    EXPECT_FALSE(t->HasIndexFiles());
}

}  // namespace

}  // namespace table_handler_index_test
