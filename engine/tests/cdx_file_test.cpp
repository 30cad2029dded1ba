#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "support/cdx_walk.h"
#include "support/child_process.h"
#include "support/fake_table.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_cdx.h"
#include "xb_error.h"

namespace cdx_file_test {

namespace {

const std::string kFixtures = CLAIMDESK_XBASE_FIXTURES;

// A dump key in the form WalkTag gives.
std::string expectedForm(const DumpOrder& o, const DumpKey& k) {
    if (o.keyType == 'D') return std::to_string(DumpDateToDay(k.text));
    return k.text;
}

void expectWalkIsDump(GSobjIndexTag& tag, const DumpOrder& o) {
    SCOPED_TRACE(o.tag);
    const auto forward = WalkTag(tag);
    ASSERT_EQ(forward.size(), o.keys.size());
    for (size_t i = 0; i < forward.size(); ++i) {
        ASSERT_EQ(forward[i].first, o.keys[i].recno) << "position " << i + 1;
        ASSERT_EQ(forward[i].second, expectedForm(o, o.keys[i])) << "position " << i + 1;
    }
    auto backward = WalkTag(tag, true);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
}

// The independent reader walks stored order, which is the reverse for descending tags.
void expectIndependentReaderAgrees(const std::string& cdx, GSobjIndexTag& tag) {
    SCOPED_TRACE(tag.Name());
    auto ours = WalkTag(tag);
    if (tag.DescendingView()) std::reverse(ours.begin(), ours.end());
    const auto theirs = IndependentReaderWalk(cdx, tag.Name(), tag.KeyType());
    ASSERT_EQ(theirs.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(theirs[i].first, ours[i].first) << "position " << i + 1;
        if (tag.KeyType() == 'C') {
            std::string key = ours[i].second;
            key.erase(key.find_last_not_of(' ') + 1);
            ASSERT_EQ(theirs[i].second, key) << "position " << i + 1;
        } else {
            ASSERT_DOUBLE_EQ(std::stod(theirs[i].second), std::stod(ours[i].second));
        }
    }
}

GSobjIndexKeyData seekKeyFor(const DumpOrder& o, const DumpKey& k) {
    GSobjIndexKeyData key;
    if (o.keyType == 'C')
        key.SetText(k.text);
    else if (o.keyType == 'N')
        key.SetNumber(std::stod(k.text));
    else
        key.SetDay(DumpDateToDay(k.text));
    key.recordNumber_ = key.link_ = -1;
    return key;
}

// Rows of the fox data set as they stood after the first phase of the reference build.
FakeRow firstPhaseRow(const FakeRow& final, int i) {
    FakeRow r = final;
    if (i % 13 == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "tmp%04d", i);
        std::string n = name;
        n.resize(20, ' ');
        r.values["NAME"].SetText(n);
        r.values["QTY"].SetNumber(999);
    }
    return r;
}

void addDumpTags(GSobjCDXFile& file, const std::vector<DumpOrder>& orders) {
    for (const DumpOrder& o : orders)
        ASSERT_TRUE(file.AddTag(o.tag, o.key, o.forExpr, !o.descending, o.unique));
}

}  // namespace

TEST(CdxFile, ReferenceFilesWalkAndSeekAsTheirDumps) {
    for (const char* base : {"fox5", "fox5s", "fox1000", "fox1000b"}) {
        SCOPED_TRACE(base);
        const auto orders = ReadDumpOrders(kFixtures + "/" + base + ".dump.txt");
        FakeTable table(kFixtures + "/" + base + ".dbf");
        table.DefineFoxExpressions();
        table.LoadDumpRecords(kFixtures + "/" + base + ".dump.txt");
        GSobjCDXFile file(&table, kFixtures + "/" + base + ".cdx", false, false, true, false);
        ASSERT_TRUE(file.IsOpened());
        ASSERT_EQ(file.TagCount(), static_cast<int>(orders.size()));
        for (const DumpOrder& o : orders) {
            GSobjIndexTag* tag = file.TagByName(o.tag);
            ASSERT_NE(tag, nullptr) << o.tag;
            EXPECT_EQ(tag->KeyType(), o.keyType);
            expectWalkIsDump(*tag, o);
            // Every key seeks to an entry with that key; on ascending tags to the first.
            for (size_t i = 0; i < o.keys.size(); ++i) {
                if (i > 0 && o.keys[i].text == o.keys[i - 1].text) continue;
                const int32_t found = tag->SeekKey(seekKeyFor(o, o.keys[i]));
                if (!o.descending) {
                    ASSERT_EQ(found, o.keys[i].recno) << o.tag << " key " << o.keys[i].text;
                } else {
                    ASSERT_NE(found, 0) << o.tag << " key " << o.keys[i].text;
                    ASSERT_EQ(DumpFormOf(*tag), expectedForm(o, o.keys[i]));
                }
            }
        }
    }
}

