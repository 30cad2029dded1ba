/*
 * Tests memo storage for the FoxPro, dBase III and dBase IV kinds through GSO_dBaseFld and the
 * memo file it owns. MemoTable makes a one-record table, and its write puts a text into record 1,
 * writes the record and gives the block number the field then holds. The tests trace block numbers
 * and the next-free value in the memo header as memos grow, shrink, hold binary bytes, meet
 * damaged free pointers and reuse freed runs, and then check locking, renaming and enciphered
 * tables. Readers are opened as separate handles so each check sees what is on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_cipher.h"
#include "xb_error.h"
#include "xb_field.h"
#include "xb_memo.h"

namespace dbf_memo_test {

namespace {

const std::vector<FieldDef> kFields = {{"ID", 'N', 4, 0}, {"NOTES", 'M', 10, 0}};

// The blank record is appended at once, so record 1 exists for write.
struct MemoTable {
    explicit MemoTable(char kind) {
        path = NewTable(MakeTempFolder("memo"), "M.DBF", kind, kFields);
        table = std::make_unique<GSO_dBaseFld>(path, true, true);
        table->BlankRecord();
        table->AppendRecord();
    }
    std::string memoPath() { return table->MemoFile()->FileName(); }
    // Writes a memo into record 1 and gives the block it went to.
    int32_t write(const std::string& text) {
        table->GotoRecord(1);
        table->PutTextAt(2, text);
        table->UpdateRecord(1);
        // 0 means the field holds no memo.
        return table->MemoBlockAt(2);
    }
    std::string path;
    std::unique_ptr<GSO_dBaseFld> table;
};

// The text depends only on its length, so a reader can rebuild the expected memo from n.
std::string text(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

TEST(DbfMemo, FoxProMemosStayInPlaceWhileTheyFitAndMoveWhenTheyGrow) {
    MemoTable m('F');
    // A new FoxPro memo file gives block 8 as next free and uses 64-byte blocks.
    EXPECT_EQ(BE32At(ReadBytes(m.memoPath()), 0), 8u);
    EXPECT_EQ(m.table->MemoFile()->BlockSize(), 64u);
    struct Step {
        size_t length;
        int32_t block;
        uint32_t nextFree;
    } steps[] = {
        {100, 8, 10},   // header 8 + 100 bytes: two blocks
        {120, 8, 10},   // 128 bytes still fit the two blocks
        {121, 10, 13},  // 129 bytes: moved, blocks 8 and 9 left behind
        {56, 10, 13},   // exactly one block
        {0, 0, 13},     // an empty text detaches the memo
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.length);
        EXPECT_EQ(m.write(text(s.length)), s.block);
        EXPECT_EQ(BE32At(ReadBytes(m.memoPath()), 0), s.nextFree);
        // Reopened for each step, so the check reads the rewritten memo from disk.
        GSO_dBaseFld reader(m.path, true, false);
        reader.GotoRecord(1);
        EXPECT_EQ(reader.GetTextAt(2), text(s.length));
        EXPECT_EQ(reader.MemoSizeAt(2), s.length);
    }
}

// Each memo adds two 0x1A marks: 510 + 2 = 512 fills block 1, and 511 + 2 = 513 needs blocks 2 and
// 3, so the next free block becomes 4. The grown memo did not stay at block 1.
TEST(DbfMemo, DbaseThreeMemosEndWithTwoMarksAndReadUpToTheFirst) {
    MemoTable m('3');
    EXPECT_EQ(m.write(text(510)), 1);  // 510 + two end marks: one block
    EXPECT_EQ(LE32At(ReadBytes(m.memoPath()), 0), 2u);
    EXPECT_EQ(m.write(text(511)), 2);  // 513 bytes: two blocks
    EXPECT_EQ(LE32At(ReadBytes(m.memoPath()), 0), 4u);
    const std::string file = ReadBytes(m.memoPath());
    // The text fills bytes 1024–1534, so the two marks sit at 1535 and 1536.
    EXPECT_EQ(file.substr(2 * 512 + 511, 2), "\x1A\x1A");
    // The dBase III header keeps the table's name from byte 8, here "M" and a NUL.
    EXPECT_EQ(file.substr(8, 2), std::string("M\0", 2));
    GSO_dBaseFld reader(m.path, true, false);
    reader.GotoRecord(1);
    EXPECT_EQ(reader.GetTextAt(2), text(511));
}

TEST(DbfMemo, BinaryMemosKeepEveryByteOrAreRefused) {
    // The strings are split so a hex escape does not take the next letter: "\x1Ac" or "\x1Aend"
    // would each read as a single escape.
    const char bytes[] =
        "a\0b\x1A\x1A"
        "c\r\n\xFF";
    // sizeof − 1 keeps the embedded NUL bytes but drops the literal's terminator.
    std::string binary(bytes, sizeof bytes - 1);
    binary += std::string(300, '\0') +
              "\x1A"
              "end";
    for (char kind : {'F', '4'}) {
        SCOPED_TRACE(kind);
        MemoTable m(kind);
        m.table->GotoRecord(1);
        // WriteMemoAt takes a pointer and length, so embedded NUL bytes and 0x1A are not cut off.
        m.table->WriteMemoAt(2, binary.data(), static_cast<uint32_t>(binary.size()));
        m.table->UpdateRecord(1);
        GSO_dBaseFld reader(m.path, true, false);
        reader.GotoRecord(1);
        EXPECT_EQ(reader.MemoTextAt(2), binary);
    }
    // dBase III memos end at the first 0x1A: a memo holding one would come back cut.
    MemoTable m('3');
    m.write("kept");
    const std::string before = ReadBytes(m.memoPath());
    m.table->GotoRecord(1);
    try {
        m.table->WriteMemoAt(2, binary.data(), static_cast<uint32_t>(binary.size()));
        FAIL() << "a memo with 0x1A went into a dBase III memo file";
    } catch (const EXbError& e) {
        EXPECT_EQ(std::string(e.what()), "Memo of field NOTES cannot be kept in " + m.memoPath());
    }
    // One byte over kDb3MaxLength is refused too.
    const std::string tooLong(xbmemo::kDb3MaxLength + 1, 'x');
    EXPECT_THROW(m.table->PutTextAt(2, tooLong), EXbError);
    // Neither refused write changed the stored memo or any byte of the memo file.
    EXPECT_EQ(m.table->MemoTextAt(2), "kept");
    EXPECT_EQ(ReadBytes(m.memoPath()), before);
}

TEST(DbfMemo, ANextFreeBlockPastTheEndLeavesNoGap) {
    MemoTable m('F');
    m.write(text(100));                                               // blocks 8-9
    // The next-free value in the header is raised far past the file's end.
    PatchBytes(m.memoPath(), 0, std::string("\x00\x01\x86\xA0", 4));  // 100000
    m.table->BlankRecord();
    m.table->PutTextAt(2, "after");
    m.table->AppendRecord();
    EXPECT_EQ(m.table->MemoBlockAt(2), 10);
    // The writer takes block 10, the real end, instead of the header's value, so the file ends
    // after one new block: 11 × 64 = 704 bytes.
    EXPECT_EQ(ReadBytes(m.memoPath()).size(), 11u * 64);
    EXPECT_EQ(m.table->MemoTextAt(2), "after");
}

// Another writer that does not fill the last block, and whose next free block points into it:
// a new memo goes behind it, never over its end.
TEST(DbfMemo, ANextFreeBlockInsideTheLastMemoIsPassedOver) {
    MemoTable m('F');
    const std::string first = text(100);
    m.write(first);  // blocks 8-9, 108 bytes used
    // Cuts the file at 8 × 64 + 108, the end of the first memo's used bytes, in the middle of
    // block 9, and points next free at block 9.
    std::filesystem::resize_file(m.memoPath(), 8 * 64 + 108);
    PatchBytes(m.memoPath(), 0, std::string("\x00\x00\x00\x09", 4));
    m.table->BlankRecord();
    m.table->PutTextAt(2, "second");
    m.table->AppendRecord();
    EXPECT_EQ(m.table->MemoBlockAt(2), 10);
    // The new memo took block 10, after the first memo's second block, and next free is now 11.
    EXPECT_EQ(BE32At(ReadBytes(m.memoPath()), 0), 11u);
    GSO_dBaseFld reader(m.path, true, false);
    reader.GotoRecord(1);
    EXPECT_EQ(reader.GetTextAt(2), first);
    reader.GotoRecord(2);
    EXPECT_EQ(reader.GetTextAt(2), "second");
}

TEST(DbfMemo, AnEmptyMemoIntoAnEmptyFieldWritesNothing) {
    MemoTable m('F');
    const std::string before = ReadBytes(m.memoPath());
    m.table->GotoRecord(1);
    m.table->PutTextAt(2, "");
    // The memo field still reads 0, so no block was assigned.
    EXPECT_EQ(m.table->GetNumberAt(2), 0);
    EXPECT_EQ(ReadBytes(m.memoPath()), before);
}

TEST(DbfMemo, DbaseFourReusesFreedRuns) {
    MemoTable m('4');
    const uint32_t bs = m.table->MemoFile()->BlockSize();
    EXPECT_EQ(bs, 512u);
    // With 512-byte blocks, 1000 bytes take blocks 1 and 2 and the next memo starts at block 3.
    EXPECT_EQ(m.write(text(1000)), 1);  // blocks 1-2
    m.table->BlankRecord();
    m.table->PutTextAt(2, "second");
    m.table->AppendRecord();
    EXPECT_EQ(m.table->MemoBlockAt(2), 3);
    // 1500 bytes no longer fit blocks 1–2, so that run is freed and the memo takes blocks 4–6 at
    // the end.
    EXPECT_EQ(m.write(text(1500)), 4) << "grown: freed 1-2, taken at the end";
    // Rewriting frees 4–6 first, then takes the first run that fits, which starts at 4.
    EXPECT_EQ(m.write(text(400)), 4) << "the first run that fits: its own, now freed";
    // Free now: 5-6 (the rest of that run), then 1-2; two-block memos take them in that order.
    for (int32_t block : {5, 1, 7}) {
        m.table->BlankRecord();
        m.table->PutTextAt(2, text(600));
        m.table->AppendRecord();
        EXPECT_EQ(m.table->MemoBlockAt(2), block);
    }
    GSO_dBaseFld reader(m.path, true, false);
    // Record 1 holds the last text written to it; records 3 to 5 hold the three 600-byte memos.
    const std::string expected[] = {text(400), "second", text(600), text(600), text(600)};
    for (int r = 1; r <= 5; ++r) {
        reader.GotoRecord(r);
        EXPECT_EQ(reader.GetTextAt(2), expected[r - 1]) << r;
    }
}

TEST(DbfMemo, AWriterWaitsForTheMemoLockThenGivesUp) {
    MemoTable m('F');
    // Another handle holds a one-byte range lock on the memo file, and with FoxLock the writer has
    // to wait for that lock.
    m.table->SetLockProtocol(TxbLokProtocol::FoxLock);
    GSO_DiskFile other(m.memoPath(), true, true);
    other.OpenExisting();
    ASSERT_TRUE(other.LockRange(0x7FFFFFFD, 1));
    const std::string tableBefore = ReadBytes(m.path), memoBefore = ReadBytes(m.memoPath());
    m.table->GotoRecord(1);
    m.table->PutTextAt(2, "blocked");
    try {
        // After waiting, the update throws instead of writing without the lock.
        m.table->UpdateRecord(1);
        FAIL() << "written without the memo lock";
    } catch (const EXbError& e) {
        EXPECT_EQ(std::string(e.what()), "Can not Lock file " + m.memoPath());
    }
    // The field keeps block 0 and the text stays buffered, while neither file changed.
    EXPECT_EQ(m.table->MemoBlockAt(2), 0) << "the field is unchanged";
    EXPECT_EQ(m.table->MemoTextAt(2), "blocked") << "the memo waits for the write";
    EXPECT_EQ(ReadBytes(m.path), tableBefore);
    EXPECT_EQ(ReadBytes(m.memoPath()), memoBefore);
    other.ReleaseLock();
    // Once the other lock is released the write goes through to block 8, the first free block, and
    // no lock is left held.
    EXPECT_EQ(m.write("free"), 8);
    EXPECT_EQ(m.table->MemoFile()->LockCount(), 0);
}

TEST(DbfMemo, RenamingATableRenamesItsMemoFileAndItsName) {
    MemoTable m('3');
    m.write("kept");
    const std::string dir = std::filesystem::path(m.path).parent_path().string();
    // Renames the memo file with the table, and rewrites the name in its header cut to 8
    // characters: "CUSTOMERS1" gives "CUSTOMER" and a NUL.
    m.table->RenameTo(dir + "/CUSTOMERS1.DBF");
    EXPECT_FALSE(std::filesystem::exists(dir + "/M.DBT"));
    const std::string head = ReadBytes(dir + "/CUSTOMERS1.DBT").substr(8, 9);
    EXPECT_EQ(head, std::string("CUSTOMER\0", 9));
    m.table.reset();
    // The handle is closed first; the reopen uses a lowercase path for files named in uppercase
    // and still expects to find the table.
    GSO_dBaseFld t(dir + "/customers1.dbf", true, false);
    t.GotoRecord(1);
    EXPECT_EQ(t.GetTextAt(2), "kept");
}

TEST(DbfMemo, EncipheredTablesKeepTheirMemosEnciphered) {
    for (char kind : {'3', 'F'}) {
        SCOPED_TRACE(kind);
        const std::string path = NewTable(MakeTempFolder("cipher"), "E.DBF", kind, kFields);
        std::string bytes = ReadBytes(path);
        // Byte 15 set to 1 marks the table as enciphered; the two 32-byte descriptors are then
        // enciphered in place with the same key the handles below use.
        bytes[15] = 1;
        xbCipher("key", bytes.data() + 32, 64);
        WriteBytes(path, bytes);
        // dBase III memos of enciphered tables carry their length, so 0x1A may stand in them.
        const std::string memo = std::string("hidden memo \x1A\x1A ", 15) + std::string(600, 'q');
        std::string memoFile;
        {
            GSO_dBaseFld t(path, true, true, "key");
            t.BlankRecord();
            t.PutTextAt(2, memo);
            t.AppendRecord();
            memoFile = t.MemoFile()->FileName();
        }
        // The plain text must not appear anywhere in the memo file.
        EXPECT_EQ(ReadBytes(memoFile).find("hidden"), std::string::npos);
        GSO_dBaseFld t(path, true, false, "key");
        t.GotoRecord(1);
        EXPECT_EQ(t.MemoTextAt(2), memo);
    }
}

}  // namespace

}  // namespace dbf_memo_test
