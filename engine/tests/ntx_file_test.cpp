/*
 * Tests the NTX index class against reference files and their text dumps, against tags built from
 * the same table, and under long random update runs. ReadDumpOrders supplies each reference order.
 * walk turns a tag into record numbers with keys either in dump form or as stored bytes, and
 * helpers compare that with a dump, seek every distinct key, or check agreement with an
 * independent reader. Updates go through FakeTable's Append and Rewrite with the open files
 * listed; files are then closed and reopened by path to check what was written. Further tests pin
 * the header layout, number key texts, the change counter and the handling of damaged files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "support/cdx_walk.h"
#include "support/fake_table.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_bytes.h"
#include "xb_date.h"
#include "xb_error.h"
#include "xb_ntx.h"

namespace ntx_file_test {

namespace {

const std::string kFixtures = CLAIMDESK_XBASE_FIXTURES;

// The current key as the reference dumps print it.
std::string keyForm(const GSobjIndexTag& tag) {
    // Character keys are padded with blanks to the tag's key length; date keys print their raw
    // text, or <empty-date> when empty; number keys are decoded from their key text and printed
    // with %.15g, the same format dumpForm uses.
    const GSobjIndexKeyData& k = tag.CurrentKeyData();
    // Empty key data gives a zero-length string, so its length is not used.
    std::string text(reinterpret_cast<const char*>(k.Data()),
                     k.IsEmpty() ? 0 : static_cast<size_t>(k.Length()));
    if (tag.KeyType() == 'C') {
        text.resize(static_cast<size_t>(tag.KeyLength()), ' ');
        return text;
    }
    if (tag.KeyType() == 'D') return text.empty() ? "<empty-date>" : text;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g",
                  ntx::NumberOfKeyText(k.Data(), static_cast<int>(text.size())));
    return buf;
}

// Only number keys are reformatted, through stod and %.15g, so a dump text like 3.50 and a decoded
// 3.5 both print as 3.5.
std::string dumpForm(const DumpOrder& o, const DumpKey& k) {
    if (o.keyType != 'N') return k.text;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", std::stod(k.text));
    return buf;
}

using Walk = std::vector<std::pair<int32_t, std::string>>;

std::string rawKey(const GSobjIndexKeyData& k) {
    return std::string(reinterpret_cast<const char*>(k.Data()),
                       k.IsEmpty() ? 0 : static_cast<size_t>(k.Length()));
}

// Record numbers with the key in dump form, or as stored.
Walk walk(GSobjIndexTag& tag, bool backward = false, bool stored = false) {
    // Navigate returns 0 past either end, which ends the loop.
    Walk out;
    for (int32_t r = tag.Navigate(backward ? xbgo::kLast : xbgo::kFirst); r != 0;
         r = tag.Navigate(backward ? xbgo::kPrior : xbgo::kNext)) {
        out.emplace_back(r, stored ? rawKey(tag.CurrentKeyData()) : keyForm(tag));
        // The cap turns a cycle among nodes into an exception instead of an endless loop.
        if (out.size() > 1000000) throw std::runtime_error("walk does not end");
    }
    return out;
}

// The forward walk must match the dump entry by entry, then the reversed backward walk must match
// the forward one.
void expectWalkIsDump(GSobjIndexTag& tag, const DumpOrder& o) {
    SCOPED_TRACE(o.bag);
    const Walk forward = walk(tag);
    ASSERT_EQ(forward.size(), o.keys.size());
    for (size_t i = 0; i < forward.size(); ++i) {
        ASSERT_EQ(forward[i].first, o.keys[i].recno) << "position " << i + 1;
        ASSERT_EQ(forward[i].second, dumpForm(o, o.keys[i])) << "position " << i + 1;
    }
    Walk backward = walk(tag, true);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
}

// Builds a search key from the dump text by the order's type: a number for N, a day for D and text
// otherwise.
GSobjIndexKeyData seekKeyFor(const DumpOrder& o, const DumpKey& k) {
    GSobjIndexKeyData key;
    if (o.keyType == 'N')
        key.SetNumber(std::stod(k.text));
    else if (o.keyType == 'D')
        key.SetDay(DumpDateToDay(k.text));
    else
        key.SetText(k.text);
    key.recordNumber_ = key.link_ = -1;
    return key;
}

// Every distinct key seeks to its first entry.
void expectEveryKeySeeks(GSobjIndexTag& tag, const DumpOrder& o) {
    for (size_t i = 0; i < o.keys.size(); ++i) {
        // Dump keys are in order, so a key equal to the one before is a repeat and is skipped;
        // SeekKey must return the record of each key's first entry, e.g. keys "A" on records 3
        // then 7 expect 3.
        if (i > 0 && o.keys[i].text == o.keys[i - 1].text) continue;
        ASSERT_EQ(tag.SeekKey(seekKeyFor(o, o.keys[i])), o.keys[i].recno)
            << o.bag << " key " << o.keys[i].text;
    }
}

// The independent reader's walk of a file (stored order) against ours; it reads no FOR files.
void expectIndependentReaderAgrees(const std::string& path, GSobjIndexTag& tag) {
    SCOPED_TRACE(path);
    const Walk ours = walk(tag);
    // Only numeric tags are read as numbers; dates go to the other reader as character text.
    const auto theirs = IndependentReaderWalk(path, tag.Name(), tag.KeyType() == 'N' ? 'N' : 'C');
    ASSERT_EQ(theirs.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(theirs[i].first, ours[i].first) << "position " << i + 1;
        if (tag.KeyType() == 'N') {
            ASSERT_DOUBLE_EQ(std::stod(theirs[i].second), std::stod(ours[i].second));
        } else {
            // The <empty-date> marker goes back to an empty key, then padding to the key length
            // matches the other reader's blank-filled text.
            std::string key = ours[i].second == "<empty-date>" ? "" : ours[i].second;
            key.resize(static_cast<size_t>(tag.KeyLength()), ' ');
            ASSERT_EQ(theirs[i].second, key) << "position " << i + 1;
        }
    }
}

// Loads the clip1000 dump's records into a FakeTable at the given path and reads that dump's
// orders, so rows and expected orders share one source.
struct Clip {
    FakeTable table{""};
    std::vector<DumpOrder> orders;
    explicit Clip(const std::string& tablePath) : table(tablePath) {
        table.DefineFoxExpressions();
        table.LoadDumpRecords(kFixtures + "/clip1000.dump.txt");
        orders = ReadDumpOrders(kFixtures + "/clip1000.dump.txt");
    }
};

}  // namespace

TEST(NtxFile, ReferenceFilesWalkAndSeekAsTheirDumps) {
    Clip clip(kFixtures + "/clip1000.dbf");
    auto db3 = ReadDumpOrders(kFixtures + "/db3memo.dump.txt");
    FakeTable db3Table(kFixtures + "/db3memo.dbf");
    db3Table.DefineFoxExpressions();
    db3Table.rows.resize(10);  // the ten records of db3memo, which its keys name
    std::vector<std::pair<FakeTable*, DumpOrder>> all;
    for (const DumpOrder& o : clip.orders) all.emplace_back(&clip.table, o);
    for (const DumpOrder& o : db3) all.emplace_back(&db3Table, o);
    // The loop below expects exactly twelve orders across both dumps.
    ASSERT_EQ(all.size(), 12u);
    for (auto& [table, o] : all) {
        GSobjNTXFile file(table, kFixtures + "/" + o.bag, false, false, true, false);
        ASSERT_TRUE(file.IsOpened()) << o.bag;
        GSobjIndexTag& tag = *file.TagByIndex(0);
        EXPECT_EQ(tag.Name(), o.tag);
        EXPECT_EQ(tag.KeyType(), o.keyType);
        EXPECT_EQ(tag.KeyLength(), o.keySize);
        // The dump records descending while the tag reports ascending, so one is negated.
        EXPECT_EQ(!tag.IsAscending(), o.descending);
        EXPECT_EQ(tag.IsUnique(), o.unique);
        EXPECT_EQ(tag.ForExprText(), o.forExpr);
        expectWalkIsDump(tag, o);
        expectEveryKeySeeks(tag, o);
    }
}

// Tags built on the loaded table give the reference orders (descending ties in ascending
// record numbers, unique keys with their lowest record), for us and the independent reader.
TEST(NtxFile, BuiltTagsMatchTheReference) {
    const std::string dir = MakeTempFolder("ntxbuild");
    Clip clip(dir + "/clip.dbf");
    for (const DumpOrder& o : clip.orders) {
        const std::string path = dir + "/" + o.bag;
        {
            // The first object creates the file and builds the tag, and closes at the end of the
            // scope before the file is opened again.
            GSobjNTXFile file(&clip.table, path, true, true, false, true);
            ASSERT_TRUE(file.AddTag(o.tag, o.key, o.forExpr, !o.descending, o.unique));
        }
        GSobjNTXFile file(&clip.table, path, false, false, false, false);
        ASSERT_TRUE(file.IsOpened());
        GSobjIndexTag& tag = *file.TagByIndex(0);
        expectWalkIsDump(tag, o);
        expectEveryKeySeeks(tag, o);
        // The header says what the reference's does (which keeps the descending flag only
        // at 280).
        std::string ours = ReadBytes(path);
        const std::string theirs = ReadBytes(kFixtures + "/" + o.bag);
        // The flag byte is checked, then cleared so the rest of the header can be compared with
        // the reference's.
        EXPECT_EQ(ours[ntx::kDescendingAt], o.descending ? 1 : 0);
        ours[ntx::kDescendingAt] = 0;
        // Bytes 2 to 7 hold the change counter and the root offset, which depend on how the file
        // was written, so only bytes 0 to 1 and 8 to 1023 are compared.
        EXPECT_EQ(ours.substr(0, 2), theirs.substr(0, 2)) << o.bag;
        EXPECT_EQ(ours.substr(8, 1016), theirs.substr(8, 1016)) << o.bag;
        // The other reader reads no FOR expressions, so FOR tags skip it.
        if (o.forExpr.empty()) expectIndependentReaderAgrees(path, tag);
    }
}

TEST(NtxFile, NumberKeyTexts) {
    struct Case {
        double x;
        int length, decimals;
        const char* text;
    } cases[] = {
        {3.5, 10, 2, "0000003.50"},        {-3.5, 10, 2, ",,,,,,).',"}, {0, 6, 0, "000000"},
        {-998.24, 10, 2, ",,,,##$.*("},    {123456, 5, 0, "99999"},     {-1e9, 6, 2, "###.##"},
        {42, 18, 4, "0000000000042.0000"},
    };
    // Each case gives the value, key length, decimals and expected text, covering positive,
    // negative, zero, a positive too wide for its length and a negative too wide for it.
    for (const Case& c : cases)
        EXPECT_EQ(ntx::NumberKeyText(c.x, c.length, c.decimals), c.text) << c.x;
    // Larger magnitudes of negative numbers sort first, all before zero.
    EXPECT_LT(ntx::NumberKeyText(-10, 6, 0), ntx::NumberKeyText(-9, 6, 0));
    EXPECT_LT(ntx::NumberKeyText(-0.5, 6, 1), ntx::NumberKeyText(0, 6, 1));
}

TEST(NtxFile, EmptyTableGivesHeaderAndEmptyRoot) {
    const std::string dir = MakeTempFolder("ntxempty");
    FakeTable table(dir + "/t.dbf");
    table.DefineFoxExpressions();
    const std::string path = dir + "/id.ntx";
    {
        GSobjNTXFile file(&table, path, true, true, false, true);
        // The tag is descending and unique, so both flag bytes must read 1 below.
        ASSERT_TRUE(file.AddTag("ID", "ID", "", false, true));
    }
    const std::string b = ReadBytes(path);
    // A header page and an empty root page of 1024 bytes each; the root offset at byte 4 must be
    // 1024.
    ASSERT_EQ(b.size(), 2048u);
    const auto* p = reinterpret_cast<const uint8_t*>(b.data());
    EXPECT_EQ(xbbytes::getLE16(p), 6);
    EXPECT_EQ(xbbytes::getLE16(p + 2), 1);
    EXPECT_EQ(xbbytes::getLE32(p + 4), 1024u);
    EXPECT_EQ(xbbytes::getLE16(p + 12), 14);  // key length 6 + 8
    EXPECT_EQ(xbbytes::getLE16(p + 18), 62);
    EXPECT_EQ(xbbytes::getLE16(p + 20), 31);
    EXPECT_EQ(p[ntx::kUniqueAt], 1);
    EXPECT_EQ(p[ntx::kDescendingAt], 1);
    EXPECT_EQ(xbbytes::getLE16(p + 1024), 0);  // no keys
    // Reopened, the empty tag must give record 0 for the first key and sit at both BOF and EOF.
    GSobjNTXFile file(&table, path, false, false, false, false);
    GSobjIndexTag& tag = *file.TagByIndex(0);
    EXPECT_EQ(tag.Navigate(xbgo::kFirst), 0);
    EXPECT_TRUE(tag.AtBOF() && tag.AtEOF());
}

// Appends, key-changing rewrites and rewrites that leave a FOR tag keep every file whole:
// each holds exactly the keys of the rows, in order, also for the independent reader.
TEST(NtxFile, RandomUpdatesKeepEveryTagWhole) {
    const std::string dir = MakeTempFolder("ntxrandom");
    Clip clip(dir + "/clip.dbf");
    std::vector<std::unique_ptr<GSobjNTXFile>> files;
    std::vector<GSobjIndexFile*> raw;
    for (const DumpOrder& o : clip.orders) {
        // Each tag starts from a copy of its reference file, so the updates run on existing trees
        // rather than fresh builds.
        const std::string path = CopyFixture(o.bag, dir);
        files.push_back(
            std::make_unique<GSobjNTXFile>(&clip.table, path, false, false, false, true));
        ASSERT_TRUE(files.back()->IsOpened());
        raw.push_back(files.back().get());
    }
    // The fixed seed makes the 1000 operations the same on every run.
    std::mt19937 rng(20261213);
    const char* words[] = {"alpha", "bravo", "zulu", "Mike", "", "aaa", "zzzz"};
    // The name is a word, a blank and a number from 0 to 49, so the empty word gives a name that
    // starts with a blank; about one row in ten gets a date of zero.
    auto randomRow = [&](int id) {
        std::string name = words[rng() % 7];
        name += " " + std::to_string(rng() % 50);
        const int day = 2447893 + static_cast<int>(rng() % 20000);
        return FoxRow(id, name, static_cast<int>(rng() % 101),
                      (static_cast<int>(rng() % 200001) - 100000) / 100.0, rng() % 10 ? day : 0);
    };
    for (int op = 0; op < 1000; ++op) {
        const int n = static_cast<int>(clip.table.rows.size());
        // One operation in three appends a row whose ID is the new record number.
        if (rng() % 3 == 0) {
            clip.table.Append(randomRow(n + 1), raw);
        } else {
            // Moving the highest keys below the rest empties the rightmost leaves.
            const int target =
                op % 4 == 0 ? n - static_cast<int>(rng() % 20) : 1 + static_cast<int>(rng() % n);
            FakeRow row = randomRow(op % 4 == 0 ? -static_cast<int>(rng() % 1000) : target);
            clip.table.Rewrite(target, row, raw);
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        const DumpOrder& o = clip.orders[i];
        SCOPED_TRACE(o.bag);
        GSobjIndexTag& tag = *files[i]->TagByIndex(0);
        // The keys each row should have, from the tag's own key texts; a unique tag holds
        // each value once, and only values that some row still has.
        std::multiset<std::pair<std::string, int32_t>> expected, got;
        std::set<std::string> values;
        // Rows that fail the tag's FOR condition have no key; every other row adds its encoded key
        // bytes with its record number.
        for (int32_t r = 1; r <= static_cast<int32_t>(clip.table.rows.size()); ++r) {
            clip.table.SetCurrent(r);
            if (tag.HasFor() && !tag.EvaluateFor()) continue;
            GSobjIndexKeyData k;
            ASSERT_TRUE(tag.EvaluateKey(k));
            tag.EncodeKey(k, true);
            values.insert(rawKey(k));
            expected.emplace(rawKey(k), r);
        }
        const Walk w = walk(tag, false, true);
        for (size_t j = 0; j < w.size(); ++j) {
            const std::string& text = w[j].second;
            if (j > 0) {
                // In stored order a descending tag needs non-increasing bytes, an ascending unique
                // tag strictly increasing ones and a plain ascending tag non-decreasing ones.
                const int c = text.compare(w[j - 1].second);
                ASSERT_TRUE(o.descending ? c <= 0 : (tag.IsUnique() ? c > 0 : c >= 0))
                    << "position " << j + 1;
            }
            got.emplace(text, w[j].first);
        }
        // A unique tag may keep any record of a value, so each entry only has to be some row's
        // real key; a plain tag must hold exactly the expected multiset.
        if (tag.IsUnique()) {
            for (const auto& [text, r] : got) EXPECT_TRUE(expected.count({text, r})) << text;
        } else {
            EXPECT_EQ(got, expected);
        }
        Walk backward = walk(tag, true, true);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, w);
        // After closing, a new object on the same path must walk the same stored keys.
        files[i]->Close();
        GSobjNTXFile again(&clip.table, files[i]->FilePath(), false, false, false, false);
        ASSERT_TRUE(again.IsOpened());
        EXPECT_EQ(walk(*again.TagByIndex(0), false, true), w);
        if (o.forExpr.empty())
            expectIndependentReaderAgrees(again.FilePath(), *again.TagByIndex(0));
    }
}

// Moving the highest keys below all others empties the rightmost leaves and nodes, whose last
// keys have no key above them to move up into: none of them may get lost.
TEST(NtxFile, EmptiedRightmostNodesLoseNoKey) {
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        const std::string dir = MakeTempFolder("ntxright");
        FakeTable table(dir + "/t.dbf");
        table.DefineFoxExpressions();
        // Rows 1 to 3000 with ID equal to their record number, so ID i has stored rank i ascending
        // and 3001 - i descending.
        for (int i = 1; i <= 3000; ++i) table.rows.push_back(FoxRow(i, "x", 1, 1, 0));
        const std::string path = dir + "/id.ntx";
        GSobjNTXFile file(&table, path, true, true, false, true);
        ASSERT_TRUE(file.AddTag("ID", "ID", "", ascending, false));
        // The keys in stored order; the build puts every 63rd of them into the root, and
        // those stay while the last 2000 others move in front of the first.
        auto position = [&](int i) { return ascending ? i : 3001 - i; };
        // A key moves if its rank is above 1000 and not a multiple of 63: rank 1008 (63 times 16)
        // stays, 1009 moves; 32 ranks from 1001 to 3000 stay, so 1968 keys move.
        auto moves = [&](int i) { return position(i) > 1000 && position(i) % 63 != 0; };
        // Rewrites go from the highest rank down. New IDs are -i when ascending and 10000 - i when
        // descending (at least 8000 there, since a moved i is at most 2000), so each moved key
        // lands in front of every unmoved one.
        for (int p = 3000; p >= 1; --p) {
            const int i = ascending ? p : 3001 - p;
            if (moves(i))
                table.Rewrite(i, FoxRow(ascending ? -i : 10000 - i, "x", 1, 1, 0), {&file});
        }
        // The moved keys come first, in the order they were rewritten: ascending, record 3000 with
        // key -3000 leads; descending, record 1 with key 9999 leads.
        Walk expected;
        for (int p = 3000; p >= 1; --p) {
            const int i = ascending ? p : 3001 - p;
            if (moves(i)) expected.emplace_back(i, std::to_string(ascending ? -i : 10000 - i));
        }
        // Then the unmoved keys follow in their rank order, each with its original ID.
        for (int p = 1; p <= 3000; ++p) {
            const int i = ascending ? p : 3001 - p;
            if (!moves(i)) expected.emplace_back(i, std::to_string(i));
        }
        GSobjIndexTag& tag = *file.TagByIndex(0);
        EXPECT_EQ(walk(tag), expected);
        file.Close();
        GSobjNTXFile again(&table, path, false, false, false, false);
        EXPECT_EQ(walk(*again.TagByIndex(0)), expected);
        expectIndependentReaderAgrees(path, *again.TagByIndex(0));
    }
}

TEST(NtxFile, ChangeCounterCountsEveryUpdateAndWraps) {
    const std::string dir = MakeTempFolder("ntxcounter");
    FakeTable table(dir + "/t.dbf");
    table.DefineFoxExpressions();
    const std::string path = dir + "/id.ntx";
    // Reads the 16-bit change counter at byte 2 from the file as it is on disk.
    auto counter = [&] {
        const std::string b = ReadBytes(path);
        return xbbytes::getLE16(reinterpret_cast<const uint8_t*>(b.data()) + 2);
    };
    {
        GSobjNTXFile file(&table, path, true, true, false, true);
        ASSERT_TRUE(file.AddTag("ID", "ID", "", true, false));
        table.Append(FoxRow(1, "a", 1, 1, 0), {&file});
        // The build and one append leave the counter at 2.
        EXPECT_EQ(counter(), 2);
        EXPECT_FALSE(file.ChangedOnDisk());  // not shared: no one else writes
    }
    std::string b = ReadBytes(path);
    // The counter is set to 32767, the largest signed 16-bit value, so the next update must wrap,
    // and the check expects 1.
    xbbytes::putLE16(reinterpret_cast<uint8_t*>(b.data()) + 2, 32767);
    WriteBytes(path, b);
    GSobjNTXFile file(&table, path, false, false, false, true);
    table.Append(FoxRow(2, "b", 1, 1, 0), {&file});
    EXPECT_EQ(counter(), 1);
}

// Damaged files give "Index file %s is corrupted", never a crash or a read outside the page.
TEST(NtxFile, DamagedFilesAreReportedAsCorrupted) {
    const std::string dir = MakeTempFolder("ntxbad");
    Clip clip(dir + "/clip.dbf");
    // Every damage starts from cname.ntx; the root's byte offset is read from byte 4 so later
    // damages can aim inside the root node.
    const std::string good = ReadBytes(kFixtures + "/cname.ntx");
    const auto root = xbbytes::getLE32(reinterpret_cast<const uint8_t*>(good.data()) + 4);
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    } damages[] = {
        {"truncated header", [](std::string& b) { b.resize(1000); }},
        {"truncated nodes", [](std::string& b) { b.resize(b.size() - 5000); }},
        {"root past the end",
         [](std::string& b) {
             xbbytes::putLE32(reinterpret_cast<uint8_t*>(b.data()) + 4, 1 << 30);
         }},
        {"root not on a page",
         [](std::string& b) { xbbytes::putLE32(reinterpret_cast<uint8_t*>(b.data()) + 4, 1500); }},
        {"key length zero",
         [](std::string& b) { xbbytes::putLE16(reinterpret_cast<uint8_t*>(b.data()) + 14, 0); }},
        {"too many keys per node",
         [](std::string& b) { xbbytes::putLE16(reinterpret_cast<uint8_t*>(b.data()) + 18, 900); }},
        {"no key expression end",
         [](std::string& b) { std::fill(b.begin() + 22, b.begin() + 278, 'A'); }},
        {"root count too big",
         [root](std::string& b) {
             // Puts 5000 in the root's 16-bit key count.
             xbbytes::putLE16(reinterpret_cast<uint8_t*>(b.data()) + root, 5000);
         }},
        {"entry offset outside",
         [root](std::string& b) {
             // The root's first entry offset is set to 1020, close to the end of its page.
             xbbytes::putLE16(reinterpret_cast<uint8_t*>(b.data()) + root + 2, 1020);
         }},
        {"child past the end",
         [root](std::string& b) {
             auto* p = reinterpret_cast<uint8_t*>(b.data()) + root;
             // The first entry's offset is read from the root, and its child pointer is replaced
             // with a far offset.
             xbbytes::putLE32(p + xbbytes::getLE16(p + 2), 1u << 30);
         }},
        {"child loops to the root",
         [root](std::string& b) {
             auto* p = reinterpret_cast<uint8_t*>(b.data()) + root;
             xbbytes::putLE32(p + xbbytes::getLE16(p + 2), root);
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::string bytes = good;
        d.apply(bytes);
        const std::string path = dir + "/bad.ntx";
        WriteBytes(path, bytes);
        // As in the NDX test, either the open fails and the file is marked corrupted, or a walk
        // must throw IndexCorrupted.
        try {
            GSobjNTXFile file(&clip.table, path, false, false, false, false);
            if (!file.IsOpened()) {
                EXPECT_TRUE(file.IsCorrupted());
                continue;
            }
            walk(*file.TagByIndex(0));
            walk(*file.TagByIndex(0), true);
            ADD_FAILURE() << "damage not noticed";
        } catch (const EXbError& e) {
            EXPECT_EQ(e.Code(), XbMsg::IndexCorrupted);
        }
    }
}

}  // namespace ntx_file_test
