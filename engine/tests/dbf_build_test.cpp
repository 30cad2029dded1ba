/*
 * Builds new tables of the kinds 'F', '3' and '4' through NewTable and checks their bytes
 * directly: the version byte, header and record lengths, field descriptors, and the memo file's
 * size and first bytes. Each table is then opened with GSO_dBaseFld to show that a first append
 * replaces the end mark and that its memo reads back. A second test pins the rules the writer
 * applies to field definitions, and a third shows how the memo file's name follows the table's
 * letter case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_dbf_build.h"
#include "xb_field.h"

namespace dbf_build_test {

namespace {

namespace fs = std::filesystem;

// Reads a little-endian 16-bit value from bytes o and o+1, so the caller must keep o+1 inside b;
// for example, bytes 0x81 0x00 give 129.
uint16_t le16(const std::string& b, size_t o) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[o]) |
                                 (static_cast<uint8_t>(b[o + 1]) << 8));
}

TEST(DbfBuild, TheThreeWritersWriteTheirTableAndMemoFile) {
    // The lowercase memo type with width 99 and 3 decimals is given on purpose: the checks below
    // expect the writer to store it as 'M' with width 10 and no decimals.
    const std::vector<FieldDef> fields = {
        {"order", 'N', 10, 0}, {"name", 'C', 30, 0}, {"notes", 'm', 99, 3}};
    struct Case {
        char kind;
        uint8_t version;
        const char* memoName;
        // Compared only for its own length, so the cases can check heads of different sizes.
        std::string memoHead;  // the memo file's first bytes
        // The '3' file is 513 bytes, one 512-byte header block plus the trailing 0x1A checked
        // below; the '4' header is only 24 bytes.
        size_t memoSize;
    } cases[] = {
        {'F', 0xF5, "T.FPT", std::string("\0\0\0\x08\0\0\0\x40", 8), 512},
        {'3', 0x83, "T.DBT", std::string("\x01\0\0\0\0\0\0\0T\0", 10), 513},
        {'4', 0x8B, "T.DBT", std::string("\x01\0\0\0\0\0\0\0T\0", 10), 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each kind gets a fresh folder, so its memo file cannot be confused with another case's.
        const std::string dir = MakeTempFolder("build");
        const std::string path = NewTable(dir, "T.DBF", c.kind, fields);
        const std::string b = ReadBytes(path);
        EXPECT_EQ(static_cast<uint8_t>(b[0]), c.version);
        // 129 = 32-byte header + 3 descriptors of 32 + the 0x0D terminator.
        EXPECT_EQ(le16(b, 8), 129);
        // 51 = 1 deletion byte + 10 + 30 + 10 for the memo field, whose width was forced from 99
        // to 10.
        EXPECT_EQ(le16(b, 10), 51);
        EXPECT_EQ(LE32At(b, 4), 0u);
        // 130 bytes: a header that ends at byte 128 with 0x0D, then the 0x1A end mark at byte 129
        // with no records between them.
        EXPECT_EQ(b.size(), 130u);
        EXPECT_EQ(b.substr(128), "\x0D\x1A");
        // Names are stored uppercased and padded with NUL bytes to 11.
        EXPECT_EQ(b.substr(32, 11), std::string("ORDER\0\0\0\0\0\0", 11));
        // The third descriptor starts at 32 + 64; byte 11 holds the type, and 'm' came back as
        // 'M'.
        EXPECT_EQ(b[32 + 64 + 11], 'M');
        // Bytes 16 and 17 hold the width and decimals, which are 10 and 0 whatever the definition
        // asked for.
        EXPECT_EQ(static_cast<uint8_t>(b[32 + 64 + 16]), 10);
        EXPECT_EQ(b[32 + 64 + 17], 0);
        const std::string memo = ReadBytes(dir + "/" + c.memoName);
        EXPECT_EQ(memo.size(), c.memoSize);
        EXPECT_EQ(memo.substr(0, c.memoHead.size()), c.memoHead);
        if (c.kind == '3') {
            EXPECT_EQ(memo.back(), '\x1A');
        }
        if (c.kind == '4') {
            // The dBase IV memo header keeps its block size as a little-endian value at offset 20.
            EXPECT_EQ(LE32At(memo, 20), 512u);
        }

        // A new table opens empty; its first append goes over the end mark.
        GSO_dBaseFld t(path, false, true);
        EXPECT_EQ(t.RecordCount(), 0);
        t.BlankRecord();
        t.PutTextAt(3, "first memo");
        t.AppendRecord();
        const std::string after = ReadBytes(path);
        // Header 129, then one record of 51 bytes, then a single 0x1A, so the old end mark was
        // overwritten rather than kept in front of the record.
        EXPECT_EQ(after.size(), 129u + 51 + 1);
        // Byte 129 is the new record's deletion byte, blank because the record is live.
        EXPECT_EQ(after[129], ' ');
        EXPECT_EQ(after.back(), '\x1A');
        EXPECT_EQ(t.MemoTextAt(3), "first memo");
        if (c.kind == '4') {
            // The dBase IV memo file grows by whole 512-byte blocks, so its size stays a multiple
            // of 512 after the first memo.
            EXPECT_EQ(ReadBytes(dir + "/" + c.memoName).size() % 512, 0u);
        }
    }
}

TEST(DbfBuild, FieldRulesOfTheWriter) {
    const std::string dir = MakeTempFolder("rules");
    // The name has no extension and gets ".DBF"; the definitions have no memo field, so no memo
    // file is made.
    const std::string path = NewTable(dir, "plain", '3',
                                      {{"customernumber", 'c', 300, 7},
                                       {"DAY", 'D', 10, 2},
                                       {"OK", 'L', 5, 0},
                                       {"", 'C', 5, 0},
                                       {"AMT", 'N', 8, 2}});
    EXPECT_EQ(fs::path(path).filename(), "plain.DBF");
    EXPECT_FALSE(fs::exists(dir + "/plain.DBT")) << "no memo field, no memo file";
    const std::string b = ReadBytes(path);
    EXPECT_EQ(static_cast<uint8_t>(b[0]), 0x03);
    // "customernumber" is cut to 10 characters and uppercased, leaving the 11th byte NUL.
    EXPECT_EQ(b.substr(32, 11), std::string("CUSTOMERNU\0", 11));
    EXPECT_EQ(b[32 + 11], 'C');
    // A width of 300 does not fit one byte: 300 = 256 + 44, so the low byte 44 goes in byte 16 and
    // the high byte 1 takes the decimals byte; the asked-for 7 decimals are dropped.
    EXPECT_EQ(static_cast<uint8_t>(b[32 + 16]), 44);
    EXPECT_EQ(static_cast<uint8_t>(b[32 + 17]), 1);
    // The D field is stored with width 8 and no decimals, though 10 and 2 were asked for.
    EXPECT_EQ(static_cast<uint8_t>(b[64 + 16]), 8);
    EXPECT_EQ(static_cast<uint8_t>(b[64 + 17]), 0);
    // The L field is stored with width 1, though 5 was asked for.
    EXPECT_EQ(static_cast<uint8_t>(b[96 + 16]), 1);
    // Four descriptors are kept: 32 + 4 × 32 + 1 = 161.
    EXPECT_EQ(le16(b, 8), 32 * 4 + 33) << "the unnamed field is left out";
    // 318 = deletion byte + 300 (C) + 8 (D) + 1 (L) + 8 (N); the unnamed C field adds nothing.
    EXPECT_EQ(le16(b, 10), 1 + 300 + 8 + 1 + 8);
    GSO_dBaseFld t(path, true, false);
    // Reading back joins both bytes into 300 again.
    EXPECT_EQ(t.FieldWidthAt(1), 300);
    // AMT is field 4 because the unnamed field before it was dropped.
    EXPECT_EQ(t.FieldDecimalsAt(4), 2);
}

// The cases show "lower.dbf" giving "lower.fpt" and "Mixed.Dbf" giving "Mixed.DBT".
TEST(DbfBuild, AMemoFileTakesTheLetterCaseOfTheTable) {
    const std::string dir = MakeTempFolder("case");
    NewTable(dir, "lower.dbf", 'F', {{"N", 'M', 10, 0}});
    EXPECT_TRUE(fs::exists(dir + "/lower.fpt"));
    NewTable(dir, "Mixed.Dbf", '3', {{"N", 'M', 10, 0}});
    EXPECT_TRUE(fs::exists(dir + "/Mixed.DBT"));
}

}  // namespace

}  // namespace dbf_build_test