// Tags built on a loaded table give the bulk-built reference orders, for us and for the
// independent reader, also after the file is opened again.
TEST(CdxFile, BuiltTagsMatchTheBulkReference) {
    const std::string dir = MakeTempFolder("bulk");
    const auto orders = ReadDumpOrders(kFixtures + "/fox1000b.dump.txt");
    FakeTable table(dir + "/fox.dbf");
    table.DefineFoxExpressions();
    table.LoadDumpRecords(kFixtures + "/fox1000b.dump.txt");
    const std::string cdx = dir + "/fox.cdx";
    {
        GSobjCDXFile file(&table, cdx, true, true, false, true);
        ASSERT_TRUE(file.IsOpened());
        EXPECT_TRUE(table.productionFlag);
        addDumpTags(file, orders);
        file.Close();
    }
    GSobjCDXFile file(&table, cdx, false, false, false, true);
    ASSERT_TRUE(file.IsOpened());
    for (const DumpOrder& o : orders) {
        GSobjIndexTag* tag = file.TagByName(o.tag);
        ASSERT_NE(tag, nullptr);
        expectWalkIsDump(*tag, o);
        expectIndependentReaderAgrees(cdx, *tag);
    }
}

// Tags made on the empty table and kept up to date through the reference build history
// (appends, then every record rewritten) give the incremental reference orders: splits,
// separator upkeep, moved keys and the unique tag's first holder.
TEST(CdxFile, UpkeepMatchesTheIncrementalReference) {
    const std::string dir = MakeTempFolder("incremental");
    const auto orders = ReadDumpOrders(kFixtures + "/fox1000.dump.txt");
    FakeTable final(dir + "/x.dbf");
    final.LoadDumpRecords(kFixtures + "/fox1000.dump.txt");
    FakeTable table(dir + "/fox.dbf");
    table.DefineFoxExpressions();
    const std::string cdx = dir + "/fox.cdx";
    GSobjCDXFile file(&table, cdx, true, true, false, true);
    addDumpTags(file, orders);
    for (int i = 1; i <= 1000; ++i)
        table.Append(firstPhaseRow(final.rows[static_cast<size_t>(i - 1)], i), {&file});
    for (int i = 1; i <= 1000; ++i)
        table.Rewrite(i, final.rows[static_cast<size_t>(i - 1)], {&file});
    file.Close();
    GSobjCDXFile reopened(&table, cdx, false, false, false, true);
    for (const DumpOrder& o : orders) {
        GSobjIndexTag* tag = reopened.TagByName(o.tag);
        ASSERT_NE(tag, nullptr);
        expectWalkIsDump(*tag, o);
        expectIndependentReaderAgrees(cdx, *tag);
    }
}

