/*
 * Builds a small table with two memos, damages its header, record or memo file in a way each case
 * describes, and checks that opening, reading or writing raises EXbError with the expected message
 * instead of crashing. damagedTable writes the good table and closes it before handing both file
 * names to the damage callback. The main test tracks which file the error should name: the table
 * while opening, the memo file after that. A last test shows that a stored numeric field holding
 * no number is reported with its alias and raw text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_bytes.h"
#include "xb_error.h"
#include "xb_field.h"
#include "xb_memo.h"

namespace dbf_damage_test {

namespace {

// Record layout: the deletion byte, ID at bytes 1–4, then the 10-byte memo pointer at bytes 5–14.
// The header is 32 + 2 × 32 + 1 = 97 bytes, so record 1 starts at byte 97 and its memo pointer at
// byte 102.
const std::vector<FieldDef> kFields = {{"ID", 'N', 4, 0}, {"NOTES", 'M', 10, 0}};

// A table of the kind with two records whose memos are "first" and 200 x "m".
std::string damagedTable(
    char kind, const std::function<void(const std::string&, const std::string&)>& damage) {
    // The table handle is closed at the end of its scope, so the damage callback works on files no
    // handle holds open.
    const std::string path = NewTable(MakeTempFolder("damage"), "D.DBF", kind, kFields);
    std::string memo;
    {
        GSO_dBaseFld t(path, false, true);
        for (const std::string& text : {std::string("first"), std::string(200, 'm')}) {
            t.BlankRecord();
            t.PutTextAt(2, text);
            t.AppendRecord();
        }
        // The memo file's real name is taken from the table, since the extension depends on the
        // kind.
        memo = t.MemoFile()->FileName();
    }
    damage(path, memo);
    return path;
}

// Helpers that build the replacement bytes: little-endian values for table headers and dBase IV
// memo files, big-endian values for FoxPro memo files.
std::string le16(uint16_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
std::string le32(uint32_t v) {
    std::string s(4, '\0');
    xbbytes::putLE32(reinterpret_cast<uint8_t*>(s.data()), v);
    return s;
}
std::string be32(uint32_t v) {
    std::string s(4, '\0');
    xbbytes::putBE32(reinterpret_cast<uint8_t*>(s.data()), v);
    return s;
}

// What the test does after opening, which decides when the damage is met.
enum class Action { Open, ReadMemo, WriteMemo };

struct DamageCase {
    const char* what;
    char kind;
    std::function<void(const std::string& table, const std::string& memo)> damage;
    Action action;
    // The expected message, with %s replaced by the table path for Open cases and by the memo file
    // name otherwise.
    const char* message;  // its file is the table's, or the memo file's for memo messages
};

// The memo-pointer cases overwrite record 1's right-aligned 10-character block number. The FoxPro
// memo cases patch block 8 at byte 8 × 64, where record 1's memo "first" lives; the dBase IV cases
// patch offset 512, where block 1 begins, or the block size at offset 20.
const DamageCase kCases[] = {
    {"header cut short", 'F', [](auto& t, auto&) { WriteBytes(t, ReadBytes(t).substr(0, 20)); },
     Action::Open, "Error on Read of file %s"},
    {"unknown version", 'F', [](auto& t, auto&) { PatchBytes(t, 0, "\x02"); }, Action::Open,
     "Table Header for %s is invalid"},
    {"header longer than the file", 'F', [](auto& t, auto&) { PatchBytes(t, 8, le16(60000)); },
     Action::Open, "Table Header for %s is invalid"},
    {"header without room for a field list", 'F',
     [](auto& t, auto&) { PatchBytes(t, 8, le16(20)); }, Action::Open,
     "Table Header for %s is invalid"},
    {"record length 0", 'F', [](auto& t, auto&) { PatchBytes(t, 10, le16(0)); }, Action::Open,
     "Table Header for %s is invalid"},
    {"fields not adding up", '3', [](auto& t, auto&) { PatchBytes(t, 32 + 16, "\x07"); },
     Action::Open, "Table Header for %s is invalid"},
    {"memo pointer past the end", 'F', [](auto& t, auto&) { PatchBytes(t, 97 + 5, "      9999"); },
     Action::ReadMemo, "Memo record is bad in %s"},
    {"memo pointer into the file header", 'F',
     [](auto& t, auto&) { PatchBytes(t, 97 + 5, "         2"); }, Action::ReadMemo,
     "Memo record is bad in %s"},
    {"negative memo pointer", '3', [](auto& t, auto&) { PatchBytes(t, 97 + 5, "        -3"); },
     Action::ReadMemo, "Memo record is bad in %s"},
    {"memo pointer beyond 32 bits", 'F',
     [](auto& t, auto&) { PatchBytes(t, 97 + 5, "9999999999"); }, Action::ReadMemo,
     "Memo record is bad in %s"},
    {"block of unknown type", 'F', [](auto&, auto& m) { PatchBytes(m, 8 * 64, be32(2)); },
     Action::ReadMemo, "Memo record is bad in %s"},
    {"block longer than the file", 'F',
     [](auto&, auto& m) { PatchBytes(m, 8 * 64 + 4, be32(100000)); }, Action::ReadMemo,
     "Memo record is bad in %s"},
    {"block size 0", 'F', [](auto&, auto& m) { PatchBytes(m, 6, std::string(2, '\0')); },
     Action::ReadMemo, "Memo record is bad in %s"},
    {"memo file cut short", 'F', [](auto&, auto& m) { WriteBytes(m, ReadBytes(m).substr(0, 5)); },
     Action::ReadMemo, "Memo record is bad in %s"},
    {"dBase IV block without its mark", '4',
     [](auto&, auto& m) { PatchBytes(m, 512, std::string(2, '\0')); }, Action::ReadMemo,
     "Memo record is bad in %s"},
    {"dBase IV block size 0", '4', [](auto&, auto& m) { PatchBytes(m, 20, le32(0)); },
     Action::ReadMemo, "Memo record is bad in %s"},
    {"dBase III memo without end mark", '3',
     [](auto&, auto& m) {
         // Keeps the 512-byte header and writes "first" as block 1 with no 0x1A after it.
         std::string b = ReadBytes(m);
         WriteBytes(m, b.substr(0, 512) + "first");
     },
     Action::ReadMemo, "Memo record is bad in %s"},
    {"next free block inside the header", 'F', [](auto&, auto& m) { PatchBytes(m, 0, be32(1)); },
     Action::WriteMemo, "Memo record is bad in %s"},
    {"dBase IV free list in a loop", '4',
     [](auto&, auto& m) {
         // The header's free list starts at block 1, block 1 leads to block 2 and block 2 back to
         // block 1, so following the list never ends without a loop check.
         PatchBytes(m, 0, le32(1));
         PatchBytes(m, 512, le32(2) + le32(0));
         PatchBytes(m, 1024, le32(1) + le32(0));
     },
     Action::WriteMemo, "Memo record is bad in %s"},
};

// Each case builds its own table, so no damage carries over to the next one.
TEST(DbfDamage, DamagedFilesRaiseTheirMessageAndNeverCrash) {
    for (const DamageCase& c : kCases) {
        SCOPED_TRACE(c.what);
        std::string memoName;
        const std::string path =
            damagedTable(c.kind, [&](const std::string& t, const std::string& m) {
                memoName = m;
                c.damage(t, m);
            });
        std::string got = "(no error)";
        std::string file;
        try {
            // file is the name the expected message must carry, set before each step that may
            // throw.
            file = path;
            GSO_dBaseFld t(path, true, true);
            // Past this point the table opened, so any error raised is expected to name the memo
            // file.
            file = memoName;
            // Record 1 holds the "first" memo that the damage targets.
            t.GotoRecord(1);
            if (c.action == Action::ReadMemo) t.MemoTextAt(2);
            if (c.action == Action::WriteMemo) {
                // 5000 bytes cannot fit the old blocks, so the update has to take new blocks and
                // read the next free block or the free list.
                t.PutTextAt(2, std::string(5000, 'w'));
                t.UpdateRecord(1);
            }
        } catch (const EXbError& e) {
            got = e.what();
        }
        std::string expected = c.message;
        // Only the first %s is replaced; every message holds exactly one.
        expected.replace(expected.find("%s"), 2, file);
        EXPECT_EQ(got, expected);
    }
}

TEST(DbfDamage, AStoredNumberThatIsNoNumberIsReported) {
    // Overwrites record 1's 4-byte ID field at byte 98 with "1x2 ".
    const std::string path =
        damagedTable('F', [](auto& t, auto&) { PatchBytes(t, 97 + 1, "1x2 "); });
    GSO_dBaseFld t(path, true, false);
    t.GotoRecord(1);
    try {
        t.GetNumberAt(1);
        FAIL() << "read a damaged number";
    } catch (const EXbError& e) {
        // The message shows the alias D and the raw text without its trailing blank.
        EXPECT_EQ(std::string(e.what()), "Invalid numeric value in field D->ID (1x2)");
    }
}

}  // namespace

}  // namespace dbf_damage_test
