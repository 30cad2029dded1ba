/*
 * Tests one FoxPro table of six fields through GSO_dBaseFld: lookup by name, how text and typed
 * values are stored in each field type, how stored forms read back, blanking, deletion marks and
 * building a key record in a caller's buffer. The fixture makes a fresh table per test and leaves
 * a blank record in the buffer without appending it, and message turns any exception into its
 * text. Separate tests check that numbers are stored exactly as printf formats them, and that a
 * hand-built version 0x30 table round-trips its binary field types.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_bytes.h"
#include "xb_error.h"
#include "xb_field.h"

namespace dbf_field_test {

namespace {

// Offsets: NAME at 1–300, AMT at 301, OK at 307, DT at 308, QTY at 316 and NOTES at 324, for a
// record length of 334.
const std::vector<FieldDef> kFields = {
    {"NAME", 'C', 300, 0}, {"AMT", 'N', 6, 2}, {"OK", 'L', 1, 0},
    {"DT", 'D', 10, 0},    {"QTY", 'N', 8, 2}, {"NOTES", 'M', 10, 0},
};
// Field numbers are 1-based and follow kFields.
enum { kName = 1, kAmt, kOk, kDt, kQty, kNotes };

class DbfField : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = NewTable(MakeTempFolder("field"), "T.DBF", 'F', kFields);
        table_ = std::make_unique<GSO_dBaseFld>(path_, true, true);
        table_->BlankRecord();
    }
    // Gives the exception's text, or "(no error)" when the action does not throw, so expected
    // messages can be compared as strings.
    std::string message(const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(no error)";
    }
    std::string path_;
    std::unique_ptr<GSO_dBaseFld> table_;
};

TEST_F(DbfField, LookupByNameAndTheWideTextField) {
    GSO_dBaseFld& t = *table_;
    EXPECT_EQ(t.FieldNumberOf("amt"), kAmt);
    // Lookup ignores letter case and trailing blanks; an unknown name gives 0.
    EXPECT_EQ(t.FieldNumberOf("AMT   "), kAmt);
    EXPECT_EQ(t.FieldNumberOf("AMTX"), 0);
    EXPECT_EQ(message([&] { t.FieldDescByName("nope"); }),
              "There is no field name " + t.FileName() + "->nope");
    EXPECT_EQ(message([&] { t.GetNumber("name"); }), "Field name is the incorrect type");
    EXPECT_EQ(message([&] { t.GetDate("OK"); }), "Field OK is the incorrect type");
    // A C field of width 300 keeps its high byte in the decimals byte.
    const uint8_t* d = t.FieldDescByName("NAME");
    EXPECT_EQ(d[16], 44);
    EXPECT_EQ(d[17], 1);
    EXPECT_EQ(t.FieldWidthAt(kName), 300);
    // The high width byte is not read as decimals for a C field.
    EXPECT_EQ(t.FieldDecimalsAt(kName), 0);
    // Defined as 10 but stored as 8, as the writer does for every D field.
    EXPECT_EQ(t.FieldWidthAt(kDt), 8);
    EXPECT_EQ(t.GetRawAt(kName).size(), 300u);
    // 301 = the deletion byte + the 300-byte NAME.
    EXPECT_EQ(t.FieldOffsetAt(kAmt), 301);
    // A field number out of range gives '\0' rather than throwing.
    EXPECT_EQ(t.FieldTypeAt(99), '\0');
}

TEST_F(DbfField, TextIntoFieldsIsStoredInEachTypesForm) {
    struct Case {
        int field;
        std::string text;
        std::string stored;  // the raw field, or the message when it starts with "!"
    } cases[] = {
        {kAmt, "12.3", " 12.30"},
        {kAmt, "-0.001", "  0.00"},
        {kAmt, "1234.5", "!numeric value too big in field AMT - 1234.50"},
        {kAmt, "12a", "!Invalid Number value for field AMT"},
        {kAmt, "", "  0.00"},
        {kOk, "Y", "T"},
        {kOk, "1", "T"},
        {kOk, "n", "F"},
        {kOk, "0", "F"},
        {kOk, "", "F"},
        {kOk, "maybe", "!Invalid Logical value for field OK"},
        {kDt, "20240229", "20240229"},
        {kDt, "", "        "},
        // Impossible dates are refused, never stored as some other day.
        {kDt, "20230230", "!Invalid date in field T->DT (20230230)"},
        {kDt, "20231399", "!Invalid date in field T->DT (20231399)"},
        {kDt, "99999999", "!Invalid date in field T->DT (99999999)"},
        {kDt, "02/30/2023", "!Invalid date in field T->DT (02/30/2023)"},
        {kName, "abc", "abc" + std::string(297, ' ')},
        {kName, std::string(300, 'x') + "   ", std::string(300, 'x')},
        {kName, std::string(301, 'x'), "!Value too long for field NAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GSO_dBaseFld& t = *table_;
        t.BlankRecord();
        // An expected error must also leave the raw field exactly as it was.
        if (c.stored[0] == '!') {
            const std::string before = t.GetRawAt(c.field);
            EXPECT_EQ(message([&] { t.PutTextAt(c.field, c.text); }), c.stored.substr(1));
            EXPECT_EQ(t.GetRawAt(c.field), before) << "a failed write changes nothing";
        } else {
            // The flags are cleared first, so FieldChanged proves this one write set the flag.
            t.ClearChangeFlags();
            t.PutTextAt(c.field, c.text);
            EXPECT_EQ(t.GetRawAt(c.field), c.stored);
            EXPECT_TRUE(t.FieldChanged(c.field));
        }
    }
    EXPECT_EQ(message([&] { table_->PutNumberAt(kAmt, 1234.5); }),
              "numeric value too big in field AMT - 1234.50");
    EXPECT_EQ(message([&] { table_->PutLogicalAt(kAmt, true); }),
              "Invalid Logical value for field AMT");
    // A negative day number is refused for a date field.
    EXPECT_EQ(message([&] { table_->PutDateAt(kDt, -1); }), "Invalid Date value for field DT");
    EXPECT_EQ(message([&] { table_->PutNumberAt(kName, 1); }), "Field NAME is the incorrect type");
}

TEST_F(DbfField, StoredFormsReadBackAsValues) {
    GSO_dBaseFld& t = *table_;
    struct Case {
        int field;
        std::string raw;
        std::string text;  // GetTextAt
        // -1 is only a marker here; no case expects it as a value.
        double number;     // GetNumberAt, GetDateAt or GetLogicalAt; -1: the read fails
    } cases[] = {
        {kAmt, "      ", "0.00", 0},
        {kAmt, " -7.50", "-7.50", -7.5},
        {kAmt, "   12a", "12a", -1},
        {kQty, "    1e3", "1e3", 1000},
        {kDt, "        ", "", 0},
        {kDt, "20231301", "12/30/1899", 2415019},
        {kDt, "00000000", "", 0},
        {kDt, std::string(8, '\0'), "", 0},  // other writers' empty date
        {kDt, "2024/2/1", "", -1},
        {kOk, " ", "F", 0},
        {kOk, "?", "F", 0},
        {kOk, "y", "T", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        t.PutRawAt(c.field, c.raw);
        const char type = t.FieldTypeAt(c.field);
        if (c.number == -1) {
            // Failing reads are matched only by the start of the message, since the rest repeats
            // the raw text.
            const std::string prefix = type == 'D' ? "Invalid date in field T->DT ("
                                                   : "Invalid numeric value in field T->";
            const std::string msg = message(
                [&] { type == 'D' ? (void)t.GetDateAt(c.field) : (void)t.GetNumberAt(c.field); });
            EXPECT_EQ(msg.substr(0, prefix.size()), prefix) << msg;
            continue;
        }
        EXPECT_EQ(t.GetTextAt(c.field), c.text);
        if (type == 'D') {
            EXPECT_EQ(t.GetDateAt(c.field), c.number);
        } else if (type == 'L') {
            EXPECT_EQ(t.GetLogicalAt(c.field), c.number != 0);
        } else {
            EXPECT_EQ(t.GetNumberAt(c.field), c.number);
        }
    }
}

TEST_F(DbfField, BlankRecordHoldsZerosAndMarksEveryField) {
    GSO_dBaseFld& t = *table_;
    // The record right after the fixture's BlankRecord is the reference for what blanking must
    // restore.
    const std::string first(t.CurrentRecord(), t.RecordLength());
    t.PutTextAt(kName, "filled");
    t.PutNumberAt(kAmt, 12.5);
    t.PutLogicalAt(kOk, true);
    t.PutDateAt(kDt, 2460370);
    // Setting the deletion byte by hand shows that blanking also resets it.
    t.CurrentRecord()[0] = '*';
    t.GotoRecord(xbgo::kFirst);  // clears the flags
    t.BlankRecord();
    EXPECT_EQ(std::string(t.CurrentRecord(), t.RecordLength()), first);
    // Numeric fields blank to a right-aligned zero with their decimals, not to spaces.
    EXPECT_EQ(t.GetRawAt(kQty), "    0.00");
    EXPECT_EQ(t.GetRawAt(kAmt), "  0.00");
    EXPECT_EQ(t.GetRawAt(kNotes), std::string(10, ' '));
    // The loop starts at number 0 as well as covering every field.
    for (int n = 0; n <= t.FieldCount(); ++n) EXPECT_TRUE(t.FieldChanged(n)) << n;
    EXPECT_TRUE(t.RecordModified());
}

// Numbers are stored as printf's "%.*f" writes them, right-aligned, without a "-" before a
// zero; a value wider than its field is refused and leaves the field as it was.
TEST(DbfFieldNumbers, NumbersAreStoredAsPrintfWritesThem) {
    // F4 uses type F; N3 and N52 are narrow, so most values overflow them.
    const std::vector<FieldDef> fields = {{"W0", 'N', 20, 0}, {"W5", 'N', 20, 5},
                                          {"W9", 'N', 20, 9}, {"F4", 'F', 12, 4},
                                          {"N3", 'N', 3, 0},  {"N52", 'N', 5, 2}};
    GSO_dBaseFld t(NewTable(MakeTempFolder("numbers"), "N.DBF", 'F', fields), false, true);
    t.BlankRecord();
    // The expected text comes from the same printf call, so binary rounding is pinned exactly. For
    // example, 2.675 is held just below 2.675, so "%.2f" writes 2.67 for N52.
    const double values[] = {0,
                             -0.0,
                             1,
                             -1,
                             7.5,
                             -2.5,
                             0.125,
                             0.005,
                             0.015,
                             2.675,
                             1.0 / 3,
                             -2.0 / 3,
                             0.1 + 0.2,
                             -1e-7,
                             5e-10,
                             123456.789,
                             -99.995,
                             999.4999,
                             1e11,
                             1099511627775.0,
                             1099511627776.5,
                             -4503599627370495.5,
                             12345678.9012345,
                             1e300};
    for (int n = 1; n <= t.FieldCount(); ++n) {
        const int width = t.FieldWidthAt(n), decimals = t.FieldDecimalsAt(n);
        for (const double value : values) {
            SCOPED_TRACE(t.FieldNameAt(n) + " " + std::to_string(value));
            // 400 bytes hold 1e300 with 9 decimals: 301 digits, the point and 9 more.
            std::vector<char> buf(400);
            std::snprintf(buf.data(), buf.size(), "%.*f", decimals, value);
            std::string text = buf.data();
            // A negative value that rounds to zero loses its sign: -1e-7 with 5 decimals is
            // "-0.00000" and is expected as "0.00000".
            if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
                text.erase(0, 1);
            const std::string before = t.GetRawAt(n);
            // A text longer than the field is refused; for example, 1e11 with no decimals is 12
            // characters, which fits W0 but not N3.
            if (static_cast<int>(text.size()) > width) {
                EXPECT_THROW(t.PutNumberAt(n, value), EXbError);
                EXPECT_EQ(t.GetRawAt(n), before);
            } else {
                t.PutNumberAt(n, value);
                EXPECT_EQ(t.GetRawAt(n), std::string(width - text.size(), ' ') + text);
            }
        }
        const std::string before = t.GetRawAt(n);
        // NaN and both infinities are refused and leave the field as it was.
        for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
            EXPECT_THROW(t.PutNumberAt(n, bad), EXbError);
            EXPECT_EQ(t.GetRawAt(n), before);
        }
    }
}

// Counts rewrites, to show that marking a record twice writes once.
class CountingTable : public GSO_dBaseFld {
  public:
    using GSO_dBaseFld::GSO_dBaseFld;
    // UpdateRecord is virtual, so calls made inside MarkDeleted and UnmarkDeleted come here and
    // are counted.
    void UpdateRecord(int32_t n) override {
        ++updates;
        GSO_dBaseFld::UpdateRecord(n);
    }
    int updates = 0;
};

TEST_F(DbfField, DeletionMarksAreWrittenAtOnceAndOnlyWhenTheyChange) {
    // The blank record is appended so record 1 exists, and the first handle is closed before the
    // counting one opens.
    table_->AppendRecord();
    table_.reset();
    CountingTable t(path_, true, true);
    t.GotoRecord(1);
    t.MarkDeleted();
    // A second mark on a deleted record changes nothing, so no second write happens.
    t.MarkDeleted();
    EXPECT_EQ(t.updates, 1);
    // A separate handle sees the mark at once, so MarkDeleted wrote it without waiting for the
    // record to be left.
    GSO_dBaseFld reader(path_, true, false);
    reader.GotoRecord(1);
    EXPECT_TRUE(reader.RecordMarkedDeleted());
    t.UnmarkDeleted();
    t.UnmarkDeleted();
    EXPECT_EQ(t.updates, 2);
    reader.GotoRecord(1);
    EXPECT_FALSE(reader.RecordMarkedDeleted());
}

TEST_F(DbfField, FillFromValuesBuildsAKeyRecordInACallersBuffer) {
    // pos starts at 1, past the leading blank; each call trims blanks, returns the text up to the
    // next ';' and moves pos past it, so ";;" gives one empty item.
    size_t pos = 1;
    const std::string list = " NAME ; AMT;;OK";
    EXPECT_EQ(GSO_dBaseFld::NextListItem(list, pos), "NAME");
    EXPECT_EQ(GSO_dBaseFld::NextListItem(list, pos), "AMT");
    EXPECT_EQ(GSO_dBaseFld::NextListItem(list, pos), "");
    EXPECT_EQ(GSO_dBaseFld::NextListItem(list, pos), "OK");

    GSO_dBaseFld& t = *table_;
    t.PutTextAt(kName, "own");
    // The buffer is filled with 'z' so the checks show which bytes FillFromValues wrote.
    std::vector<char> key(t.RecordLength() + 1, 'z');
    t.FillFromValues(key.data(), "name;amt;ok",
                     {std::string("Key"), std::nullopt, std::string("T")});
    EXPECT_EQ(std::string(key.data() + 1, 3), "Key");
    EXPECT_EQ(std::string(key.data() + t.FieldOffsetAt(kAmt), 6), "  0.00");
    EXPECT_EQ(key[t.FieldOffsetAt(kOk)], 'T');
    EXPECT_EQ(t.GetTextAt(kName), "own") << "the table's own record is untouched";
}

// A version 0x30 table with the binary field types, built byte by byte.
std::string visualTable(const std::string& folder) {
    // One-letter names equal to their type letters; widths of 8, 4, 8 and 8 give a record length
    // of 1 + 28 = 29.
    const char types[] = {'T', 'I', 'Y', 'B'};
    const int widths[] = {8, 4, 8, 8};
    // 32-byte header + 4 descriptors + the 0x0D terminator + 263 zero bytes that the header length
    // also covers, 424 bytes in all.
    std::string bytes(32 + 4 * 32 + 1 + 263, '\0');
    bytes[0] = 0x30;
    xbbytes::putLE16(reinterpret_cast<uint8_t*>(&bytes[8]), static_cast<uint16_t>(bytes.size()));
    xbbytes::putLE16(reinterpret_cast<uint8_t*>(&bytes[10]), 1 + 8 + 4 + 8 + 8);
    for (int i = 0; i < 4; ++i) {
        // The zero-filled buffer leaves each name NUL-padded and the record count at offset 4 at
        // 0.
        char* d = &bytes[32 + 32 * i];
        d[0] = types[i];
        d[11] = types[i];
        d[16] = static_cast<char>(widths[i]);
    }
    bytes[32 + 4 * 32] = 0x0D;
    const std::string path = folder + "/V.DBF";
    // Only the end mark follows the header, so the table starts empty.
    WriteBytes(path, bytes + '\x1A');
    return path;
}

TEST(DbfFieldBinary, VersionThirtyBinaryFieldsRoundTrip) {
    GSO_dBaseFld t(visualTable(MakeTempFolder("visual")), false, true);
    t.BlankRecord();
    EXPECT_EQ(t.GetNumberAt(1), 0);
    // A blank T field is 8 NUL bytes and reads as 0.
    EXPECT_EQ(t.GetRawAt(1), std::string(8, '\0'));
    // 1 January 2000, 12:00: Julian day 2451545 and half a day of milliseconds.
    const double noon = (2451545.0 - 1721425) * 86400000.0 + 43200000;
    t.PutNumberAt(1, noon);
    const std::string raw = t.GetRawAt(1);
    // The stored form splits the value into a day number and milliseconds, both little-endian
    // 32-bit values: (2451545 − 1721425) × 86400000 + 43200000 becomes 2451545 and 43200000.
    EXPECT_EQ(xbbytes::getLE32(reinterpret_cast<const uint8_t*>(raw.data())), 2451545u);
    EXPECT_EQ(xbbytes::getLE32(reinterpret_cast<const uint8_t*>(raw.data() + 4)), 43200000u);
    // The integer field accepts text, and reads back both as a number and as the same text.
    t.PutTextAt(2, "-42");
    t.PutNumberAt(3, 12.3456);
    t.PutTextAt(4, "2.5");
    t.AppendRecord();
    t.GotoRecord(1);
    EXPECT_EQ(t.GetNumberAt(1), noon);
    EXPECT_EQ(t.GetNumberAt(2), -42);
    EXPECT_EQ(t.GetTextAt(2), "-42");
    // Compared approximately, unlike the other fields.
    EXPECT_DOUBLE_EQ(t.GetNumberAt(3), 12.3456);
    EXPECT_EQ(t.GetNumberAt(4), 2.5);
    t.PutRawAt(2, "    ");
    EXPECT_EQ(t.GetNumberAt(2), 0) << "four blanks read as 0";
}

}  // namespace

}  // namespace dbf_field_test
