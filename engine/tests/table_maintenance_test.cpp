#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <utility>

#include "support/cdx_walk.h"
#include "support/handler_table.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_mdx.h"
#include "xb_ndx.h"
#include "xb_ntx.h"

namespace table_maintenance_test {

// Pack, zap, copy, rename and reindex of an open table with its memo and index files.

namespace {

using Records = std::vector<int>;
namespace fs = std::filesystem;

// The walk a tag must give, worked out from the records alone: the records for which `in` holds,
// ordered by `key` (descending when `ascending` is false), equal keys by record number.
template <class Key>
Records orderFromRecords(GSO_dBHandler& t, const std::function<Key(GSO_dBHandler&)>& key,
                         bool ascending = true,
                         const std::function<bool(GSO_dBHandler&)>& in = {}) {
    std::vector<std::pair<Key, int>> entries;
    for (int32_t r = 1; r <= t.RecordCount(); ++r) {
        t.GotoRecord(r);
        if (!in || in(t)) entries.emplace_back(key(t), r);
    }
    std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : b.first < a.first;
    });
    Records out;
    for (const auto& e : entries) out.push_back(e.second);
    return out;
}

std::string upperName(GSO_dBHandler& t) {
    std::string name = t.GetText("NAME");
    name.resize(20, ' ');
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

bool qtyOver50(GSO_dBHandler& t) { return t.GetNumber("QTY") > 50; }

std::vector<std::string> names(GSO_dBHandler& t) {
    std::vector<std::string> out;
    for (t.GotoRecord(xbgo::kFirst); !t.IsEOF(); t.GotoRecord(xbgo::kNext))
        out.push_back(t.GetText("NAME") + "|" + t.MemoTextAt(t.FieldNumberOf("NOTES")));
    return out;
}

TEST(TableMaintenance, PackKeepsLiveRecordsMemosAndTagsAndKeepsTheHeaderBytes) {
    const std::string dir = MakeTempFolder("pack");
    const std::string dbf = CopyFoxFixture("fox1000", dir);
    const std::string before = ReadBytes(dbf);
    std::vector<std::string> live;
    {
        auto t = OpenHandler(dbf);
        t->SetDeletedVisible(false);
        live = names(*t);
    }
    ASSERT_EQ(live.size(), 858u);
    auto t = OpenHandler(dbf, false);
    ASSERT_EQ(t->OpenIndexFile(dir + "/fox1000.cdx"), 0);
    t->SelectTag("NAME", false);
    const uint32_t memoBefore = fs::file_size(dir + "/fox1000.fpt");
    t->Pack();
    EXPECT_EQ(t->RecordCount(), 858);
    EXPECT_EQ(t->ActiveTagName(), "NAME");
    EXPECT_TRUE(t->DeletedVisible());  // the rule from before comes back
    t->SelectTag("", false);
    EXPECT_EQ(names(*t), live);
    EXPECT_LT(fs::file_size(dir + "/fox1000.fpt"), memoBefore);
    // The FOR tag keeps its condition: its walk is the order worked out from the packed records.
    const Records forq = orderFromRecords<std::string>(*t, upperName, true, qtyOver50);
    ASSERT_GT(forq.size(), 100u);
    ASSERT_LT(forq.size(), 858u);
    t->SelectTag("FORQ", false);
    EXPECT_EQ(WalkRecords(*t), forq);
    // Every tag is rebuilt over the packed records: each walk is as long as the table (the
    // FOR and unique tags shorter) and in key order.
    t->SelectTag("ID", false);
    const Records ids = WalkRecords(*t);
    EXPECT_EQ(ids.size(), 858u);
    double last = -1;
    for (int r : ids) {
        t->GotoRecord(r);
        EXPECT_GT(t->GetNumber("ID"), last);
        last = t->GetNumber("ID");
    }
    t.reset();
    // An independent reader finds the same FOR tag in the packed file.
    Records independent;
    for (const auto& [recNo, key] : IndependentReaderWalk(dir + "/fox1000.cdx", "FORQ", 'C'))
        independent.push_back(recNo);
    EXPECT_EQ(independent, forq);
    const std::string after = ReadBytes(dbf);
    EXPECT_EQ(after[0], before[0]);    // version
    EXPECT_EQ(after[28], before[28]);  // flags
    EXPECT_EQ(after[29], before[29]);  // code page
    // No temporary files are left behind.
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 3u);
}

