#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_dbsy.h"
#include "xb_disk.h"
#include "xb_pending_writes.h"
#include "xb_table_indexes.h"

namespace write_behind_test {

// An exclusive table keeps appended records and index pages in memory: reads must see them, a
// failed change must take them back, and flush, the end of a table lock and close must put
// them on the disk.

namespace {

// Pending bytes as a plain array: -1 where nothing is pending.
using Model = std::vector<int>;

void Expect(const XbPendingWrites& pending, const Model& model) {
    size_t bytes = 0, end = 0;
    for (size_t i = 0; i < model.size(); ++i)
        if (model[i] >= 0) {
            ++bytes;
            end = i + 1;
        }
    EXPECT_EQ(pending.Bytes(), bytes);
    EXPECT_EQ(pending.End(), end);
    for (uint32_t offset = 0; offset < model.size(); offset += 37) {
        const uint32_t count = 100;
        std::vector<uint8_t> buffer(count, 0xEE);
        const uint32_t known = pending.Overlay(offset, buffer.data(), count, 0);
        uint32_t expectKnown = 0;
        while (expectKnown < count && offset + expectKnown < model.size() &&
               model[offset + expectKnown] >= 0)
            ++expectKnown;
        ASSERT_EQ(known, expectKnown) << "at " << offset;
        for (uint32_t i = 0; i < count && offset + i < model.size(); ++i) {
            const int want = model[offset + i] >= 0 ? model[offset + i] : 0xEE;
            ASSERT_EQ(buffer[i], want) << "at " << offset + i;
        }
        EXPECT_EQ(
            pending.Overlaps(offset, count), expectKnown > 0 || [&] {
                for (uint32_t i = 0; i < count && offset + i < model.size(); ++i)
                    if (model[offset + i] >= 0) return true;
                return false;
            }());
    }
}

TEST(WriteBehind, KeptBytesReadAndComeBackAsAPlainArrayWould) {
    std::mt19937 rng(21);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        XbPendingWrites pending;
        Model model(3000, -1);
        auto put = [&](XbPendingWrites::Undo* undo) {
            const uint32_t offset = rng() % 2900, count = 1 + rng() % 90;
            std::vector<uint8_t> bytes(count);
            for (auto& b : bytes) b = static_cast<uint8_t>(rng() % 200);
            pending.Put(offset, bytes.data(), count, undo);
            for (uint32_t i = 0; i < count; ++i) model[offset + i] = bytes[i];
        };
        for (int i = rng() % 12; i > 0; --i) put(nullptr);
        Expect(pending, model);
        // A change: more writes, perhaps written out on the way, then taken back.
        const Model before = model;
        XbPendingWrites::Undo undo;
        for (int i = 1 + rng() % 12; i > 0; --i) {
            put(&undo);
            if (rng() % 8 == 0) {
                pending.Clear(&undo);
                model.assign(model.size(), -1);
            }
        }
        Expect(pending, model);
        pending.Restore(undo);
        Expect(pending, before);
    }
}

// Writes large enough to skip the kept bytes go to the disk after them; kept writes that come
// later lie over them. Reads and the file after a flush show the last write of every byte.
TEST(WriteBehind, LargeWritesAmongKeptBytesEndAsWrittenInOrder) {
    const std::string dir = MakeTempFolder("write-behind-large");
    const std::string path = dir + "/pages.bin";
    GSO_DiskFile f(path, false, true);
    f.CreateNew();
    f.DeferWrites(false);
    std::mt19937 rng(5);
    std::string model;
    auto write = [&](uint32_t offset, uint32_t count) {
        WriteRandomLetters(f, model, rng, offset, count);
    };
    const uint32_t large = static_cast<uint32_t>(XbPendingWrites::kDirectBytes);
    write(0, 4 * large);  // no holes: a read past the written bytes stops short
    for (int round = 0; round < 40; ++round) {
        const bool big = rng() % 4 == 0;
        const uint32_t count = big ? large + rng() % 5000 : 1 + rng() % 700;
        write(rng() % (3 * large), count);
        if (round % 7 == 0) {
            std::string back(model.size(), '\0');
            ASSERT_EQ(f.ReadAt(0, back.data(), static_cast<uint32_t>(back.size())), back.size());
            ASSERT_TRUE(back == model) << "round " << round;
        }
    }
    EXPECT_TRUE(f.HasPendingWrites());
    f.FlushFile();
    EXPECT_FALSE(f.HasPendingWrites());
    EXPECT_TRUE(ReadBytes(path) == model);
}

void AppendNames(GSO_dBHandler& t, int first, int count) {
    for (int i = first; i < first + count; ++i) {
        t.BlankRecord();
        t.PutNumber("ID", 1000 + i);
        t.PutText("NAME", "Kept " + std::to_string(i));
        t.AppendRecord();
    }
}

TEST(WriteBehind, AnExclusiveTablesRecordsAndPagesReachTheDiskAtFlushLockReleaseAndClose) {
    const std::string dir = MakeTempFolder("write-behind");
    const std::string dbf = CopyFoxFixture("fox5", dir), cdx = dir + "/fox5.cdx";
    uint32_t headerLength = 0, recordLength = 0;
    auto recordsOnDisk = [&] {
        const std::string b = ReadBytes(dbf);
        EXPECT_EQ(static_cast<uint8_t>(b.back()), 0x1A);
        return (b.size() - 1 - headerLength) / recordLength;
    };
    {
        GSO_dBHandler t(dbf, false, true);
        t.OpenIndexFile(cdx);
        headerLength = t.HeaderLength();
        recordLength = t.RecordLength();
        AppendNames(t, 1, 40);
        // Read back before they are on the disk, by number and through the tag (UPPER(NAME)).
        t.GotoRecord(45);
        EXPECT_EQ(t.GetText("NAME"), "Kept 40");
        t.SelectTag("NAME", false);
        EXPECT_TRUE(t.Seek("KEPT 17"));
        EXPECT_EQ(t.RecordNumber(), 22);
        t.SelectTag("", false);

        t.FlushFile();
        EXPECT_EQ(recordsOnDisk(), 45u);
        EXPECT_EQ(LE32At(ReadBytes(dbf), 4), 45u);

        ASSERT_TRUE(t.LockTable());
        AppendNames(t, 41, 5);
        t.ReleaseTableLock();
        EXPECT_EQ(recordsOnDisk(), 50u);

        // A record read once and then rewritten is read from the file again as written.
        t.GotoRecordFromFile(3);
        t.PutText("NAME", "Rewritten");
        t.UpdateRecord(3);
        t.GotoRecordFromFile(1);
        t.GotoRecordFromFile(3);
        EXPECT_EQ(t.GetText("NAME"), "Rewritten");
        AppendNames(t, 46, 5);
    }
    EXPECT_EQ(recordsOnDisk(), 55u);
    // Another workstation sees every record and key the closed object wrote.
    GSO_dBHandler shared(dbf, true, false);
    shared.OpenIndexFile(cdx);
    EXPECT_EQ(shared.RecordCount(), 55);
    shared.SelectTag("NAME", false);
    int walked = 0;
    for (shared.GotoRecord(xbgo::kFirst); !shared.IsEOF(); shared.GotoRecord(xbgo::kNext)) ++walked;
    EXPECT_EQ(walked, 55);
    for (int i : {1, 40, 45, 50}) {
        EXPECT_TRUE(shared.Seek("KEPT " + std::to_string(i))) << i;
        EXPECT_EQ(shared.RecordNumber(), 5 + i);
    }
    EXPECT_TRUE(shared.Seek("REWRITTEN"));
    EXPECT_EQ(shared.RecordNumber(), 3);
}

// The same rows appended with the index's pages kept in memory until close, with them written
// out after every append, and by a shared open (every page written at once) must leave the same
// index file byte for byte. Random keys split leaves all over the tree, and the long keys split
// interior nodes too.
TEST(WriteBehind, KeptIndexPagesLeaveTheFileThatWritingThemAtOnceLeaves) {
    struct Tag {
        const char *name, *key, *forExpr;
        bool ascending, unique;
    };
    const Tag tags[] = {
        {"NAME", "NAME", "", true, false}, {"NAMEDOWN", "NAME", "", false, false},
        {"CODE", "CODE", "", true, true},  {"POSITIVE", "ID", "AMT > 0", true, false},
        {"DAY", "DT", "", false, false},   {"MIXED", "CODE+STR(ID,6)", "", true, false},
    };
    enum Mode { Kept, WrittenEachAppend, Shared };
    const std::string base = MakeTempFolder("write-behind-index");
    for (const Tag& tag : tags) {
        SCOPED_TRACE(tag.name);
        std::string files[3];
        for (Mode mode : {Kept, WrittenEachAppend, Shared}) {
            const std::string dir = base + "/" + tag.name + std::to_string(mode);
            std::filesystem::create_directories(dir);
            const std::string dbf = NewTable(dir, "rows.dbf", 'F',
                                             {{"ID", 'N', 8, 0},
                                              {"NAME", 'C', 40, 0},
                                              {"CODE", 'C', 4, 0},
                                              {"AMT", 'N', 10, 2},
                                              {"DT", 'D', 8, 0}});
            TableWithIndexes t(dbf, mode == Shared, true);
            ASSERT_TRUE(t.ProductionIndex()->AddTag(tag.name, tag.key, tag.forExpr, tag.ascending,
                                                    tag.unique));
            std::mt19937 rng(11);
            for (int i = 1; i <= 2500; ++i) {
                t.BlankRecord();
                t.PutNumber("ID", i);
                // Keys of every length up to the field's, sharing leading bytes often.
                t.PutText("NAME", std::string(rng() % 28, static_cast<char>('A' + rng() % 3)) +
                                      std::to_string(rng() % 100000));
                t.PutText("CODE", std::string(1 + rng() % 3, static_cast<char>('a' + rng() % 5)));
                t.PutNumber("AMT", static_cast<int>(rng() % 2001) - 1000);
                t.PutDate("DT", 2451545 + static_cast<int32_t>(rng() % 400));
                t.AppendRecord();
                if (mode == WrittenEachAppend)
                    for (GSobjIndexFile* f : t.Indexes()) f->Disk()->WriteOutPending();
            }
            // Every append is in the files when it returns: nothing is left kept.
            if (mode == Kept) {
                EXPECT_FALSE(t.ProductionIndex()->Disk()->HasPendingWrites());
            }
            t.CloseIndexes();
            files[mode] = ReadBytes(dir + "/rows.cdx");
        }
        EXPECT_TRUE(files[Kept] == files[WrittenEachAppend]);
        EXPECT_TRUE(files[Kept] == files[Shared]);
    }
}

}  // namespace

}  // namespace write_behind_test
