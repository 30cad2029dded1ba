/*
 * Tests the dBase table layer on real temporary files: moving between records and what happens at
 * the ends, a record count that follows the file size, what a header write stamps and what it
 * keeps, where each lock protocol puts a record lock, and password-enciphered tables. Each table
 * comes from tableOf, which builds a FoxPro table in exclusive mode and closes it, so its header
 * and records are on disk before a test opens it again. Most tests then open the table shared, so
 * that a second table object or a raw GSO_DiskFile probe can see the same file and its locks.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_cipher.h"
#include "xb_error.h"
#include "xb_field.h"

namespace dbf_table_test {

namespace {

// Two fields make a 17-byte record (deletion byte, 6 and 10) and a 97-byte header (32 bytes, two
// 32-byte descriptors and a terminator), the sizes that the lock offsets below are built from.
const std::vector<FieldDef> kIdName = {{"ID", 'N', 6, 0}, {"NAME", 'C', 10, 0}};

// A FoxPro table of `count` records with ID 1..count.
std::string tableOf(int count, const std::string& name = "T.DBF") {
    const std::string path = NewTable(MakeTempFolder("dbf"), name, 'F', kIdName);
    // The object is destroyed on return, and that writes the header, so the record count is on
    // disk before the path is handed back.
    GSO_dBaseFld t(path, false, true);
    for (int i = 1; i <= count; ++i) {
        t.BlankRecord();
        // Field 1 holds the record's own number, so each later GetNumberAt(1) shows which record
        // is loaded.
        t.PutNumberAt(1, i);
        t.PutTextAt(2, "n" + std::to_string(i));
        t.AppendRecord();
    }
    return path;
}

// A table handler that always has an index file open, which moves the record locks.
class IndexedTable : public GSO_dBaseFld {
  public:
    using GSO_dBaseFld::GSO_dBaseFld;
    bool HasIndexFiles() override { return true; }
};

TEST(DbfTable, GotoFollowsTheRecordCodesAndTheEnds) {
    const std::string path = tableOf(10);
    GSO_dBaseFld t(path, true, false);
    // Each case first moves to `from` (0 means stay where it is), then applies `code`, then checks
    // the position and both end flags.
    struct Case {
        int32_t from, code;
        int32_t recno;
        bool eof, bof;
    } cases[] = {
        {0, xbgo::kFirst, 1, false, false},   {0, xbgo::kLast, 10, false, false},
        {4, xbgo::kNext, 5, false, false},    {4, xbgo::kPrior, 3, false, false},
        {10, xbgo::kNext, 10, true, false},   {1, xbgo::kPrior, 1, false, true},
        {7, xbgo::kCurrent, 7, false, false}, {3, 11, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.code));
        if (c.from) t.GotoRecord(c.from);
        // In the case {3, 11}, 11 is one past the last of 10 records: EOF is set and the record
        // number stays 3. Record 12 is further out and throws.
        t.GotoRecord(c.code);
        EXPECT_EQ(t.RecordNumber(), c.recno);
        EXPECT_EQ(t.IsEOF(), c.eof);
        EXPECT_EQ(t.IsBOF(), c.bof);
        if (!c.eof) {
            EXPECT_EQ(t.GetNumberAt(1), c.recno);
        }
    }
    try {
        t.GotoRecord(12);
        FAIL() << "record 12 read";
    } catch (const EXbError& e) {
        // The message names the table by its full file name.
        EXPECT_EQ(std::string(e.what()), "Record number 12 is not in table " + t.FileName());
    }
    EXPECT_THROW(t.GotoRecord(-9), EXbError);
}

TEST(DbfTable, RecordCountFollowsTheFileSize) {
    // An empty table: both ends at once.
    {
        // With no records, going to the first record sets EOF and BOF together.
        GSO_dBaseFld t(tableOf(0), true, false);
        t.GotoRecord(xbgo::kFirst);
        EXPECT_TRUE(t.IsEOF());
        EXPECT_TRUE(t.IsBOF());
    }
    // A partial record at the end does not count.
    const std::string path = tableOf(3);
    std::string bytes = ReadBytes(path);
    bytes.pop_back();  // the end mark
    // The end mark is dropped and 5 bytes are added, giving 97 + 3×17 + 5 bytes. Only whole
    // records count, so the count stays 3.
    WriteBytes(path, bytes + std::string(5, 'x'));
    GSO_dBaseFld t(path, true, true);
    EXPECT_EQ(t.RecordCount(), 3);

    // Another workstation appends: a goto one past the known end finds the new record.
    GSO_dBaseFld other(path, true, true);
    other.BlankRecord();
    other.PutNumberAt(1, 99);
    other.AppendRecord();
    EXPECT_EQ(other.RecordNumber(), 4);
    t.GotoRecord(4);
    EXPECT_FALSE(t.IsEOF());
    EXPECT_EQ(t.GetNumberAt(1), 99);

    // An update beyond the known count appends instead.
    t.BlankRecord();
    t.PutNumberAt(1, 5);
    // Record 40 is past the 4 known records, so the update appends record 5 instead, and the count
    // follows.
    t.UpdateRecord(40);
    EXPECT_EQ(t.RecordNumber(), 5);
    EXPECT_EQ(t.RecordCount(), 5);
}

TEST(DbfTable, HeaderWriteStampsCountDateAndKeepsReservedBytes) {
    const std::string path = tableOf(0);
    const std::string reserved12(3, '\x11'), reserved24(4, '\x22'), reserved29(3, '\x33');
    PatchBytes(path, 12, reserved12);
    PatchBytes(path, 24, reserved24);
    PatchBytes(path, 29, reserved29);
    PatchBytes(path, 28, std::string(1, '\xFF'));  // only the three low bits survive
    {
        GSO_dBaseFld t(path, false, true);
        // The user number is written at header offset 20, which is checked below.
        t.SetUserNumber(7);
        t.BlankRecord();
        t.AppendRecord();
        t.AppendRecord();
    }
    const std::string h = ReadBytes(path);
    int ms;
    const struct tm now = xbLocalNow(ms);
    EXPECT_EQ(static_cast<uint8_t>(h[1]), (now.tm_year + 1900) % 100);
    EXPECT_EQ(static_cast<uint8_t>(h[2]), now.tm_mon + 1);
    // Two appends give a count of 2 at offset 4, and the patched reserved bytes must come through
    // the write unchanged.
    EXPECT_EQ(LE32At(h, 4), 2u);
    EXPECT_EQ(h.substr(12, 3), reserved12);
    EXPECT_EQ(h.substr(24, 4), reserved24);
    EXPECT_EQ(h.substr(29, 3), reserved29);
    EXPECT_EQ(static_cast<uint8_t>(h[28]), 0x07);
    EXPECT_EQ(LE32At(h, 20), 7u);
    EXPECT_EQ(h.back(), '\x1A');
    const uint32_t stamp = LE32At(h, 16);
    // Dividing the stamp at offset 16 by 1024, 64 and 64 leaves the hour of the write.
    EXPECT_EQ(stamp / 1024 / 64 / 64, static_cast<uint32_t>(now.tm_hour));
}

TEST(DbfTable, HeaderWaitsForTheLastLevelOfATableLock) {
    const std::string path = tableOf(1);
    GSO_dBaseFld t(path, true, true);
    ASSERT_TRUE(t.LockTable());
    // The table lock nests, so two LockTable calls need two releases.
    ASSERT_TRUE(t.LockTable());
    t.BlankRecord();
    t.AppendRecord();
    t.ReleaseTableLock();
    // After the first release the header still shows 1 record; only the last release writes the
    // count of 2.
    EXPECT_EQ(LE32At(ReadBytes(path), 4), 1u) << "header written under the table lock";
    t.ReleaseTableLock();
    EXPECT_EQ(LE32At(ReadBytes(path), 4), 2u);
    EXPECT_EQ(t.LockCount(), 0);
}

// The byte each protocol locks for a record, probed from a second file object.
TEST(DbfTable, RecordLocksSitWhereTheProtocolSays) {
    const std::string path = tableOf(3);
    struct Case {
        TxbLokProtocol protocol;
        bool indexed;
        int32_t record;
        uint64_t offset;
    } cases[] = {
        {TxbLokProtocol::FoxLock, false, 3, 0x40000000ULL + 97 + 2 * 17},
        {TxbLokProtocol::Default, true, 3, 0x7FFFFFFEULL - 3},
        {TxbLokProtocol::DB4Lock, false, 1, 0xEFFFFFFFULL - 2},
        {TxbLokProtocol::ClipLock, false, 1, 1000000001ULL},
    };
    // For FoxLock, record 3 locks 0x40000000 + 97 + (3 − 1) × 17, which is a fixed base plus the
    // offset where the record starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.protocol));
        // IndexedTable reports an index file, and under the Default protocol that moves record 3's
        // lock to 0x7FFFFFFE − 3.
        std::unique_ptr<GSO_dBaseFld> t = c.indexed
                                              ? std::make_unique<IndexedTable>(path, true, true)
                                              : std::make_unique<GSO_dBaseFld>(path, true, true);
        ASSERT_EQ(t->HeaderLength(), 97u);
        ASSERT_EQ(t->RecordLength(), 17u);
        t->SetLockProtocol(c.protocol);
        t->GotoRecord(c.record);
        ASSERT_TRUE(t->LockRecord());
        EXPECT_FALSE(t->LockHeader()) << "one range per table object";
        GSO_DiskFile probe(path, true, true);
        probe.OpenExisting();
        EXPECT_FALSE(probe.LockRange(c.offset, 1));
        // The probe is refused the expected byte but gets the byte after it, so the lock does not
        // reach forward.
        EXPECT_TRUE(probe.LockRange(c.offset + 1, 1));
        probe.ReleaseLock();
        // ReleaseTableLock also drops the record lock, after which the probe can take the byte.
        t->ReleaseTableLock();
        EXPECT_TRUE(probe.LockRange(c.offset, 1));
        probe.ReleaseLock();
    }
    GSO_dBaseFld t(path, true, true);
    // A protocol value outside the enumerators makes LockRecord return false.
    t.SetLockProtocol(static_cast<TxbLokProtocol>(9));
    t.GotoRecord(1);
    EXPECT_FALSE(t.LockRecord());
}

TEST(DbfTable, AnAppendWaitsForTheHeaderLockAndFailsWhenItNeverComes) {
    const std::string path = tableOf(1);
    GSO_dBaseFld holder(path, true, true);
    // The holder keeps the header lock through the whole append, so t's wait ends in the error and
    // leaves t with a lock count of 0.
    ASSERT_TRUE(holder.LockHeader());
    GSO_dBaseFld t(path, true, true);
    t.BlankRecord();
    try {
        t.AppendRecord();
        FAIL() << "appended without the header lock";
    } catch (const EXbError& e) {
        EXPECT_EQ(std::string(e.what()), t.FileName() + " is in use by another program");
    }
    EXPECT_EQ(t.LockCount(), 0);
    holder.ReleaseTableLock();
    // Once the header lock is released, the same pending record appends as record 2.
    t.AppendRecord();
    EXPECT_EQ(t.RecordNumber(), 2);
}

TEST(DbfTable, ARecordNumberFieldTakesTheNumberTheAppendProduced) {
    const std::string path = tableOf(0);
    GSO_dBaseFld a(path, true, true), b(path, true, true);
    a.SetRecordNumberField(1);
    b.SetRecordNumberField(1);
    for (int i = 0; i < 4; ++i) {
        GSO_dBaseFld& t = i % 2 ? b : a;  // each object's own count is stale before its append
        t.BlankRecord();
        t.AppendRecord();
        // The field gets the number the append itself produced, not one taken from the object's
        // stale count: a appends records 1 and 3, and b appends 2 and 4.
        EXPECT_EQ(t.GetNumberAt(1), t.RecordNumber());
    }
    GSO_dBaseFld reader(path, true, false);
    for (int r = 1; r <= 4; ++r) {
        reader.GotoRecord(r);
        EXPECT_EQ(reader.GetNumberAt(1), r);
    }
}

TEST(DbfTable, EncipheredTablesNeedTheirPassword) {
    const std::string path = tableOf(2);
    // Encipher the descriptor area and the records as the cipher role says; header plain.
    std::string bytes = ReadBytes(path);
    // Byte 15 set to 1 marks the table as enciphered. Bytes 32 to 95 are the two field
    // descriptors.
    bytes[15] = 1;
    xbCipher("secret", bytes.data() + 32, 64);
    // With 132 bytes, the records at 97 and 114 are enciphered, and the loop stops before the end
    // mark at 131.
    for (size_t off = 97; off + 17 < bytes.size(); off += 17)
        xbCipher("secret", bytes.data() + off, 17);
    WriteBytes(path, bytes);

    // Opening with no password fails with EXbEncryption, and so does opening with a wrong one.
    EXPECT_THROW(GSO_dBaseFld(path, true, false), EXbEncryption);
    try {
        GSO_dBaseFld t(path, true, false, "wrong");
        FAIL() << "opened with a wrong password";
    } catch (const EXbEncryption& e) {
        EXPECT_NE(std::string(e.what()).find("Invalid Password"), std::string::npos);
    }
    {
        GSO_dBaseFld t(path, true, true, "secret");
        t.GotoRecord(2);
        EXPECT_EQ(t.GetTextAt(2), "n2");
        t.PutTextAt(2, "changed");
        t.UpdateRecord(2);
    }
    // The new text must not show in the raw bytes, which proves the update was written enciphered.
    EXPECT_EQ(ReadBytes(path).find("changed"), std::string::npos) << "written plain";
    GSO_dBaseFld t(path, true, false, "secret");
    t.GotoRecord(2);
    EXPECT_EQ(t.GetTextAt(2), "changed");
    // A table that is not enciphered also refuses to open when a password is given.
    EXPECT_THROW(GSO_dBaseFld(tableOf(1, "P.DBF"), true, false, "secret"), EXbEncryption);
}

}  // namespace

}  // namespace dbf_table_test