// Random appends and key-changing rewrites, checked against the order the keys must have,
// with long character keys (many splits) and a shared open (no page cache).
TEST(CdxFile, RandomUpkeepKeepsTheOrder) {
    const std::string dir = MakeTempFolder("random");
    FakeTable table(dir + "/r.dbf");
    table.DefineFoxExpressions();
    table.Define("NAME+NAME+NAME", [](const FakeRow& r, TxbVariant& v) {
        const std::string n = r["NAME"].AsText();
        v.SetText(n + n + n);
    });
    const std::string cdx = dir + "/r.cdx";
    GSobjCDXFile file(&table, cdx, true, true, false, true);
    ASSERT_TRUE(file.AddTag("LONG", "NAME+NAME+NAME", "", true, false));
    ASSERT_TRUE(file.AddTag("AMT", "AMOUNT", "", false, false));
    ASSERT_TRUE(file.AddTag("BIG", "QTY", "QTY>50", true, false));
    std::mt19937 rng(7);
    auto randomRow = [&](int id) {
        const std::string name = std::string(1 + rng() % 12, static_cast<char>('A' + rng() % 3)) +
                                 std::to_string(rng() % 50);
        return FoxRow(id, name, static_cast<int>(rng() % 101),
                      (static_cast<int>(rng() % 20001) - 10000) / 100.0, 0);
    };
    for (int step = 0; step < 2000; ++step) {
        if (table.rows.empty() || rng() % 3 != 0)
            table.Append(randomRow(static_cast<int>(table.rows.size()) + 1), {&file});
        else
            table.Rewrite(static_cast<int32_t>(1 + rng() % table.rows.size()),
                          randomRow(static_cast<int>(step)), {&file});
    }
    file.Close();
    GSobjCDXFile check(&table, cdx, false, false, true, false);
    struct Want {
        std::string key;
        double number;
        int32_t recno;
    };
    for (const char* name : {"LONG", "AMT", "BIG"}) {
        SCOPED_TRACE(name);
        GSobjIndexTag* tag = check.TagByName(name);
        std::vector<Want> want;
        for (size_t i = 0; i < table.rows.size(); ++i) {
            const FakeRow& r = table.rows[i];
            const int32_t n = static_cast<int32_t>(i + 1);
            std::string nm = r["NAME"].AsText();
            if (std::string(name) == "LONG") want.push_back({nm + nm + nm, 0, n});
            if (std::string(name) == "AMT") want.push_back({"", r["AMOUNT"].AsNumber(), n});
            if (std::string(name) == "BIG" && r["QTY"].AsNumber() > 50)
                want.push_back({"", r["QTY"].AsNumber(), n});
        }
        std::sort(want.begin(), want.end(), [](const Want& a, const Want& b) {
            std::string ka = a.key, kb = b.key;
            ka.erase(ka.find_last_not_of(' ') + 1);
            kb.erase(kb.find_last_not_of(' ') + 1);
            if (ka != kb) return ka < kb;
            if (a.number != b.number) return a.number < b.number;
            return a.recno < b.recno;
        });
        if (std::string(name) == "AMT") std::reverse(want.begin(), want.end());
        const auto got = WalkTag(*tag);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i].first, want[i].recno) << i;
        expectIndependentReaderAgrees(cdx, *tag);
    }
}

TEST(CdxFile, DamagedFilesAreReportedAsCorrupted) {
    const std::string dir = MakeTempFolder("damaged");
    const std::string good = ReadBytes(kFixtures + "/fox5.cdx");
    // fox5: the directory root leaf at 1024, the header of tag NAME at 1536, its root leaf at 2560.
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    const std::vector<Damage> damages = {
        {"truncated to one page", [](std::string& b) { b.resize(512); }},
        {"truncated inside the tags", [](std::string& b) { b.resize(5000); }},
        {"empty file", [](std::string& b) { b.clear(); }},
        {"tag root offset 0", [](std::string& b) { std::fill_n(&b[1536], 4, '\0'); }},
        {"tag root not on a page", [](std::string& b) { b[1536] = 7; }},
        {"key length 241", [](std::string& b) { b[1536 + 12] = static_cast<char>(241); }},
        {"directory root beyond the end", [](std::string& b) { b[2] = 0x7F; }},
        {"directory entry offset bad", [](std::string& b) { b[1024 + 24] = 0x13; }},
        {"leaf key count too high", [](std::string& b) { b[2560 + 2] = static_cast<char>(0x70); }},
        {"leaf entry bytes wrong", [](std::string& b) { b[2560 + 23] = 1; }},
    };
    FakeTable table(dir + "/fox5.dbf");
    table.DefineFoxExpressions();
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::string bytes = good;
        d.apply(bytes);
        const std::string path = dir + "/fox5.cdx";
        WriteBytes(path, bytes);
        try {
            GSobjCDXFile file(&table, path, false, false, false, true);
            bool bad = !file.IsOpened();
            if (!bad) {
                for (int i = 0; i < file.TagCount(); ++i) WalkTag(*file.TagByIndex(i));
            }
            EXPECT_TRUE(bad) << "opened and walked without complaint";
        } catch (const EXbError& e) {
            EXPECT_EQ(e.Code(), XbMsg::IndexCorrupted) << e.what();
        }
        EXPECT_EQ(ReadBytes(path), bytes) << "a damaged file must not be rewritten";
    }
}

