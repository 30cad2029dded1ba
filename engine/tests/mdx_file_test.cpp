/*
 * Tests the MDX index file against a fake table. Tags are added to a GSobjMDXFile and kept up as
 * FakeTable appends or rewrites rows through the files it is handed. Each result is checked
 * against hand-derived golden files byte for byte, by walking each tag forward and backward with
 * WalkTag, and against an independent reader's walk of the same file. Other tests cover the
 * decimal number form, the header's tag table and its limits, damaged files, and two shared opens
 * of one file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <set>

#include "support/cdx_walk.h"
#include "support/fake_table.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_bytes.h"
#include "xb_date.h"
#include "xb_error.h"
#include "xb_mdx.h"

namespace mdx_file_test {

namespace {

const std::string kFixtures = CLAIMDESK_XBASE_FIXTURES;
const std::string kOwnFixtures = CLAIMDESK_TEST_FIXTURES;

uint8_t* raw(std::string& b) { return reinterpret_cast<uint8_t*>(b.data()); }

// The file's two dates must be today's (as year mod 100, month, day); they are cleared so that
// the rest compares byte for byte with a file derived by hand.
std::string withoutDates(std::string b) {
    // Each date is three bytes; both must equal today before they are zeroed, so the golden files
    // must hold zeros there for the comparison to pass.
    int y, m, d;
    xbDate().DayToParts(xbDate().TodayDay(), y, m, d);
    const std::string today{static_cast<char>(y % 100), static_cast<char>(m), static_cast<char>(d)};
    EXPECT_EQ(b.substr(1, 3), today);
    EXPECT_EQ(b.substr(44, 3), today);
    std::fill_n(b.begin() + 1, 3, '\0');
    std::fill_n(b.begin() + 44, 3, '\0');
    return b;
}

// Where two files first differ, for a readable failure.
std::string firstDifference(const std::string& a, const std::string& b) {
    // Scans only the common length; when that matches, the sizes tell a prefix apart from an equal
    // file.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return "first difference at byte " + std::to_string(i);
    return a.size() == b.size()
               ? "same"
               : "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

using Walk = std::vector<std::pair<int32_t, std::string>>;

// Our walk against the independent reader's, which prints every key as its stored bytes.
void expectIndependentReaderAgrees(const std::string& path, GSobjIndexTag& tag) {
    SCOPED_TRACE(path + " " + tag.Name());
    const Walk ours = WalkTag(tag);
    Walk theirs = IndependentReaderRawWalk(path, tag.Name(), tag.KeyLength());
    // The reader walks the stored order; a descending tag is stored descending.
    ASSERT_EQ(theirs.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(theirs[i].first, ours[i].first) << "position " << i + 1;
        const auto* stored = reinterpret_cast<const uint8_t*>(theirs[i].second.data());
        // Trailing blanks are trimmed on both sides; an all-blank key trims to empty, since npos +
        // 1 wraps to 0.
        if (tag.KeyType() == 'C') {
            std::string key = ours[i].second, text = theirs[i].second;
            key.erase(key.find_last_not_of(' ') + 1);
            text.erase(text.find_last_not_of(' ') + 1);
            ASSERT_EQ(text, key) << "position " << i + 1;
        } else if (tag.KeyType() == 'N') {
            // The stored decimal form is decoded and compared with our key text read as a double.
            ASSERT_DOUBLE_EQ(mdx::DecodeBcdNumber(stored), std::stod(ours[i].second));
        } else {
            // Any other type is taken as a date: the stored bytes are read as a host double, and a
            // day of zero or less must be stored as kEmptyDayKey.
            double x;
            std::memcpy(&x, stored, sizeof x);
            const double day = std::stod(ours[i].second);
            ASSERT_DOUBLE_EQ(x, day > 0 ? day : GSobjIndexTag::kEmptyDayKey);
        }
    }
}

// Only the name matters to the LONG tag; the other row values are zero.
FakeRow longRow(const std::string& letter) { return FoxRow(0, letter, 0, 0, 0); }

void defineLong(FakeTable& table) {
    table.Define("NAME+NAME+NAME+NAME+NAME", [](const FakeRow& r, TxbVariant& v) {
        const std::string n = r["NAME"].AsText();
        v.SetText(n + n + n + n + n);
    });
}

// The rows of the hand-derived three-tag file.
void loadPeople(FakeTable& table) {
    // Records 1 and 4 share name and amount. Record 2 has a lower-case name, a negative amount and
    // a zero date, and record 3 an amount too large for the decimal form. Record 5 has the only
    // quantity not over 50.
    table.rows = {FoxRow(1, "Baker", 60, 123.45, 2460000), FoxRow(2, "adams", 70, -123.45, 0),
                  FoxRow(3, "Cole", 80, 1E20, 2451545), FoxRow(4, "Baker", 90, 123.45, 2451545),
                  FoxRow(5, "zed", 10, 5, 2460000)};
}

}  // namespace

// The decimal key form of numbers, as other software stores it.
TEST(MdxFile, NumbersInTheirDecimalKeyForm) {
    // Each case holds a value, the leading bytes it must encode to and what decoding gives back:
    // 1E20 and a 19-digit integer both come back as fifteen nines, and 1.2345678901234567 comes
    // back rounded to 1.23456789012346.
    struct Case {
        double x;
        std::vector<uint8_t> bytes;
        double back;
    } cases[] = {
        {123.45, {55, 25, 0x12, 0x34, 0x50}, 123.45},
        {-123.45, {55, 0x99, 0x12, 0x34, 0x50}, -123.45},
        {0, {52, 1}, 0},
        {1E20, {67, 65, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x90}, 999999999999999.0},
        {0.05, {51, 9, 0x50}, 0.05},
        {1234567890123456789.0,
         {67, 65, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x90},
         999999999999999.0},
        {1.2345678901234567,
         {53, 65, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x60},
         1.23456789012346},
        {-7, {53, 0x89, 0x70}, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        uint8_t out[mdx::kNumericLength];
        mdx::EncodeBcdNumber(c.x, out);
        std::vector<uint8_t> want = c.bytes;
        // Padding the expectation with zeros means every byte after the listed ones must be zero.
        want.resize(mdx::kNumericLength, 0);
        EXPECT_EQ(std::vector<uint8_t>(out, out + mdx::kNumericLength), want);
        EXPECT_DOUBLE_EQ(mdx::DecodeBcdNumber(out), c.back);
    }
}

// Our writer against files derived by hand from the layout (fixtures/mdx_golden.py explains
// every byte): three tags built on loaded records (character, unique numeric with a FOR
// condition, descending date), and a tag whose root leaf splits on the ninth append.
TEST(MdxFile, WriterMatchesTheHandDerivedFiles) {
    const std::string dir = MakeTempFolder("mdxgolden");
    {
        FakeTable table(dir + "/PEOPLE.dbf");
        table.DefineFoxExpressions();
        loadPeople(table);
        const std::string path = dir + "/people.mdx";
        {
            // The bytes are read only after this scope ends and the object is gone.
            GSobjMDXFile file(&table, path, true, true, false, true);
            ASSERT_TRUE(file.IsOpened());
            ASSERT_TRUE(file.AddTag("NAME", "UPPER(NAME)", "", true, false));
            // The FOR condition drops record 5, and unique mode leaves one key for the 123.45
            // shared by records 1 and 4.
            ASSERT_TRUE(file.AddTag("AMOUNT", "AMOUNT", "QTY>50", true, true));
            ASSERT_TRUE(file.AddTag("DT", "DT", "", false, false));
        }
        const std::string golden = ReadBytes(kOwnFixtures + "/mdx_people.mdx");
        const std::string ours = withoutDates(ReadBytes(path));
        EXPECT_TRUE(ours == golden) << firstDifference(ours, golden);
        // Named like its table: the table's production-index flag is set.
        EXPECT_TRUE(table.productionFlag);
        // Reopened without creating, to compare each of the three tags with the independent
        // reader.
        GSobjMDXFile file(&table, path, false, false, false, false);
        ASSERT_TRUE(file.IsOpened());
        ASSERT_EQ(file.TagCount(), 3);
        for (int i = 0; i < 3; ++i) expectIndependentReaderAgrees(path, *file.TagByIndex(i));
    }
    FakeTable table(dir + "/T.dbf");
    table.DefineFoxExpressions();
    defineLong(table);
    const std::string path = dir + "/split.mdx";
    {
        GSobjMDXFile file(&table, path, true, true, false, true);
        ASSERT_TRUE(file.AddTag("LONG", "NAME+NAME+NAME+NAME+NAME", "", true, false));
        // Appended out of order, so keys land at the front, middle and end of the leaf before it
        // splits.
        for (const char* letter : {"E", "B", "H", "A", "C", "G", "D", "I", "F"})
            table.Append(longRow(letter), {&file});
    }
    // The index is not named like T.dbf, so the production flag stays clear.
    EXPECT_FALSE(table.productionFlag);
    const std::string golden = ReadBytes(kOwnFixtures + "/mdx_split.mdx");
    const std::string ours = withoutDates(ReadBytes(path));
    EXPECT_TRUE(ours == golden) << firstDifference(ours, golden);
    GSobjMDXFile file(&table, path, false, false, false, false);
    ASSERT_TRUE(file.IsOpened());
    expectIndependentReaderAgrees(path, *file.TagByIndex(0));
}

// Tags built on a loaded table, then kept up by appends and by rewrites that change keys or
// take records out of a FOR condition, walk in key order for us and for the independent reader
// (character, numeric and date keys, descending and unique tags); reindexing gives the same.
TEST(MdxFile, BuiltAndUpdatedTagsKeepTheirOrder) {
    const std::string dir = MakeTempFolder("mdxbuild");
    FakeTable table(dir + "/clip.dbf");
    table.DefineFoxExpressions();
    table.LoadDumpRecords(kFixtures + "/clip1000.dump.txt");
    const std::string path = dir + "/clip.mdx";
    // Every key type in both directions, one unique tag, and one FOR tag whose key joins
    // STR(QTY,6) and NAME.
    struct Def {
        const char* tag;
        const char* key;
        const char* forExpr;
        bool ascending, unique;
    } defs[] = {{"NAME", "UPPER(NAME)", "", true, false},
                {"ID", "ID", "", true, false},
                {"AMOUNT", "AMOUNT", "", true, false},
                {"DT", "DT", "", true, false},
                {"DTDESC", "DT", "", false, false},
                {"QTYU", "QTY", "", true, true},
                {"IDDESC", "ID", "", false, false},
                {"NAMEDESC", "UPPER(NAME)", "", false, false},
                {"BIGQTY", "STR(QTY,6)+NAME", "QTY>50", true, false}};
    GSobjMDXFile file(&table, path, true, true, false, true);
    for (const Def& d : defs)
        ASSERT_TRUE(file.AddTag(d.tag, d.key, d.forExpr, d.ascending, d.unique));
    // sameSet holds right after a build or reindex; only then must equal keys be in record order
    // and a unique tag hold one entry per distinct key.
    auto check = [&](GSobjMDXFile& f, bool sameSet) {
        for (const Def& d : defs) {
            SCOPED_TRACE(d.tag);
            GSobjIndexTag& tag = *f.TagByName(d.tag);
            const Walk w = WalkTag(tag);
            // Keys in stored order, equal keys by record when the tag was just built.
            for (size_t i = 1; i < w.size(); ++i) {
                // Neighbours' keys are rebuilt from the current records rather than taken from the
                // walk, so an entry whose key no longer matches its record shows up as disorder.
                GSobjIndexKeyData a, b;
                table.SetCurrent(w[i - 1].first);
                tag.EvaluateKey(a);
                tag.EncodeKey(a, true);
                table.SetCurrent(w[i].first);
                tag.EvaluateKey(b);
                tag.EncodeKey(b, true);
                const int c = tag.CompareKeys(a, b, -1);
                ASSERT_TRUE(c < 0 || (c == 0 && !tag.IsUnique() &&
                                      (!sameSet || w[i - 1].first < w[i].first)))
                    << "position " << i;
            }
            std::set<int32_t> records;
            for (const auto& [r, key] : w) records.insert(r);
            size_t passing = 0;
            std::set<std::string> keys;
            // Counts records passing the FOR condition (every record when the tag has none) and
            // collects their distinct encoded keys.
            for (int32_t r = 1; r <= table.RecordCount(); ++r) {
                table.SetCurrent(r);
                if (tag.HasFor() && !tag.EvaluateFor()) continue;
                GSobjIndexKeyData k;
                tag.EvaluateKey(k);
                tag.EncodeKey(k, true);
                keys.insert(k.AsText());
                ++passing;
            }
            // After updates a unique tag is checked only for order; a non-unique tag must always
            // hold one entry per passing record.
            if (tag.IsUnique() && sameSet) {
                EXPECT_EQ(w.size(), keys.size());
            } else if (!tag.IsUnique()) {
                EXPECT_EQ(w.size(), passing);
            }
            // Walking backward and reversing must reproduce the forward walk exactly.
            Walk backward = WalkTag(tag, true);
            std::reverse(backward.begin(), backward.end());
            EXPECT_EQ(backward, w);
            expectIndependentReaderAgrees(path, tag);
        }
    };
    check(file, true);
    std::mt19937 rng(7);
    const char* words[] = {"alpha", "Bravo", "ZULU", "", "aaa"};
    // Every third operation appends and the rest rewrite a random record, so keys change and
    // records cross QTY>50. IDs run from -500 to 1499, quantities 0-100 and amounts -100 to 100 in
    // hundredths, and one date in six is empty.
    for (int op = 0; op < 900; ++op) {
        FakeRow row =
            FoxRow(static_cast<int>(rng() % 2000) - 500,
                   std::string(words[rng() % 5]) + std::to_string(rng() % 30),
                   static_cast<int>(rng() % 101), (static_cast<int>(rng() % 20001) - 10000) / 100.0,
                   rng() % 6 ? 2447893 + static_cast<int>(rng() % 9000) : 0);
        if (op % 3 == 0)
            table.Append(row, {&file});
        else
            table.Rewrite(1 + static_cast<int32_t>(rng() % table.rows.size()), row, {&file});
    }
    check(file, false);
    file.Close();
    // After reopening, Reindex must give tags that pass the checks for a fresh build.
    GSobjMDXFile again(&table, path, false, false, false, true);
    ASSERT_TRUE(again.IsOpened());
    again.Reindex();
    check(again, true);
}

// The tag table: entries in name order linked through their byte 17, a tag added under an
// existing name replacing it, deletions leaving no stale entry, the last deletion leaving the
// bare header; names and tag counts beyond the header's room are refused without a change.
TEST(MdxFile, TagTableStaysInNameOrder) {
    const std::string dir = MakeTempFolder("mdxtags");
    FakeTable table(dir + "/t.dbf");
    table.DefineFoxExpressions();
    table.rows = {FoxRow(1, "x", 1, 1, 2450000)};
    const std::string path = dir + "/t.mdx";
    GSobjMDXFile file(&table, path, true, true, false, true);
    file.Close();
    std::string b = ReadBytes(path);
    // A new file with no tags is four 512-byte pages: tag count 0 at byte 28, and 4 at byte 32,
    // the page count the shared test matches to the file size.
    ASSERT_EQ(b.size(), 2048u);
    EXPECT_EQ(xbbytes::getLE16(raw(b) + 28), 0);
    EXPECT_EQ(xbbytes::getLE32(raw(b) + 32), 4u);
    // Follows the chain from byte 529: entry n sits at 512 + 32n, with its name at +4, key type at
    // +20 and next link at +17; the guard of 48 ends a looping chain.
    auto entries = [&] {
        const std::string h = ReadBytes(path);
        const auto* p = reinterpret_cast<const uint8_t*>(h.data());
        std::vector<std::string> out;
        int link = p[529];
        for (int guard = 0; link != 0 && guard < 48; ++guard) {
            const uint8_t* e = p + 512 + 32 * link;
            out.push_back(std::string(reinterpret_cast<const char*>(e + 4)) + ":" +
                          static_cast<char>(e[20]));
            link = e[17];
        }
        EXPECT_EQ(out.size(), xbbytes::getLE16(p + 28));
        // Nothing stands in the entry after the last.
        const uint8_t* after = p + 512 + 32 * (out.size() + 1);
        EXPECT_TRUE(std::all_of(after, after + 32, [](uint8_t c) { return c == 0; }));
        return out;
    };
    GSobjMDXFile open(&table, path, false, false, false, true);
    ASSERT_TRUE(open.AddTag("ZIP", "ID", "", true, false));
    ASSERT_TRUE(open.AddTag("CITY", "UPPER(NAME)", "", true, false));
    EXPECT_EQ(entries(), (std::vector<std::string>{"CITY:C", "ZIP:N"}));
    b = ReadBytes(path);
    // Entries sit in name order: the chain starts at slot 1 (CITY), which links to slot 2 (ZIP),
    // which ends it with 0.
    EXPECT_EQ(b[529], 1);
    EXPECT_EQ(b[512 + 32 + 17], 2);
    EXPECT_EQ(b[512 + 64 + 17], 0);
    ASSERT_TRUE(open.AddTag("zip", "DT", "", true, false));  // replaces ZIP
    ASSERT_TRUE(open.AddTag("AMT", "AMOUNT", "", true, false));
    EXPECT_EQ(entries(), (std::vector<std::string>{"AMT:N", "CITY:C", "zip:D"}));
    // Names match regardless of case: the replacement keeps the spelling "zip" but is found as
    // ZIP, now a date tag.
    EXPECT_EQ(open.TagByName("ZIP")->KeyType(), 'D');
    EXPECT_THROW(open.AddTag("ELEVENCHARS", "ID", "", true, false), EXbError);
    const std::string before = ReadBytes(path);
    // A key expression that does not compile changes nothing.
    EXPECT_ANY_THROW(open.AddTag("BAD", "NOSUCH(", "", true, false));
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(open.DeleteTag("CITY"));
    // Deleting a name that is no longer there reports false.
    EXPECT_FALSE(open.DeleteTag("CITY"));
    EXPECT_EQ(entries(), (std::vector<std::string>{"AMT:N", "zip:D"}));
    open.Close();
    GSobjMDXFile reread(&table, path, false, false, false, true);
    ASSERT_TRUE(reread.IsOpened());
    ASSERT_EQ(reread.TagCount(), 2);
    EXPECT_EQ(WalkTag(*reread.TagByName("ZIP")), (Walk{{1, "2450000"}}));
    // T3 to T47 add 45 tags, 47 in all; a 48th is refused, while replacing an existing name adds
    // no entry.
    for (int i = 3; i <= 47; ++i)
        ASSERT_TRUE(reread.AddTag("T" + std::to_string(i), "ID", "", true, false));
    EXPECT_THROW(reread.AddTag("ONEMORE", "ID", "", true, false), EXbError);
    EXPECT_TRUE(reread.AddTag("T3", "QTY", "", true, false));  // a replacement still fits
    // Deleting every tag returns the bare header: four pages, no tags, an empty chain.
    for (int i = 3; i <= 47; ++i) ASSERT_TRUE(reread.DeleteTag("T" + std::to_string(i)));
    ASSERT_TRUE(reread.DeleteTag("AMT"));
    ASSERT_TRUE(reread.DeleteTag("ZIP"));
    reread.Close();
    b = ReadBytes(path);
    ASSERT_EQ(b.size(), 2048u);
    EXPECT_EQ(xbbytes::getLE16(raw(b) + 28), 0);
    EXPECT_EQ(xbbytes::getLE32(raw(b) + 32), 4u);
    EXPECT_EQ(b[529], 0);
}

// Damaged files give "Index file %s is corrupted", never a crash or a read outside a block.
TEST(MdxFile, DamagedFilesAreReportedAsCorrupted) {
    const std::string dir = MakeTempFolder("mdxbad");
    FakeTable table(dir + "/t.dbf");
    table.DefineFoxExpressions();
    defineLong(table);
    const std::string good = ReadBytes(kOwnFixtures + "/mdx_split.mdx");
    // Little-endian writes at byte offsets of the damaged copy.
    auto put32 = [](std::string& b, size_t at, uint32_t v) { xbbytes::putLE32(raw(b) + at, v); };
    auto put16 = [](std::string& b, size_t at, uint16_t v) { xbbytes::putLE16(raw(b) + at, v); };
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    } damages[] = {
        {"truncated to a page", [](std::string& b) { b.resize(512); }},
        {"header cut off", [](std::string& b) { b.resize(1500); }},
        {"tag header cut off", [](std::string& b) { b.resize(2500); }},
        {"leaf cut off", [](std::string& b) { b.resize(5500); }},
        {"block size zero", [&](std::string& b) { put16(b, 22, 0); }},
        {"block size odd", [&](std::string& b) { put16(b, 22, 1000); }},
        {"tag count past the header", [&](std::string& b) { put16(b, 28, 60); }},
        {"tag header past the end", [&](std::string& b) { put32(b, 544, 99); }},
        {"tag header in the file header", [&](std::string& b) { put32(b, 544, 1); }},
        {"tag name without end", [](std::string& b) { std::fill_n(b.begin() + 548, 13, 'A'); }},
        {"root past the end", [&](std::string& b) { put32(b, 2048, 99); }},
        {"key length zero", [&](std::string& b) { put16(b, 2048 + 12, 0); }},
        {"entries past the block", [&](std::string& b) { put16(b, 2048 + 18, 900); }},
        {"too many keys a node", [&](std::string& b) { put16(b, 2048 + 14, 200); }},
        {"key type unknown", [](std::string& b) { b[2048 + 9] = 'X'; }},
        {"no key expression end",
         [](std::string& b) { std::fill_n(b.begin() + 2048 + 24, 221, 'A'); }},
        {"count too big", [&](std::string& b) { put32(b, 3072, 500); }},
        {"count negative", [&](std::string& b) { put32(b, 3072, 0xFFFFFFFF); }},
        {"child past the end", [&](std::string& b) { put32(b, 3072 + 8, 77); }},
        {"child in the header", [&](std::string& b) { put32(b, 3072 + 8, 2); }},
        {"child loops to the root", [&](std::string& b) { put32(b, 3072 + 8, 6); }},
        {"leaf record zero", [&](std::string& b) { put32(b, 4096 + 8 + 104, 0); }},
    };
    // Each damage goes on a fresh copy of the good split file. Passing means either the open fails
    // with IsCorrupted set, or opening or a walk throws IndexCorrupted.
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::string bytes = good;
        d.apply(bytes);
        const std::string path = dir + "/bad.mdx";
        WriteBytes(path, bytes);
        try {
            GSobjMDXFile file(&table, path, false, false, false, false);
            if (!file.IsOpened()) {
                EXPECT_TRUE(file.IsCorrupted());
                continue;
            }
            ASSERT_EQ(file.TagCount(), 1);
            WalkTag(*file.TagByIndex(0));
            WalkTag(*file.TagByIndex(0), true);
            ADD_FAILURE() << "damage not noticed";
        } catch (const EXbError& e) {
            EXPECT_EQ(e.Code(), XbMsg::IndexCorrupted);
        }
    }
}

// Two opens of one file, shared, take turns at appending: each sees the other's keys and
// blocks, the header's next free page and the tag's last page follow the file, and a rename
// puts the new name into the header.
TEST(MdxFile, SharedOpensKeepTheHeaderConsistent) {
    const std::string dir = MakeTempFolder("mdxshared");
    FakeTable table(dir + "/t.dbf");
    table.DefineFoxExpressions();
    defineLong(table);
    const std::string path = dir + "/t.mdx";
    {
        GSobjMDXFile made(&table, path, true, true, false, true);
        ASSERT_TRUE(made.AddTag("LONG", "NAME+NAME+NAME+NAME+NAME", "", true, false));
        ASSERT_TRUE(made.AddTag("ID", "ID", "", false, false));
    }
    // The third flag is set on both opens; appends alternate, odd steps through a and even steps
    // through b.
    GSobjMDXFile a(&table, path, false, false, true, true),
        b(&table, path, false, false, true, true);
    ASSERT_TRUE(a.IsOpened() && b.IsOpened());
    std::mt19937 rng(3);
    for (int i = 0; i < 200; ++i) {
        FakeRow row =
            FoxRow(static_cast<int>(rng() % 500) - 250, std::to_string(rng() % 1000), 0, 0, 0);
        table.Append(row, {i % 2 ? &a : &b});
    }
    // Each open must see all 200 keys in both tags, including those the other open added.
    for (GSobjMDXFile* f : {&a, &b}) {
        for (const char* name : {"LONG", "ID"}) {
            GSobjIndexTag& tag = *f->TagByName(name);
            EXPECT_EQ(WalkTag(tag).size(), 200u) << name;
            expectIndependentReaderAgrees(path, tag);
        }
    }
    a.Close();
    b.Close();
    std::string bytes = ReadBytes(path);
    const uint8_t* h = raw(bytes);
    // The page count at byte 32, times 512, must equal the file size.
    EXPECT_EQ(xbbytes::getLE32(h + 32) * 512, bytes.size());
    uint32_t lastTaken = 0;
    for (int i = 1; i <= 2; ++i) {
        // Each tag entry begins with its header page; the LE32 at byte 252 of that page is taken
        // as the tag's last block.
        const uint32_t header = xbbytes::getLE32(h + 512 + 32 * i);
        lastTaken = std::max(lastTaken, xbbytes::getLE32(h + header * 512 + 252));
    }
    // The block taken last belongs to one of the tags (the file's last block, or the one
    // before it when a root grew).
    EXPECT_GE((lastTaken + 4) * 512, bytes.size());
    GSobjMDXFile c(&table, path, false, false, false, true);
    // The new name is stored upper-cased from byte 4 of the renamed file's header.
    c.RenameIndexFile("renamed");
    c.Close();
    bytes = ReadBytes(dir + "/renamed.mdx");
    EXPECT_EQ(std::string(bytes.data() + 4), "RENAMED");
}

}  // namespace mdx_file_test
