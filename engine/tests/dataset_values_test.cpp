/*
 * Checks the dataset's field layer against real table files: which field class each column type
 * gets, how values written through fields land as stored bytes, and how stored bytes read back,
 * including null rules and range errors. The raw and putRaw helpers reach the record bytes through
 * a table handler directly, so each check compares the dataset's view with what the file holds
 * rather than with the dataset's own buffer. Further tests cover character-set translation between
 * program text and the table's code page, byte-exact blob contents through fields and streams, and
 * memo text that must reach the memo file only when its record posts, even under injected write
 * faults.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/dataset/field_classes.h"
#include "platform/dataset/tests/error_text.h"
#include "support/dataset_table.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_dataset.h"
#include "xb_dbfobject.h"
#include "xb_dbsy.h"
#include "xb_fault.h"

namespace dataset_values_test {

// Field definitions and values of the dataset class: how each column type maps to a field
// class, how values convert between the record bytes and the field accessors in both
// directions, the character-set translation, and memo and picture contents through the blob
// stream.

namespace {

// The stored bytes of a column of record n, read past the dataset.
std::string raw(const std::string& path, int n, const char* field) {
    GSO_dBHandler t(path, true, false);
    // Deleted records stay reachable, so the helper reads record n whatever its deletion mark.
    t.SetDeletedVisible(true);
    t.GotoRecord(n);
    return t.GetRaw(field);
}

void putRaw(const std::string& path, int n, const char* field, const std::string& text) {
    GSO_dBHandler t(path, true, true);
    t.SetDeletedVisible(true);
    t.GotoRecord(n);
    t.PutRaw(field, text);
    // UpdateRecord(n) follows PutRaw so the changed bytes are written back to record n before the
    // handler goes out of scope.
    t.UpdateRecord(n);
}

// Every byte value, zero bytes included, a few times over.
std::string binaryBytes() {
    // Three rounds of 256 byte values plus four trailing zero bytes make 772 bytes; the trailing
    // zeros check that a blob ending in zeros keeps its full length.
    std::string bytes;
    for (int round = 0; round < 3; ++round) {
        for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    }
    return bytes + std::string(4, '\0');
}

TDateTime date(int y, int m, int d) {
    TDateTime v;
    // A failed encode is reported as a test failure, but the value is still returned so the caller
    // carries on.
    EXPECT_TRUE(dates::TryEncodeDate(y, m, d, v));
    return v;
}

TEST(DataSetValues, ColumnTypesMapToFieldClasses) {
    const std::string dir = MakeTempFolder("ds-types");
    MakeDataSetTable(dir, "T.DBF", 1);
    struct Case {
        TxbIntFields largeAs;
        TFieldType big;
    } cases[] = {{TxbIntFields::asInteger, ftInteger},
                 {TxbIntFields::asLargeInt, ftLargeint},
                 {TxbIntFields::asFloat, ftFloat}};
    // Each pass reopens the table with a different large-integer mapping; only BIG's class is
    // expected to change, and the other eleven columns map the same way every time.
    for (const auto& c : cases) {
        TXbDataSet ds;
        ds.SetDatabaseName(dir);
        ds.SetTableName("T.DBF");
        ds.SetLargeIntegerAs(c.largeAs);
        ds.Open();
        const std::pair<const char*, TFieldType> expected[] = {
            {"ORDER", ftInteger}, {"HOLD", ftString}, {"NAME", ftString},  {"SMALL", ftSmallint},
            {"MID", ftInteger},   {"BIG", c.big},     {"AMOUNT", ftFloat}, {"SALE", ftDate},
            {"PAID", ftBoolean},  {"FACTS", ftMemo},  {"FORM", ftBlob},    {"COUNTER", ftInteger},
        };
        ASSERT_EQ(ds.FieldCount(), 12);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(ds.Fields(i).FieldName(), expected[i].first);
            EXPECT_EQ(ds.Fields(i).DataType(), expected[i].second) << expected[i].first;
            EXPECT_FALSE(ds.Fields(i).Required());
        }
        // Size is the column's declared width in characters: 20 for NAME, 2 for HOLD.
        EXPECT_EQ(ds.FieldByName("NAME").Size(), 20);
        EXPECT_EQ(ds.FieldByName("HOLD").Size(), 2);
    }
}

// A version 0x30 table with the binary column types: ID I, STAMP T, MONEY Y, RATE B, one
// record of zeros.
std::string makeVisualTable(const std::string& folder) {
    const std::string path = folder + "/VFP.DBF";
    const struct {
        const char* name;
        char type;
    } fields[] = {{"ID", 'I'}, {"STAMP", 'T'}, {"MONEY", 'Y'}, {"RATE", 'B'}};
    const int widths[] = {4, 8, 8, 8};
    // The header is 32 bytes of table header, a 32-byte descriptor for each of the four fields,
    // the 0x0D terminator and 263 further bytes, 424 in all; it is stored little-endian at bytes 8
    // and 9.
    const uint16_t headerLength = 32 + 32 * 4 + 1 + 263;
    // A record is one deletion-flag byte plus the field widths: 1 + 4 + 8 + 8 + 8 = 29. That fits
    // the single byte written at offset 10, so byte 11 stays zero.
    const uint16_t recordLength = 1 + 4 + 8 + 8 + 8;
    std::string bytes(headerLength, '\0');
    bytes[0] = 0x30;
    bytes[1] = 124;
    bytes[2] = 1;
    bytes[3] = 1;
    bytes[4] = 1;  // one record
    bytes[8] = static_cast<char>(headerLength & 0xFF);
    bytes[9] = static_cast<char>(headerLength >> 8);
    bytes[10] = static_cast<char>(recordLength);
    // Field offsets in the descriptors count from 1 because byte 0 of a record is the deletion
    // flag: ID at 1, STAMP at 5, MONEY at 13, RATE at 21.
    int offset = 1;
    for (int i = 0; i < 4; ++i) {
        char* d = bytes.data() + 32 + 32 * i;
        std::memcpy(d, fields[i].name, std::strlen(fields[i].name));
        d[11] = fields[i].type;
        d[12] = static_cast<char>(offset);
        d[16] = static_cast<char>(widths[i]);
        offset += widths[i];
    }
    bytes[32 + 32 * 4] = 0x0D;
    // The single record is a blank deletion flag followed by 28 zero bytes, and 0x1A closes the
    // file.
    bytes += ' ' + std::string(recordLength - 1, '\0');
    bytes += '\x1A';
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(DataSetValues, BinaryColumnsOfVersion30Tables) {
    const std::string dir = MakeTempFolder("ds-vfp");
    const std::string path = makeVisualTable(dir);
    auto ds = OpenDataSet(dir, "VFP.DBF");
    EXPECT_EQ(ds->FieldByName("ID").DataType(), ftInteger);
    EXPECT_EQ(ds->FieldByName("STAMP").DataType(), ftDateTime);
    EXPECT_EQ(ds->FieldByName("MONEY").DataType(), ftCurrency);
    EXPECT_EQ(ds->FieldByName("RATE").DataType(), ftFloat);  // a double here, not a memo
    EXPECT_TRUE(ds->FieldByName("STAMP").IsNull());          // a time stamp of 0 is null
    EXPECT_EQ(ds->FieldByName("MONEY").AsCurrency(), Currency());

    // Three quarters of a day is 18:00, which the string check and the millisecond check below
    // both rely on.
    const TDateTime when = date(2024, 3, 5) + 0.75;
    ds->Edit();
    ds->FieldByName("ID").SetAsInteger(-123456);
    ds->FieldByName("STAMP").SetAsDateTime(when);
    ds->FieldByName("MONEY").SetAsCurrency(Currency::fromUnits(123456789));
    ds->FieldByName("RATE").SetAsFloat(0.1);
    ds->Post();
    ds->Close();
    ds->Open();
    EXPECT_EQ(ds->FieldByName("ID").AsInteger(), -123456);
    EXPECT_NEAR(ds->FieldByName("STAMP").AsDateTime(), when, 1e-8);
    EXPECT_EQ(ds->FieldByName("STAMP").AsString(), "03/05/2024 18:00:00");
    EXPECT_EQ(ds->FieldByName("MONEY").AsCurrency(), Currency::fromUnits(123456789));
    EXPECT_EQ(ds->FieldByName("RATE").AsFloat(), 0.1);
    // On disk: the time stamp as Julian day and milliseconds, money as value x 10,000.
    std::ifstream in(path, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The pointer skips the 424-byte header and the deletion flag. ID then fills bytes 0 to 3, so
    // STAMP's day and milliseconds sit at offsets 4 and 8, and MONEY sits at 12.
    const char* record = file.data() + 32 + 32 * 4 + 1 + 263 + 1;
    int32_t day, ms;
    int64_t money;
    std::memcpy(&day, record + 4, 4);
    std::memcpy(&ms, record + 8, 4);
    std::memcpy(&money, record + 12, 8);
    EXPECT_EQ(day, 2460375);
    // 18 h × 3,600 s × 1,000 gives 64,800,000 ms past midnight.
    EXPECT_EQ(ms, 18 * 3600 * 1000);
    // The stored 64-bit integer equals the units passed to fromUnits, so the file holds the scaled
    // value with no further conversion.
    EXPECT_EQ(money, 123456789);
    ds->Edit();
    // A cleared stamp must survive a post and read as null again, just as the zero stamp of the
    // fresh record did.
    ds->FieldByName("STAMP").Clear();
    ds->Post();
    EXPECT_TRUE(ds->FieldByName("STAMP").IsNull());
}

TEST(DataSetValues, WritesReachTheFileInItsFormAndReadBack) {
    const std::string dir = MakeTempFolder("ds-values");
    const std::string path = MakeDataSetTable(dir, "V.DBF", 1);
    auto ds = OpenDataSet(dir, "V.DBF");
    // A fresh row: blank text is null, blank numbers read 0 and are not null, a blank date
    // is null.
    EXPECT_TRUE(ds->FieldByName("HOLD").IsNull());
    EXPECT_FALSE(ds->FieldByName("AMOUNT").IsNull());
    EXPECT_EQ(ds->FieldByName("AMOUNT").AsFloat(), 0);
    EXPECT_TRUE(ds->FieldByName("SALE").IsNull());
    EXPECT_EQ(ds->FieldByName("SALE").AsDateTime(), 0);
    EXPECT_FALSE(ds->FieldByName("PAID").IsNull());
    EXPECT_TRUE(ds->FieldByName("FACTS").IsNull());

    // The cases run in order on one record, so a later case for a field overwrites an earlier one.
    // AMOUNT 12.5 pads to "   12.50" in its 8-wide, two-decimal column, then -765.4321 rounds to "
    // -765.43". A cleared MID stores eight blanks yet reads "0".
    struct Case {
        const char* field;
        std::function<void(TField&)> write;
        const char* stored;
        const char* text;  // AsString afterwards
    } cases[] = {
        {"NAME", [](TField& f) { f.SetAsString("ABC"); }, "ABC                 ", "ABC"},
        {"HOLD", [](TField& f) { f.SetAsString("SL"); }, "SL", "SL"},
        {"AMOUNT", [](TField& f) { f.SetAsFloat(12.5); }, "   12.50", "12.5"},
        {"AMOUNT", [](TField& f) { f.SetAsCurrency(Currency::fromUnits(-7654321)); }, " -765.43",
         "-765.43"},
        {"SMALL", [](TField& f) { f.SetAsInteger(-999); }, "-999", "-999"},
        {"MID", [](TField& f) { f.SetAsString("12345678"); }, "12345678", "12345678"},
        {"SALE", [](TField& f) { f.SetAsDateTime(date(2024, 3, 5)); }, "20240305", "03/05/2024"},
        {"SALE", [](TField& f) { f.SetAsString("12/31/1999"); }, "19991231", "12/31/1999"},
        {"SALE", [](TField& f) { f.Clear(); }, "        ", ""},
        {"PAID", [](TField& f) { f.SetAsBoolean(true); }, "T", "True"},
        {"PAID", [](TField& f) { f.Clear(); }, "F", "False"},
        {"MID", [](TField& f) { f.Clear(); }, "        ", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.stored);
        ds->Edit();
        c.write(ds->FieldByName(c.field));
        ds->Post();
        // Each case posts, reads the stored bytes straight from the file, then refreshes so
        // AsString reflects the file rather than the edit buffer.
        EXPECT_EQ(raw(path, 1, c.field), c.stored);
        ds->Refresh();
        EXPECT_EQ(ds->FieldByName(c.field).AsString(), c.text);
    }

    // Values the column cannot hold fail with the field layer's messages and write nothing.
    struct Bad {
        // 123456.789 rounds to 123456.79, nine characters for an eight-wide column. SMALL's 12345
        // is inside the 16-bit range but has five characters for four places, while 40000 fails
        // the range check first and gets that message instead.
        const char* field;
        std::function<void(TField&)> write;
        const char* message;
    } bad[] = {
        {"NAME", [](TField& f) { f.SetAsString(std::string(21, 'x')); },
         "Value too long for field NAME"},
        {"AMOUNT", [](TField& f) { f.SetAsFloat(123456.789); },
         "numeric value too big in field AMOUNT - 123456.79"},
        {"SMALL", [](TField& f) { f.SetAsInteger(12345); },
         "numeric value too big in field SMALL - 12345"},
        {"SMALL", [](TField& f) { f.SetAsInteger(40000); },
         "40000 is not a valid value for field 'SMALL'. The allowed range is -32768 to 32767"},
        {"SALE", [](TField& f) { f.SetAsString("02/30/2024"); },
         "'02/30/2024' is not a valid date"},
    };
    // Each rejected write is followed by Cancel, and the raw reads afterwards confirm that the
    // last good values from the cases above are still on disk.
    for (const auto& b : bad) {
        ds->Edit();
        EXPECT_EQ(ErrorText([&] { b.write(ds->FieldByName(b.field)); }), b.message);
        ds->Cancel();
    }
    EXPECT_EQ(raw(path, 1, "NAME"), "ABC                 ");
    EXPECT_EQ(raw(path, 1, "SMALL"), "-999");
}

TEST(DataSetValues, StoredFormsReadAsTheirNullRulesSay) {
    const std::string dir = MakeTempFolder("ds-stored");
    const std::string path = MakeDataSetTable(dir, "S.DBF", 1);
    struct Case {
        const char* field;
        const char* stored;
        bool isNull;
        const char* text;
    } cases[] = {
        {"NAME", "                    ", true, ""},
        {"NAME", "ABC                 ", false, "ABC"},
        {"SALE", "00000000", true, ""},
        {"SALE", "20241340", true, ""},  // no such date: null, no error
        {"SALE", "2024", true, ""},
        {"SALE", "20000229", false, "02/29/2000"},
        {"MID", "     2.5", false, "2"},  // whole-number fields round halves to even
        {"MID", "     3.5", false, "4"},
        {"PAID", "y", false, "True"},
        {"PAID", " ", false, "False"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.stored + "'");
        // The bytes are written before a fresh dataset opens, so each case sees only what the file
        // now holds.
        putRaw(path, 1, c.field, c.stored);
        auto ds = OpenDataSet(dir, "S.DBF");
        EXPECT_EQ(ds->FieldByName(c.field).IsNull(), c.isNull);
        EXPECT_EQ(ds->FieldByName(c.field).AsString(), c.text);
    }
    // A 10-digit number beyond the 32-bit field class is refused, not wrapped; the wider
    // classes hold it.
    putRaw(path, 1, "BIG", "3000000000");
    auto ds = OpenDataSet(dir, "S.DBF");
    EXPECT_EQ(ErrorText([&] { ds->FieldByName("BIG").AsInteger(); }),
              "3000000000 is not a valid value for field 'BIG'. The allowed range is -2147483648 "
              "to 2147483647");
    ds->Close();
    // The mapping is changed between Close and Open, as the types test sets it before Open, so the
    // reopened BIG field gets the 64-bit class.
    ds->SetLargeIntegerAs(TxbIntFields::asLargeInt);
    ds->Open();
    EXPECT_EQ(ds->FieldByName("BIG").AsLargeInt(), 3000000000LL);
}

TEST(DataSetValues, TextIsTranslatedBetweenTheTablesAndTheProgramsCharacterSets) {
    const std::string dir = MakeTempFolder("ds-oem");
    const std::string path = MakeDataSetTable(dir, "O.DBF", 1);
    auto ds = OpenDataSet(dir, "O.DBF");
    const std::string ansi =
        "Caf\xE9 \xC7"
        "a";  // e-acute and C-cedilla in code page 1252
    ds->Edit();
    ds->FieldByName("NAME").SetAsString(ansi);
    ds->FieldByName("FACTS").SetAsString(ansi + "\r\nline 2");
    ds->Post();
    EXPECT_EQ(raw(path, 1, "NAME").substr(0, 6), "Caf\x82 \x80");  // code page 437 on disk
    EXPECT_EQ(ds->FieldByName("NAME").AsString(), ansi);
    EXPECT_EQ(ds->FieldByName("FACTS").AsString(), ansi + "\r\nline 2");

    // With translation off, AsString returns the stored code-page-437 bytes untouched.
    ds->SetTranslateASCII(false);
    EXPECT_EQ(ds->FieldByName("NAME").AsString(),
              "Caf\x82 \x80"
              "a");
    char out[16];
    // The result is 4 both with and without translation; only the last byte differs once
    // translation is turned back on.
    EXPECT_EQ(ds->Translate("abc\xE9", out, true), 4);
    EXPECT_STREQ(out, "abc\xE9");
    ds->SetTranslateASCII(true);
    EXPECT_EQ(ds->Translate("abc\xE9", out, true), 4);
    EXPECT_STREQ(out, "abc\x82");

    // A memo holding binary data is translated up to its first zero byte only.
    const std::string mixed("\xE9\0\xE9", 3);
    ds->Edit();
    ds->FieldByName("FACTS").SetAsString(mixed);
    ds->Post();
    GSO_dBHandler t(path, true, false);
    t.GotoRecord(1);
    // The byte before the zero is translated and the zero is kept, while the byte after it is
    // stored as given; reading back through the dataset restores the original three bytes.
    EXPECT_EQ(t.MemoTextAt(t.FieldNumberOf("FACTS")), std::string("\x82\0\xE9", 3));
    EXPECT_EQ(ds->FieldByName("FACTS").AsString(), mixed);
}

TEST(DataSetValues, PicturesRoundTripByteForByte) {
    const std::string dir = MakeTempFolder("ds-blob");
    const std::string path = MakeDataSetTable(dir, "P.DBF", 2);
    const std::string bytes = binaryBytes();
    {
        auto ds = OpenDataSet(dir, "P.DBF");
        // FORM maps to ftBlob, as the types test shows, and the cast relies on that field being a
        // TBlobField.
        auto& form = static_cast<TBlobField&>(ds->FieldByName("FORM"));
        EXPECT_TRUE(form.IsNull());
        ds->Edit();
        TMemoryStream source(bytes);
        form.LoadFromStream(source);
        // Modified is already true after the load, before any post.
        EXPECT_TRUE(form.Modified());
        ds->Post();
        ds->Append();
        ds->FieldByName("ORDER").SetAsInteger(3);
        // form still refers to the same field object, so this sets the appended row, which becomes
        // record 3 after the table's two records.
        form.SetAsString(bytes.substr(0, 300));
        ds->Post();
    }
    auto ds = OpenDataSet(dir, "P.DBF");
    auto& form = static_cast<TBlobField&>(ds->FieldByName("FORM"));
    EXPECT_EQ(form.AsString(), bytes);
    TMemoryStream target;
    form.SaveToStream(target);
    EXPECT_EQ(target.Bytes(), bytes);
    GSO_dBHandler t(path, true, false);
    t.GotoRecord(1);
    EXPECT_EQ(t.MemoTextAt(t.FieldNumberOf("FORM")), bytes);  // no translation on disk either
    // Last is the appended row holding 300 bytes; Prior lands on record 2, whose FORM was never
    // set, so it reads null with size 0.
    ds->Last();
    EXPECT_EQ(form.AsString(), bytes.substr(0, 300));
    ds->Prior();
    EXPECT_TRUE(form.IsNull());
    EXPECT_EQ(form.BlobSize(), 0);
}

TEST(DataSetValues, BlobStreamsFollowTheirRules) {
    const std::string dir = MakeTempFolder("ds-stream");
    MakeDataSetTable(dir, "B.DBF", 1);
    auto ds = OpenDataSet(dir, "B.DBF");
    TField& facts = ds->FieldByName("FACTS");

    auto empty = ds->CreateBlobStream(facts, bmRead);
    char buf[16];
    EXPECT_EQ(empty->Size(), 0);
    EXPECT_EQ(empty->Read(buf, 16), 0);
    // A read stream on an empty memo reads nothing, but a write stream requires edit or insert
    // state.
    EXPECT_EQ(ErrorText([&] { ds->CreateBlobStream(facts, bmWrite); }),
              "Dataset not in edit or insert mode");

    ds->Edit();
    auto writer = ds->CreateBlobStream(facts, bmWrite);
    writer->Write("abcdef", 6);
    writer->Seek(3, soBeginning);
    writer->Write("Z", 1);        // a write inside the contents drops what followed
    EXPECT_TRUE(facts.IsNull());  // nothing reaches the record before Commit
    // Commit moves the stream's contents into the field: writing "abcdef", seeking to 3 and
    // writing "Z" leaves "abcZ".
    writer->Commit();
    EXPECT_EQ(facts.AsString(), "abcZ");
    EXPECT_TRUE(static_cast<TBlobField&>(facts).Modified());
    ds->Post();

    auto reader = ds->CreateBlobStream(facts, bmRead);
    // A read stream created after the post returns the four committed bytes, then 0 once at the
    // end.
    EXPECT_EQ(reader->Read(buf, 16), 4);  // only what remains
    EXPECT_EQ(reader->Read(buf, 16), 0);

    // A read-only field refuses a read-write stream even in edit state, and the message names the
    // field.
    facts.SetReadOnly(true);
    ds->Edit();
    EXPECT_EQ(ErrorText([&] { ds->CreateBlobStream(facts, bmReadWrite); }),
              "Field 'FACTS' cannot be modified");
    ds->Cancel();
}

// A memo given through the dataset reaches the memo file with its record's post, and only then:
// a cancel leaves the file alone, and a post that fails part-way leaves it as it was with the
// text still in the record for the next post.
TEST(DataSetValues, MemoTextGoesToTheFileWithItsPostOnly) {
    const std::string dir = MakeTempFolder("ds-memo-post");
    const std::string table = MakeDataSetTable(dir, "P.DBF", 2);
    auto ds = OpenDataSet(dir, "P.DBF");
    TField& facts = ds->FieldByName("FACTS");
    ds->Edit();
    facts.SetAsString("first text");
    ds->Post();
    const std::string memo = dir + "/P.FPT";
    // These snapshots of both files after the first post are the baseline that every failed or
    // cancelled attempt below must leave untouched.
    const std::string tableBefore = ReadBytes(table), memoBefore = ReadBytes(memo);

    ds->Edit();
    // The cancelled text is longer than the first, so any write to the memo file at this point
    // would show up in the byte comparison.
    facts.SetAsString("given, then cancelled: longer than the first text's block");
    ds->Cancel();
    EXPECT_EQ(facts.AsString(), "first text");
    EXPECT_EQ(ReadBytes(memo), memoBefore);

    // One text fits the existing memo block and the other grows past it; both go through the same
    // failure check.
    for (const char* text : {"in place", "grown past the first text's one block of the file"}) {
        SCOPED_TRACE(text);
        ds->Edit();
        facts.SetAsString(text);
        xbfault::SetPlan({xbfault::kWrite, 1, xbfault::Action::Fail});
        // Under the fault plan, Post must throw and leave the dataset in edit state, the new text
        // in the field, and both files byte-for-byte as before.
        EXPECT_ANY_THROW(ds->Post());
        xbfault::ClearPlan();
        EXPECT_EQ(ds->State(), dsEdit);
        EXPECT_EQ(facts.AsString(), text);
        EXPECT_EQ(ReadBytes(table), tableBefore);
        EXPECT_EQ(ReadBytes(memo), memoBefore);
        ds->Cancel();
    }
    ds->Edit();
    facts.SetAsString("posted at last");
    // This plan's number differs from the loop's, so the failure lands at another point of the
    // post; after ClearPlan the text is still in the record, and a plain Post completes it.
    xbfault::SetPlan({xbfault::kWrite, 2, xbfault::Action::Fail});
    EXPECT_ANY_THROW(ds->Post());
    xbfault::ClearPlan();
    ds->Post();
    GSO_dBHandler t(table, true, false);
    t.GotoRecord(1);
    EXPECT_EQ(t.MemoTextAt(t.FieldNumberOf("FACTS")), "posted at last");
}

}  // namespace

}  // namespace dataset_values_test