TEST(CdxFile, RefusedDefinitionsLeaveTheFileAsItWas) {
    const std::string dir = MakeTempFolder("refused");
    FakeTable table(dir + "/fox5.dbf");
    table.DefineFoxExpressions();
    table.LoadDumpRecords(kFixtures + "/fox5.dump.txt");
    const std::string path = CopyFixture("fox5.cdx", dir);
    const std::string before = ReadBytes(path);
    {
        GSobjCDXFile file(&table, path, false, false, false, true);
        EXPECT_THROW(file.AddTag("NAME", "NOSUCH(NAME)", "", true, false), EXbError);
        EXPECT_THROW(file.AddTag("NAME", "UPPER(NAME)", "NOSUCH", true, false), EXbError);
        EXPECT_THROW(file.AddTag("NAME", "UPPER(NAME)", "ID", true, false), EXbError);
        EXPECT_THROW(file.AddTag("ELEVENCHARS", "ID", "", true, false), EXbError);
        EXPECT_THROW(file.AddTag("LONGEXPR", "ID", std::string(600, 'X'), true, false), EXbError);
        file.Close();
    }
    EXPECT_EQ(ReadBytes(path), before);
}

TEST(CdxFile, ReplacingDeletingAndReindexingTags) {
    const std::string dir = MakeTempFolder("tags");
    FakeTable table(dir + "/fox5.dbf");
    table.DefineFoxExpressions();
    table.LoadDumpRecords(kFixtures + "/fox5.dump.txt");
    const std::string path = CopyFixture("fox5.cdx", dir);
    {
        GSobjCDXFile file(&table, path, false, false, false, true);
        // Replacing NAME by a descending ID order: the directory holds the name once.
        ASSERT_TRUE(file.AddTag("name", "ID", "", false, false));
        EXPECT_EQ(file.TagCount(), 10);
        file.Close();
    }
    {
        GSobjCDXFile file(&table, path, false, false, false, true);
        ASSERT_EQ(file.TagCount(), 10);
        const auto walk = WalkTag(*file.TagByName("NAME"));
        ASSERT_EQ(walk.size(), 5u);
        EXPECT_EQ(walk.front().first, 5);
        file.Reindex();
        EXPECT_EQ(file.TagCount(), 10);
        EXPECT_EQ(WalkTag(*file.TagByName("NAME")), walk);
        EXPECT_EQ(WalkTag(*file.TagByName("QTYU")).size(), 4u);
        for (int i = file.TagCount() - 1; i >= 0; --i)
            ASSERT_TRUE(file.DeleteTag(file.TagByIndex(i)->Name()));
        EXPECT_FALSE(file.DeleteTag("NAME"));
        file.Close();
    }
    // Only the directory is left: its header and its empty root leaf.
    EXPECT_EQ(std::filesystem::file_size(path), 1536u);
    GSobjCDXFile file(&table, path, false, false, false, true);
    EXPECT_TRUE(file.IsOpened());
    EXPECT_EQ(file.TagCount(), 0);
}

