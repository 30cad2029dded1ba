/*
 * Tests the NDX index class against a golden file, a brute-force expected order and an independent
 * reader. Each test makes a FakeTable in a temp folder and creates GSobjNDXFile objects on it.
 * Rows go in through the table's Append or Rewrite with the open files listed, so every tag is
 * updated on each row. Files are then closed and reopened by path, and their first tag is walked.
 * A walk is a vector of record number and dump-form key, compared exactly or as a multiset; the
 * last test damages copies of the golden file and expects either a failed open marked corrupted or
 * an EXbError with IndexCorrupted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

#include "support/cdx_walk.h"
#include "support/fake_table.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_bytes.h"
#include "xb_error.h"
#include "xb_ndx.h"

namespace ndx_file_test {

namespace {

// Folder of the shared xBase reference fixtures, taken from a build-time macro; the next line does
// the same for this suite's own fixtures.
const std::string kFixtures = CLAIMDESK_XBASE_FIXTURES;
const std::string kOwnFixtures = CLAIMDESK_TEST_FIXTURES;

using Walk = std::vector<std::pair<int32_t, std::string>>;

// Our walk against the independent reader's (numbers and dates as numbers).
void expectIndependentReaderAgrees(const std::string& path, GSobjIndexTag& tag) {
    SCOPED_TRACE(path);
    // Character tags are read as text by the other reader; every other key type, dates included,
    // is read as a number.
    const Walk ours = WalkTag(tag);
    const auto theirs = IndependentReaderWalk(path, tag.Name(), tag.KeyType() == 'C' ? 'C' : 'N');
    ASSERT_EQ(theirs.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(theirs[i].first, ours[i].first) << "position " << i + 1;
        if (tag.KeyType() == 'C') {
            std::string key = ours[i].second, stored = theirs[i].second;
            // Trailing blanks are cut from both sides so padding does not count; an all-blank key
            // becomes empty, because find_last_not_of gives npos and npos + 1 wraps to 0.
            key.erase(key.find_last_not_of(' ') + 1);
            stored.erase(stored.find_last_not_of(' ') + 1);
            ASSERT_EQ(stored, key) << "position " << i + 1;
        } else if (tag.KeyType() == 'N') {
            ASSERT_DOUBLE_EQ(std::stod(theirs[i].second), std::stod(ours[i].second));
        } else {
            // A date key of zero or below is what our walk holds for an empty date, and the other
            // reader must report ndx::kEmptyDate for it.
            const double day = std::stod(ours[i].second);
            ASSERT_DOUBLE_EQ(std::stod(theirs[i].second), day > 0 ? day : ndx::kEmptyDate);
        }
    }
}

// The order a tag must give: by key (empty dates last), equal keys by record number; a unique
// tag keeps the first record of every key.
Walk expectedOrder(FakeTable& table, GSobjIndexTag& tag) {
    // One row's key, kept as text for character tags and as a number otherwise, with its record
    // number.
    struct Item {
        double number = 0;
        std::string text;
        int32_t recno = 0;
    };
    std::vector<Item> items;
    for (int32_t r = 1; r <= table.RecordCount(); ++r) {
        table.SetCurrent(r);
        GSobjIndexKeyData k;
        tag.EvaluateKey(k);
        // Keys are read only after EncodeKey, so the sort works on the encoded key rather than the
        // raw expression value.
        tag.EncodeKey(k, true);
        Item it;
        it.recno = r;
        if (tag.KeyType() == 'C')
            it.text = k.AsText();
        else
            it.number = k.AsNumber();
        items.push_back(it);
    }
    // Items were pushed for r = 1 upward, so the stable sort leaves equal keys in ascending record
    // order.
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        return tag.KeyType() == 'C' ? a.text < b.text : a.number < b.number;
    });
    Walk out;
    for (size_t i = 0; i < items.size(); ++i) {
        // For a unique tag only the first item of each run of equal keys stays, and the stable
        // sort makes that the lowest record; records 4 and 9 sharing a key leave only 4. Comparing
        // both fields works for either type, since the unused one is always empty or 0.
        if (tag.IsUnique() && i > 0 && items[i].text == items[i - 1].text &&
            items[i].number == items[i - 1].number)
            continue;
        // The record is made current again and its key rebuilt, because the dump form comes from
        // key data, not from the Item.
        table.SetCurrent(items[i].recno);
        GSobjIndexKeyData k;
        tag.EvaluateKey(k);
        tag.EncodeKey(k, true);
        out.emplace_back(items[i].recno, DumpFormOf(tag, k));
    }
    return out;
}

}  // namespace

// Twenty-six keys appended one by one into an empty tag: the 26th splits the root leaf into
// 13 keys on a new page on the left and 13 on the old one under a new root that keeps page 1.
TEST(NdxFile, WriterMatchesTheHandDerivedSplit) {
    const std::string dir = MakeTempFolder("ndxgolden");
    FakeTable table(dir + "/t.dbf");
    table.DefineFoxExpressions();
    const std::string path = dir + "/id.ndx";
    {
        GSobjNDXFile file(&table, path, true, true, false, true);
        ASSERT_TRUE(file.AddTag("ID", "ID", "", true, false));
        EXPECT_EQ(ReadBytes(path).size(), 1024u);  // the header and an empty leaf as root
        // Each append lists the file, so its tag takes the rows one at a time; row i has ID i,
        // giving keys 1 to 26 in ascending order.
        for (int i = 1; i <= 26; ++i) table.Append(FoxRow(i, "x", 1, 1, 0), {&file});
    }
    // The scope above closed the file, so the bytes on disk are final and must equal the golden
    // split byte for byte.
    EXPECT_EQ(ReadBytes(path), ReadBytes(kOwnFixtures + "/ndx_split.ndx"));
    // Reopened, the tag must walk records 1 to 26, each with its own ID as the key.
    GSobjNDXFile file(&table, path, false, false, false, false);
    ASSERT_TRUE(file.IsOpened());
    Walk expected;
    for (int i = 1; i <= 26; ++i) expected.emplace_back(i, std::to_string(i));
    EXPECT_EQ(WalkTag(*file.TagByIndex(0)), expected);
    expectIndependentReaderAgrees(path, *file.TagByIndex(0));
}

// Tags built on a loaded table, then updated by appends and key-changing rewrites, walk in key
// order (empty dates last) for us and the independent reader; reindexing gives the same.
TEST(NdxFile, BuiltAndUpdatedTagsKeepTheirOrder) {
    const std::string dir = MakeTempFolder("ndxbuild");
    FakeTable table(dir + "/clip.dbf");
    table.DefineFoxExpressions();
    table.LoadDumpRecords(kFixtures + "/clip1000.dump.txt");
    struct Def {
        const char* file;
        const char* key;
        bool unique;
    } defs[] = {{"name", "UPPER(NAME)", false}, {"id", "ID", false},
                {"amount", "AMOUNT", false},    {"dt", "DT", false},
                {"dstr", "DTOS(DT)", false},    {"qty", "QTY", true}};
    std::vector<std::unique_ptr<GSobjNDXFile>> files;
    std::vector<GSobjIndexFile*> raw;
    for (const Def& d : defs) {
        files.push_back(std::make_unique<GSobjNDXFile>(&table, dir + "/" + d.file + ".ndx", true,
                                                       true, false, true));
        // An empty tag name is passed; only the unique flag differs between the definitions.
        ASSERT_TRUE(files.back()->AddTag("", d.key, "", true, d.unique));
        raw.push_back(files.back().get());
    }
    for (size_t i = 0; i < files.size(); ++i) {
        GSobjIndexTag& tag = *files[i]->TagByIndex(0);
        // Right after the build, the walk must equal the brute-force order exactly, ties included.
        EXPECT_EQ(WalkTag(tag), expectedOrder(table, tag)) << defs[i].file;
    }
    // The fixed seed makes the 600 operations the same on every run.
    std::mt19937 rng(5);
    const char* words[] = {"alpha", "Bravo", "ZULU", "", "aaa"};
    for (int op = 0; op < 600; ++op) {
        // ID from -500 to 1499, a name built from a word and a number, quantity 0 to 100, amount
        // -100.00 to 100.00, and a date of zero for about one row in six.
        FakeRow row =
            FoxRow(static_cast<int>(rng() % 2000) - 500,
                   std::string(words[rng() % 5]) + std::to_string(rng() % 30),
                   static_cast<int>(rng() % 101), (static_cast<int>(rng() % 20001) - 10000) / 100.0,
                   rng() % 6 ? 2447893 + static_cast<int>(rng() % 9000) : 0);
        // Every third operation appends; the others rewrite a random existing row, so keys change
        // in place.
        if (op % 3 == 0)
            table.Append(row, raw);
        else
            table.Rewrite(1 + static_cast<int32_t>(rng() % table.rows.size()), row, raw);
    }
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(defs[i].file);
        GSobjIndexTag& tag = *files[i]->TagByIndex(0);
        const Walk w = WalkTag(tag);
        // A unique tag skips this set check; it is still checked backward, after reopening,
        // against the other reader and after reindexing.
        if (!tag.IsUnique()) {
            // Equal keys keep the order they came in, so only the sets are compared.
            Walk want = expectedOrder(table, tag);
            std::multiset<std::pair<int32_t, std::string>> a(w.begin(), w.end()),
                b(want.begin(), want.end());
            EXPECT_EQ(a, b);
        }
        Walk backward = WalkTag(tag, true);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, w);
        // The file is closed before a second object opens the same path, so the reopened walk
        // shows what the first object left in the file.
        files[i]->Close();
        GSobjNDXFile again(&table, files[i]->FilePath(), false, false, false, true);
        ASSERT_TRUE(again.IsOpened());
        EXPECT_EQ(WalkTag(*again.TagByIndex(0)), w);
        expectIndependentReaderAgrees(again.FilePath(), *again.TagByIndex(0));
        // After Reindex the walk must match the brute-force order exactly, ties included, which
        // the update run did not promise.
        again.Reindex();
        EXPECT_EQ(WalkTag(*again.TagByIndex(0)), expectedOrder(table, *again.TagByIndex(0)));
    }
}

TEST(NdxFile, NumericHeaderSaysEightBytes) {
    const std::string dir = MakeTempFolder("ndxheader");
    FakeTable table(dir + "/t.dbf");
    table.DefineFoxExpressions();
    // Each case gives the key expression, the key length expected at byte 12, the type word at 16,
    // the entry size at 18 and the most keys per page at 14; ID and DT both give length 8 and type
    // 1, UPPER(NAME) length 20 and type 0.
    for (const auto& [key, length, type, entry, most] :
         std::vector<std::tuple<const char*, int, int, int, int>>{
             {"ID", 8, 1, 20, 25}, {"DT", 8, 1, 16, 31}, {"UPPER(NAME)", 20, 0, 28, 18}}) {
        const std::string path = dir + "/k.ndx";
        {
            GSobjNDXFile file(&table, path, true, true, false, true);
            ASSERT_TRUE(file.AddTag("", key, "", true, false));
        }
        const std::string b = ReadBytes(path);
        const auto* p = reinterpret_cast<const uint8_t*>(b.data());
        // The first two 32-bit words must read 1 and 2 for every freshly made empty tag.
        EXPECT_EQ(xbbytes::getLE32(p), 1u) << key;
        EXPECT_EQ(xbbytes::getLE32(p + 4), 2u) << key;
        EXPECT_EQ(xbbytes::getLE16(p + 12), length) << key;
        EXPECT_EQ(xbbytes::getLE16(p + 14), most) << key;
        EXPECT_EQ(xbbytes::getLE16(p + 16), type) << key;
        EXPECT_EQ(xbbytes::getLE16(p + 18), entry) << key;
        // The key expression text starts at byte 24 and is read up to its zero byte.
        EXPECT_EQ(std::string(b.data() + 24), key);
    }
}

// Damaged files give "Index file %s is corrupted", never a crash or a read outside the page.
TEST(NdxFile, DamagedFilesAreReportedAsCorrupted) {
    const std::string dir = MakeTempFolder("ndxbad");
    FakeTable table(dir + "/t.dbf");
    table.DefineFoxExpressions();
    // Every damage starts from the golden split file, whose root is page 1 at byte 512; so 516
    // lands in the root's first child entry and 1024 starts the next page.
    const std::string good = ReadBytes(kOwnFixtures + "/ndx_split.ndx");
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    } damages[] = {
        {"truncated", [](std::string& b) { b.resize(700); }},
        {"leaf cut off", [](std::string& b) { b.resize(1800); }},
        {"root past the end",
         [](std::string& b) { xbbytes::putLE32(reinterpret_cast<uint8_t*>(b.data()), 99); }},
        {"root zero",
         [](std::string& b) { xbbytes::putLE32(reinterpret_cast<uint8_t*>(b.data()), 0); }},
        {"entries past the page",
         [](std::string& b) { xbbytes::putLE16(reinterpret_cast<uint8_t*>(b.data()) + 18, 400); }},
        {"count too big",
         [](std::string& b) {
             // Puts 200 in the 16-bit count at the start of the page that follows the root.
             xbbytes::putLE16(reinterpret_cast<uint8_t*>(b.data()) + 1024, 200);
         }},
        {"child past the end",
         [](std::string& b) { xbbytes::putLE32(reinterpret_cast<uint8_t*>(b.data()) + 516, 77); }},
        {"child loops to the root",
         [](std::string& b) { xbbytes::putLE32(reinterpret_cast<uint8_t*>(b.data()) + 516, 1); }},
        {"no key expression end",
         [](std::string& b) { std::fill(b.begin() + 24, b.begin() + 512, 'A'); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each damage works on a fresh copy, so the cases do not add up.
        std::string bytes = good;
        d.apply(bytes);
        const std::string path = dir + "/bad.ndx";
        WriteBytes(path, bytes);
        // The constructor may refuse and mark the file corrupted, or the walks must throw
        // IndexCorrupted; getting through both walks counts as a failure.
        try {
            GSobjNDXFile file(&table, path, false, false, false, false);
            if (!file.IsOpened()) {
                EXPECT_TRUE(file.IsCorrupted());
                continue;
            }
            WalkTag(*file.TagByIndex(0));
            WalkTag(*file.TagByIndex(0), true);
            ADD_FAILURE() << "damage not noticed";
        } catch (const EXbError& e) {
            EXPECT_EQ(e.Code(), XbMsg::IndexCorrupted);
        }
    }
}

}  // namespace ndx_file_test