TEST(TableMaintenance, PackOfOnlyDeletedRecordsLeavesAnEmptyTableWithEmptyTags) {
    const std::string dir = MakeTempFolder("pack-empty");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    auto t = OpenHandler(dbf, false);
    t->OpenIndexFile(dir + "/fox5.cdx");
    for (int n = 1; n <= 5; ++n) {
        t->GotoRecord(n);
        t->MarkDeleted();
    }
    t->Pack();
    EXPECT_EQ(t->RecordCount(), 0);
    EXPECT_TRUE(t->IsEOF());
    t->SelectTag("NAME", false);
    EXPECT_TRUE(WalkRecords(*t).empty());
    EXPECT_EQ(fs::file_size(dbf), t->HeaderLength() + 1);
}

TEST(TableMaintenance, PackZapAndReindexNeedTheTableForThemselves) {
    const std::string dir = MakeTempFolder("pack-shared");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    auto t = OpenHandler(dbf, true);
    t->OpenIndexFile(dir + "/fox5.cdx");
    for (const char* op : {"Pack", "Zap", "Reindex"}) {
        try {
            if (std::string(op) == "Pack")
                t->Pack();
            else if (std::string(op) == "Zap")
                t->Zap();
            else
                t->Reindex();
            FAIL() << op;
        } catch (const EXbError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string(op) + " requires full access to file " + dbf);
        }
    }
    EXPECT_EQ(t->RecordCount(), 5);
    // An exclusive open is refused while this shared open lasts.
    EXPECT_THROW(GSO_dBHandler(dbf, false, true), EXbError);
}

TEST(TableMaintenance, ZapEmptiesTableMemoAndTags) {
    const std::string dir = MakeTempFolder("zap");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    const std::string before = ReadBytes(dbf);
    auto t = OpenHandler(dbf, false);
    t->OpenIndexFile(dir + "/fox5.cdx");
    t->SelectTag("NAME", false);
    t->Zap();
    EXPECT_EQ(t->RecordCount(), 0);
    EXPECT_TRUE(t->IsEOF() && t->IsBOF());
    EXPECT_EQ(t->ActiveTagName(), "NAME");
    EXPECT_TRUE(WalkRecords(*t).empty());
    t.reset();
    const std::string table = ReadBytes(dbf);
    const std::string memo = ReadBytes(dir + "/fox5.fpt");
    ASSERT_EQ(memo.size(), 512u);
    EXPECT_EQ(memo.substr(0, 4), std::string("\0\0\0\x08", 4));
    EXPECT_EQ(static_cast<uint8_t>(table.back()), 0x1A);
    EXPECT_EQ(table[0], before[0]);
    EXPECT_EQ(table[28], before[28]);
    EXPECT_EQ(table[29], before[29]);
    // The table takes new records after a zap.
    auto again = OpenHandler(dbf);
    again->OpenIndexFile(dir + "/fox5.cdx");
    again->BlankRecord();
    again->PutText("NAME", "New");
    again->PutText("NOTES", "a memo after the zap");
    again->AppendRecord();
    again->SelectTag("NAME", false);
    EXPECT_EQ(WalkRecords(*again), (Records{1}));
    EXPECT_EQ(again->GetText("NOTES"), "a memo after the zap");
}

TEST(TableMaintenance, CopyWritesTheVisibleRecordsWithTheirMemosIntoANewTable) {
    const std::string dir = MakeTempFolder("copy");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    auto t = OpenHandler(dbf);
    t->OpenIndexFile(dir + "/fox5.cdx");
    t->SelectTag("NAME", false);
    t->GotoRecord(4);
    t->EnableFilter(true);
    t->SetFilter("QTY >= 10", false, true);
    t->CopyTable(dir + "/copy.dbf", "");
    EXPECT_EQ(t->RecordNumber(), 4);  // the record from before is current again
    auto c = OpenHandler(dir + "/copy.dbf");
    EXPECT_EQ(c->Version(), 0xF5);
    std::vector<std::string> got = names(*c);
    // In NAME order, past the filter: brown (60), Smith (10), SMITH (75), Zimmer (10, deleted).
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].substr(0, 5), "brown");
    EXPECT_EQ(got[3].substr(0, 6), "Zimmer");
    c->GotoRecord(4);
    EXPECT_TRUE(c->RecordMarkedDeleted());
    EXPECT_EQ(c->MemoTextAt(c->FieldNumberOf("NOTES")).size(), 105u);
}