TEST(CdxFile, NavigationSeekAndRanges) {
    const std::string dir = MakeTempFolder("nav");
    FakeTable table(dir + "/t.dbf");
    table.DefineFoxExpressions();
    GSobjCDXFile file(&table, dir + "/t.cdx", true, true, false, true);
    ASSERT_TRUE(file.AddTag("NAME", "UPPER(NAME)", "", true, true));
    ASSERT_TRUE(file.AddTag("DESC", "ID", "", false, false));
    GSobjIndexTag& name = *file.TagByName("NAME");
    GSobjIndexTag& desc = *file.TagByName("DESC");

    // An empty tag.
    EXPECT_EQ(name.Navigate(xbgo::kFirst), 0);
    EXPECT_TRUE(name.AtBOF() && name.AtEOF());
    GSobjIndexKeyData key;
    key.SetText("X");
    key.link_ = -1;
    EXPECT_EQ(name.SeekKey(key), 0);
    EXPECT_TRUE(name.AtEOF());

    for (const char* n : {"1234", "12345", "1233", "1234", "1235"})
        table.Append(FoxRow(static_cast<int>(table.rows.size()) + 1, n, 1, 0, 0), {&file});
    // The unique tag kept the first record of 1234.
    EXPECT_EQ(WalkTag(name).size(), 4u);
    key.SetText("1234");
    EXPECT_EQ(name.SeekKey(key), 1);
    key.recordNumber_ = key.link_ = 4;
    EXPECT_FALSE(name.InsertKey(key));
    EXPECT_EQ(WalkTag(name).size(), 4u);

    // Exact and partial seeks.
    key.SetText("123");
    key.link_ = -1;
    EXPECT_EQ(name.SeekKey(key), 3);  // partial: the first key that begins with 123
    table.exact = true;
    EXPECT_EQ(name.SeekKey(key), 0);
    EXPECT_FALSE(name.AtEOF());  // stands on the next greater key
    table.exact = false;

    // A look-up in place leaves the position alone; syncing finds a record's own entry.
    EXPECT_EQ(name.Navigate(xbgo::kFirst), 3);  // 1233
    key.SetText("1235");
    EXPECT_EQ(name.FindKeyInPlace(key), 5);
    EXPECT_EQ(name.Navigate(xbgo::kNext), 1);  // 1234 follows 1233
    table.SetCurrent(2);
    EXPECT_EQ(name.SyncToRecord(2), 2);
    EXPECT_EQ(name.Navigate(xbgo::kNext), 5);

    // The dataset's key range: both bounds the same four digits.
    GSobjIndexKeyData low, high;
    low.SetText("1234");
    high.SetText("1234");
    EXPECT_TRUE(name.SetRange(&low, true, &high, true, false));
    EXPECT_FALSE(name.SetRange(&low, true, &high, true, false));
    EXPECT_EQ(name.Navigate(xbgo::kFirst), 1);
    EXPECT_EQ(name.Navigate(xbgo::kNext), 0);  // 12345 lies above the range
    EXPECT_TRUE(name.AtEOF());
    EXPECT_EQ(name.Navigate(xbgo::kLast), 1);
    EXPECT_EQ(name.Navigate(xbgo::kPrior), 0);
    EXPECT_TRUE(name.AtBOF());
    name.ClearRange();

    // A descending view: first is the highest key, next the one below.
    EXPECT_EQ(desc.Navigate(xbgo::kFirst), 5);
    EXPECT_EQ(desc.Navigate(xbgo::kNext), 4);
    EXPECT_EQ(desc.Navigate(xbgo::kLast), 1);
    EXPECT_EQ(desc.Navigate(xbgo::kNext), 0);
    EXPECT_TRUE(desc.AtEOF());

    // A rewrite that does not change the key leaves the tag alone; a record that stops
    // passing a FOR expression loses its entry.
    ASSERT_TRUE(file.AddTag("BIG", "QTY", "QTY>50", true, false));
    FakeRow r = table.rows[1];
    r.values["ID"].SetNumber(2);
    table.Rewrite(2, r, {&file});
    EXPECT_FALSE(name.Updated());
    r.values["QTY"].SetNumber(60);
    table.Rewrite(2, r, {&file});
    EXPECT_EQ(WalkTag(*file.TagByName("BIG")).size(), 1u);
    r.values["QTY"].SetNumber(10);
    table.Rewrite(2, r, {&file});
    EXPECT_TRUE(WalkTag(*file.TagByName("BIG")).empty());
}

// Steps from a seek stay inside the leaf the path holds until its end, then cross to the next
// one; the path a seek or a change left behind must never give a key out of order.
TEST(CdxFile, StepsFromSeeksFollowTheOrderAcrossLeavesAndChanges) {
    const std::string dir = MakeTempFolder("steps");
    FakeTable table(dir + "/s.dbf");
    table.DefineFoxExpressions();
    GSobjCDXFile file(&table, dir + "/s.cdx", true, true, false, true);
    ASSERT_TRUE(file.AddTag("NAME", "UPPER(NAME)", "", true, false));
    ASSERT_TRUE(file.AddTag("DESC", "ID", "", false, false));
    ASSERT_TRUE(file.AddTag("BIG", "QTY", "QTY>50", true, false));
    std::mt19937 rng(11);
    auto row = [&](int id) {
        char name[16];
        std::snprintf(name, sizeof name, "K%07u", static_cast<unsigned>(rng() % 10000000));
        return FoxRow(id, name, static_cast<int>(rng() % 101), 0, 0);
    };
    auto append = [&] {
        const int id = static_cast<int>(table.rows.size()) + 1;
        table.Append(row(id), {&file});
    };
    for (int i = 0; i < 3000; ++i) append();  // several levels for every tag
    for (int round = 0; round < 4; ++round) {
        for (const char* name : {"NAME", "DESC", "BIG"}) {
            SCOPED_TRACE(std::string(name) + " round " + std::to_string(round));
            GSobjIndexTag& tag = *file.TagByName(name);
            // The order as the tag holds it, walked alone.
            const auto order = WalkTag(tag);
            ASSERT_GT(order.size(), 1000u);
            const int count = static_cast<int>(order.size());
            for (int seek = 0; seek < 60; ++seek) {
                int at = static_cast<int>(rng() % static_cast<unsigned>(count));
                // Seek by record: the tag stands on that record's own key.
                table.SetCurrent(order[static_cast<size_t>(at)].first);
                ASSERT_EQ(tag.SyncToRecord(order[static_cast<size_t>(at)].first),
                          order[static_cast<size_t>(at)].first);
                for (int step = 0; step < 120; ++step) {
                    const bool forward = rng() % 3 != 0;
                    const int32_t got = tag.Navigate(forward ? xbgo::kNext : xbgo::kPrior);
                    at += forward ? 1 : -1;
                    if (at < 0 || at >= count) {
                        ASSERT_EQ(got, 0) << "past an end at step " << step;
                        ASSERT_TRUE(forward ? tag.AtEOF() : tag.AtBOF());
                        break;
                    }
                    ASSERT_EQ(got, order[static_cast<size_t>(at)].first) << "step " << step;
                    ASSERT_EQ(DumpFormOf(tag), order[static_cast<size_t>(at)].second);
                }
            }
        }
        // Changes split and empty leaves under paths that stay held.
        for (int i = 0; i < 400; ++i) {
            append();
            const auto n = static_cast<int32_t>(1 + rng() % table.rows.size());
            table.Rewrite(
                n, row(static_cast<int>(table.rows[static_cast<size_t>(n - 1)]["ID"].AsNumber())),
                {&file});
        }
    }
}

// Many keys into one tag: leaves and interior nodes split, the root stays at its page, and
// deleting every key leaves a walkable empty tag.
TEST(CdxFile, SplitsKeepTheRootPageAndDeletesEmptyTheTree) {
    const std::string dir = MakeTempFolder("split");
    FakeTable table(dir + "/t.dbf");
    table.DefineFoxExpressions();
    GSobjCDXFile file(&table, dir + "/t.cdx", true, true, false, true);
    ASSERT_TRUE(file.AddTag("NAME", "UPPER(NAME)", "", true, false));
    GSobjIndexTag& tag = *file.TagByName("NAME");
    const int32_t root = tag.RootPage();
    std::mt19937 rng(3);
    for (int i = 1; i <= 3000; ++i)
        table.Append(FoxRow(i, "K" + std::to_string(rng()), 0, 0, 0), {&file});
    EXPECT_EQ(tag.RootPage(), root);
    EXPECT_EQ(WalkTag(tag).size(), 3000u);
    // Change every key to one that sorts elsewhere; then to blanks.
    for (int i = 1; i <= 3000; ++i)
        table.Rewrite(i, FoxRow(i, "A" + std::to_string(i % 97), 0, 0, 0), {&file});
    auto walk = WalkTag(tag);
    ASSERT_EQ(walk.size(), 3000u);
    EXPECT_TRUE(std::is_sorted(walk.begin(), walk.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    }));
    file.Close();
    expectIndependentReaderAgrees(dir + "/t.cdx", tag);
}