TEST(TableMaintenance, RenameTakesMemoAndTheTablesOwnIndexAlong) {
    const std::string dir = MakeTempFolder("rename");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    auto t = OpenHandler(dbf, false);
    t->OpenIndexFile(dir + "/fox5.cdx");
    t->SelectTag("ID", false);
    t->RenameTo(dir + "/moved.dbf");
    EXPECT_TRUE(fs::exists(dir + "/moved.dbf"));
    EXPECT_TRUE(fs::exists(dir + "/moved.fpt"));
    EXPECT_TRUE(fs::exists(dir + "/moved.cdx"));
    EXPECT_FALSE(fs::exists(dbf));
    EXPECT_EQ(WalkRecords(*t), (Records{1, 2, 3, 4, 5}));
    // A name that is taken is never replaced.
    CopyFixture("fox5.dbf", dir);
    EXPECT_THROW(t->RenameTo(dbf), EXbError);
    EXPECT_TRUE(fs::exists(dir + "/moved.dbf"));
}

TEST(TableMaintenance, ReindexKeepsTheActiveOrderAndGoesToItsFirstRecord) {
    const std::string dir = MakeTempFolder("reindex");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    auto t = OpenHandler(dbf, false);
    t->OpenIndexFile(dir + "/fox5.cdx");
    t->SelectTag("NAME", false);
    t->GotoRecord(5);
    t->Reindex();
    EXPECT_EQ(t->ActiveTagName(), "NAME");
    EXPECT_EQ(t->RecordNumber(), 2);
    EXPECT_EQ(WalkRecords(*t), (Records{2, 4, 1, 5, 3}));
    t->SelectTag("", false);
    t->GotoRecord(5);
    t->Reindex();
    EXPECT_EQ(t->ActiveTagName(), "");
    EXPECT_EQ(t->RecordNumber(), 1);
}

// Each index file keeps its own format through a pack, with its tags rebuilt over the packed
// records: every walk, FOR condition and direction included, is the order worked out from the
// packed records themselves, in the engine that packed and after the table is opened again.
TEST(TableMaintenance, PackKeepsEveryIndexFormat) {
    const std::string dir = MakeTempFolder("pack-formats");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    {
        GSO_dBHandler t(dbf, false, true);
        GSobjNDXFile(t.IndexLink(), dir + "/names.ndx", true, true, false, true)
            .AddTag("X", "NAME", "", true, false);
        GSobjNTXFile(t.IndexLink(), dir + "/qtys.ntx", true, true, false, true)
            .AddTag("X", "QTY", "", true, false);
        GSobjMDXFile mdx(t.IndexLink(), dir + "/other.mdx", true, true, false, true);
        mdx.AddTag("BYID", "ID", "", false, false);
        mdx.AddTag("BIG", "NAME", "QTY>50", true, false);
    }
    const char* const files[] = {"names.ndx", "qtys.ntx", "other.mdx"};
    const auto name = [](GSO_dBHandler& r) { return r.GetText("NAME"); };
    const auto number = [](const char* field) {
        return [field](GSO_dBHandler& r) { return r.GetNumber(field); };
    };
    auto t = OpenHandler(dbf, false);
    for (const char* file : files) ASSERT_EQ(t->OpenIndexFile(dir + "/" + file), 0) << file;
    for (int n : {1, 3}) {
        t->GotoRecord(n);
        t->MarkDeleted();
    }
    t->Pack();
    ASSERT_EQ(t->RecordCount(), 3);
    t->SelectTag("", false);
    const std::pair<const char*, Records> expected[] = {
        {"NAMES", orderFromRecords<std::string>(*t, name)},
        {"QTYS", orderFromRecords<double>(*t, number("QTY"))},
        {"BYID", orderFromRecords<double>(*t, number("ID"), false)},
        {"BIG", orderFromRecords<std::string>(*t, name, true, qtyOver50)},
    };
    // adams 5, brown 60 and SMITH 75 are left: byte order puts SMITH first, and only two pass
    // the FOR condition.
    EXPECT_EQ(expected[0].second, (Records{3, 1, 2}));
    EXPECT_EQ(expected[3].second, (Records{3, 2}));
    for (const auto& [tag, order] : expected) {
        t->SelectTag(tag, false);
        EXPECT_EQ(WalkRecords(*t), order) << tag;
    }
    t.reset();
    auto again = OpenHandler(dbf, false);
    for (const char* file : files) ASSERT_EQ(again->OpenIndexFile(dir + "/" + file), 0) << file;
    for (const auto& [tag, order] : expected) {
        again->SelectTag(tag, false);
        EXPECT_EQ(WalkRecords(*again), order) << tag;
    }
}

}  // namespace

}  // namespace table_maintenance_test