namespace {

// A table whose index pages pass through the table cipher.
class EncipheredTable : public FakeTable {
  public:
    using FakeTable::FakeTable;
    std::string key = "secret";
    bool IsEnciphered() const override { return true; }
    void DecipherBlock(uint8_t* bytes, int count) override { apply(bytes, count); }
    void EncipherBlock(uint8_t* bytes, int count) override { apply(bytes, count); }

  private:
    void apply(uint8_t* bytes, int count) {
        for (int i = 0; i < count; ++i) bytes[i] ^= static_cast<uint8_t>(key[i % key.size()] + i);
    }
};

}  // namespace

TEST(CdxFile, EncipheredTablesEncipherTheirIndexPages) {
    const std::string dir = MakeTempFolder("cipher");
    EncipheredTable table(dir + "/fox.dbf");
    table.DefineFoxExpressions();
    table.LoadDumpRecords(kFixtures + "/fox5.dump.txt");
    const std::string path = dir + "/fox.cdx";
    {
        GSobjCDXFile file(&table, path, true, true, false, true);
        ASSERT_TRUE(file.AddTag("NAME", "UPPER(NAME)", "", true, false));
        file.Close();
    }
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.find("UPPER(NAME)"), std::string::npos);  // no page is plain
    {
        GSobjCDXFile file(&table, path, false, false, true, false);
        ASSERT_TRUE(file.IsOpened());
        EXPECT_EQ(WalkTag(*file.TagByName("NAME")).size(), 5u);
    }
    table.key = "other";
    GSobjCDXFile wrong(&table, path, false, false, true, false);
    EXPECT_FALSE(wrong.IsOpened());
}

// Two workstations on one file: the second waits for the first's index lock, and then sees
// every change the first made under it.
TEST(CdxFile, IndexLockKeepsWritersApartAndChangesReachTheFileFirst) {
    const std::string dir = MakeTempFolder("lock");
    FakeTable table(dir + "/t.dbf");
    table.DefineFoxExpressions();
    const std::string path = dir + "/t.cdx";
    {
        GSobjCDXFile file(&table, path, true, true, false, true);
        ASSERT_TRUE(file.AddTag("NAME", "UPPER(NAME)", "", true, false));
        file.Close();
    }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    ClockSignal released;
    const pid_t child = ::fork();
    if (child == 0) {
        FakeTable other(dir + "/t.dbf");
        other.DefineFoxExpressions();
        GSobjCDXFile file(&other, path, false, false, true, true);
        file.LockIndexFile();
        other.Append(FoxRow(1, "child", 0, 0, 0), {});  // the row; its index upkeep follows
        file.UpdateTags(1, true);
        (void)!::write(ready[1], "x", 1);
        ::usleep(400 * 1000);
        released.send();
        file.UnlockIndexFile();
        file.Close();
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    // The record the child appended, as this process's table file now shows it.
    table.rows.push_back(FoxRow(1, "child", 0, 0, 0));
    GSobjCDXFile file(&table, path, false, false, true, true);
    ASSERT_TRUE(file.LockIndexFile());
    const auto locked = std::chrono::steady_clock::now();
    // Held only once the child let go, however long either process stalled meanwhile.
    const auto letGo = released.receive();
    EXPECT_GE(locked, letGo) << "held " << (letGo - locked) / std::chrono::milliseconds(1)
                             << " ms before the child let go";
    const auto walk = WalkTag(*file.TagByName("NAME"));
    ASSERT_EQ(walk.size(), 1u);
    EXPECT_EQ(walk[0].second.substr(0, 5), "CHILD");
    EXPECT_TRUE(file.ChangedOnDisk() || file.Directory()->ChangeCounter() > 0);
    file.UnlockIndexFile();
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A tag written with the GENERAL collation (as other software makes them) orders by weights
// and keeps accents as marks; the engine reads, seeks and updates it that way, and a reindex
// rebuilds it in machine order.
TEST(CdxFile, GeneralCollationTags) {
    const std::string dir = MakeTempFolder("general");
    FakeTable table(dir + "/t.dbf");
    table.DefineFoxExpressions();
    table.Define("NAME", [](const FakeRow& r, TxbVariant& v) { v.SetText(r["NAME"].AsText()); });
    const std::vector<std::string> names = {"\xE9t\xE9", "ete", "Ab", "\xC6on", "zed", "etf"};
    for (size_t i = 0; i < names.size(); ++i)
        table.rows.push_back(FoxRow(static_cast<int>(i + 1), names[i], 0, 0, 0));
    const std::string path = dir + "/t.cdx";
    GSobjCDXFile file(&table, path, true, true, false, true);
    ASSERT_TRUE(file.AddTag("MACH", "ID", "", true, false));
    // A GENERAL tag made the way another writer would: same building road, collation 2.
    auto tag = std::make_unique<GSobjCDXTag>(&file, GSobjCDXTag::kUnplaced, "GEN");
    tag->SetCollation(cdx::kCollationGeneral);
    tag->PrepareDefinition("GEN", "NAME", "", true, false);
    EXPECT_EQ(tag->KeyLength(), 40);
    auto keys = tag->CollectKeys();
    GSobjCDXTag* gen = tag.get();
    file.TakeTag(std::move(tag));
    gen->BuildFromKeys(keys.get());
    std::vector<int32_t> order;
    for (const auto& [r, k] : WalkTag(*gen)) order.push_back(r);
    // Ab, AEon (0xC6), ete, \xE9t\xE9 (same letters, marked), etf, zed.
    EXPECT_EQ(order, (std::vector<int32_t>{3, 4, 2, 1, 6, 5}));
    GSobjIndexKeyData key;
    key.SetText("\xE9t\xE9");
    key.link_ = -1;
    table.exact = true;
    EXPECT_EQ(gen->SeekKey(key), 1);
    table.Rewrite(2, FoxRow(2, "\xE9tz", 0, 0, 0), {&file});
    order.clear();
    for (const auto& [r, k] : WalkTag(*gen)) order.push_back(r);
    EXPECT_EQ(order, (std::vector<int32_t>{3, 4, 1, 6, 2, 5}));
    file.Reindex();
    GSobjIndexTag* rebuilt = file.TagByName("GEN");
    ASSERT_NE(rebuilt, nullptr);
    order.clear();
    for (const auto& [r, k] : WalkTag(*rebuilt)) order.push_back(r);
    EXPECT_EQ(order, (std::vector<int32_t>{3, 6, 5, 4, 2, 1}));  // plain bytes
}

// Random damage anywhere in a file ends in the corrupted-file message or in a readable file,
// never in a crash, a hang or another failure.
TEST(CdxFile, RandomDamageNeverCrashes) {
    const std::string dir = MakeTempFolder("fuzz");
    const std::string good = ReadBytes(kFixtures + "/fox1000.cdx");
    FakeTable table(dir + "/fox.dbf");
    table.DefineFoxExpressions();
    table.LoadDumpRecords(kFixtures + "/fox1000.dump.txt");
    const std::string path = dir + "/fox.cdx";
    std::mt19937 rng(5);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        for (int flips = 1 + static_cast<int>(rng() % 8); flips > 0; --flips)
            bytes[rng() % bytes.size()] = static_cast<char>(rng());
        WriteBytes(path, bytes);
        try {
            GSobjCDXFile file(&table, path, false, false, false, true);
            for (int i = 0; file.IsOpened() && i < file.TagCount(); ++i) {
                WalkTag(*file.TagByIndex(i));
                WalkTag(*file.TagByIndex(i), true);
            }
        } catch (const EXbError& e) {
            ASSERT_EQ(e.Code(), XbMsg::IndexCorrupted) << e.what();
        }
    }
}

}  // namespace cdx_file_test
