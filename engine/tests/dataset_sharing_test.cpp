#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/dataset/tests/error_text.h"
#include "support/child_process.h"
#include "support/dataset_table.h"
#include "support/xbase_dump.h"
#include "xb_cdx.h"
#include "xb_dataset.h"
#include "xb_dbfobject.h"
#include "xb_dbsy.h"
#include "xb_disk.h"

namespace dataset_sharing_test {

// Datasets sharing one table as workstations do: record locks between datasets of one process
// and between processes, no lost update under concurrent edits, and a post that cannot lock
// the index files.

namespace {

const char* const kLocked = "Record is locked by another user";

TEST(DataSetSharing, AnEditOfARecordHeldElsewhereFailsAndLeavesBrowseState) {
    const std::string dir = MakeTempFolder("ds-lock");
    MakeDataSetTable(dir, "L.DBF", 5);
    auto first = OpenDataSet(dir, "L.DBF");
    auto second = OpenDataSet(dir, "L.DBF");
    first->SetRecNo(3);
    first->Edit();
    first->FieldByName("NAME").SetAsString("FIRST");

    second->SetRecNo(3);
    EXPECT_EQ(ErrorText([&] { second->Edit(); }), kLocked);
    EXPECT_EQ(second->State(), dsBrowse);
    // Another process meets the same lock; a record nobody holds can be edited there.
    const auto childEdit = [&](int recNo) {
        return RunInChild([&] {
            auto ds = OpenDataSet(dir, "L.DBF");
            ds->SetRecNo(recNo);
            try {
                ds->Edit();
            } catch (const EDatabaseError& e) {
                return std::string(e.what()) == kLocked ? 1 : 2;
            }
            return 0;
        });
    };
    EXPECT_EQ(childEdit(3), 1);
    EXPECT_EQ(childEdit(4), 0);

    // A delete takes the record lock too.
    EXPECT_EQ(ErrorText([&] { second->Delete(); }), kLocked);
    EXPECT_FALSE(second->IsRecordDeleted());
    EXPECT_EQ(second->RecNo(), 3);

    second->SetRecNo(4);
    second->Edit();  // other records stay free
    second->Cancel();

    first->Post();  // posting releases the lock...
    second->SetRecNo(3);
    second->Edit();  // ...and the edit reads the record again from the file
    EXPECT_EQ(second->FieldByName("NAME").AsString(), "FIRST");
    EXPECT_EQ(childEdit(3), 1);
    second->Cancel();  // so does cancelling
    EXPECT_EQ(childEdit(3), 0);

    // A record shown before another workstation changed it is read again by Refresh.
    first->SetRecNo(2);
    second->SetRecNo(2);
    first->Edit();
    first->FieldByName("NAME").SetAsString("CHANGED");
    first->Post();
    EXPECT_EQ(second->FieldByName("NAME").AsString(), "N2");
    second->Refresh();
    EXPECT_EQ(second->FieldByName("NAME").AsString(), "CHANGED");
}

// This dataset stays on a record while another process changes it: the edit starts from the
// other process's row, and the post keeps that change beside this one's.
TEST(DataSetSharing, AnEditReadsTheRecordAnotherProcessChangedMeanwhile) {
    const std::string dir = MakeTempFolder("ds-reread");
    MakeDataSetTable(dir, "R.DBF", 5);
    auto ds = OpenDataSet(dir, "R.DBF");
    ds->SetRecNo(3);
    ASSERT_EQ(ds->FieldByName("NAME").AsString(), "N3");
    ASSERT_EQ(RunInChild([&] {
                  auto other = OpenDataSet(dir, "R.DBF");
                  other->SetRecNo(3);
                  other->Edit();
                  other->FieldByName("NAME").SetAsString("OTHER");
                  other->FieldByName("COUNTER").SetAsInteger(41);
                  other->Post();
                  return 0;
              }),
              0);
    EXPECT_EQ(ds->RecNo(), 3);
    ds->Edit();
    EXPECT_EQ(ds->FieldByName("NAME").AsString(), "OTHER");
    TField& counter = ds->FieldByName("COUNTER");
    EXPECT_EQ(counter.AsInteger(), 41);
    counter.SetAsInteger(counter.AsInteger() + 1);
    ds->Post();
    auto look = OpenDataSet(dir, "R.DBF");
    look->SetRecNo(3);
    EXPECT_EQ(look->FieldByName("NAME").AsString(), "OTHER");
    EXPECT_EQ(look->FieldByName("COUNTER").AsInteger(), 42);
}

TEST(DataSetSharing, ConcurrentIncrementsLoseNoUpdate) {
    const std::string dir = MakeTempFolder("ds-counter");
    MakeDataSetTable(dir, "C.DBF", 20);
    constexpr int kProcesses = 4;
    constexpr int kIncrements = 200;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int posted = 0;
            try {
                auto ds = OpenDataSet(dir, "C.DBF");
                for (int i = 0; i < kIncrements; ++i) {
                    ds->SetRecNo((i * 7 + p) % 20 + 1);
                    for (;;) {
                        try {
                            ds->Edit();
                            break;
                        } catch (const EDatabaseError& e) {
                            if (std::string(e.what()) != kLocked) throw;
                            std::this_thread::sleep_for(std::chrono::microseconds(200));
                        }
                    }
                    TField& counter = ds->FieldByName("COUNTER");
                    counter.SetAsInteger(counter.AsInteger() + 1);
                    ds->Post();
                    ++posted;
                }
            } catch (...) {
                ::_exit(255);
            }
            ::_exit(posted);
        }
        children.push_back(pid);
    }
    int posts = 0;
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 255);
        posts += WEXITSTATUS(status);
    }
    EXPECT_EQ(posts, kProcesses * kIncrements);
    auto ds = OpenDataSet(dir, "C.DBF");
    int sum = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) sum += ds->FieldByName("COUNTER").AsInteger();
    EXPECT_EQ(sum, posts);
}

TEST(DataSetSharing, APostThatCannotLockTheIndexesStaysInEditAndWritesNothing) {
    const std::string dir = MakeTempFolder("ds-index-lock");
    for (const char* f : {"fox5.dbf", "fox5.fpt", "fox5.cdx"}) CopyFixture(f, dir);
    auto owned = IndexedDataSet(dir, "fox5.dbf", "fox5.cdx", "NAME");
    TXbDataSet& ds = *owned;
    ds.Open();
    std::vector<int> order;
    for (ds.First(); !ds.Eof(); ds.Next()) order.push_back(ds.RecNo());
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 5}));  // tag NAME, record 3 deleted

    // Another workstation holds the index lock.
    GSO_dBHandler other(dir + "/fox5.dbf", true, true);
    other.OpenIndexFile(dir + "/fox5.cdx");
    ASSERT_TRUE(other.LockIndexes());

    ds.First();  // adams, record 2
    ds.Edit();
    ds.FieldByName("NAME").SetAsString("zed");
    EXPECT_EQ(ErrorText([&] { ds.Post(); }),
              "Could not lock indexes for Table " +
                  GSO_DiskFile(dir + "/fox5.dbf", true, false).FileName());
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.FieldByName("NAME").AsString(), "zed");
    {
        GSO_dBHandler look(dir + "/fox5.dbf", true, false);
        look.GotoRecord(2);
        EXPECT_EQ(look.GetText("NAME"), "adams");
    }

    other.UnlockIndexes();
    ds.Post();
    order.clear();
    for (ds.First(); !ds.Eof(); ds.Next()) order.push_back(ds.RecNo());
    EXPECT_EQ(order, (std::vector<int>{4, 1, 5, 2}));  // the tag follows the new name
}

// With index files open and no active tag, natural order reads what the file holds now: a
// record another process changed in place (no append, so the table's length stays) is never
// served from what this dataset read before.
TEST(DataSetSharing, ChangesInPlaceByAnotherProcessShowInNaturalOrder) {
    const std::string dir = MakeTempFolder("ds-stale");
    const std::string path = MakeDataSetTable(dir, "S.DBF", 6);
    {
        GSO_dBHandler h(path, false, true);
        GSobjCDXFile cdx(h.IndexLink(), dir + "/S.CDX", true, true, false, true);
        ASSERT_TRUE(cdx.AddTag("ORDER", "ORDER", "", true, false));
    }
    auto ds = IndexedDataSet(dir, "S.DBF", "S.CDX", "");
    ds->Open();
    const auto rename = [&](int recNo, const std::string& name) {
        ASSERT_EQ(RunInChild([&] {
                      auto other = OpenDataSet(dir, "S.DBF");
                      other->SetRecNo(recNo);
                      other->Edit();
                      other->FieldByName("NAME").SetAsString(name);
                      other->Post();
                      return 0;
                  }),
                  0);
    };
    const auto name = [&] { return ds->FieldByName("NAME").AsString(); };
    ds->First();
    EXPECT_EQ(name(), "N1");
    rename(2, "OTHER2");
    ds->Next();
    EXPECT_EQ(name(), "OTHER2") << "the next record";
    rename(4, "OTHER4");
    ds->SetRecNo(4);
    EXPECT_EQ(name(), "OTHER4") << "moving to a record";
    rename(4, "AGAIN4");
    ds->Refresh();
    EXPECT_EQ(name(), "AGAIN4") << "a refresh";
    rename(6, "OTHER6");
    ds->SetFilter("NAME = 'OTHER6'");
    ds->SetFiltered(true);
    ds->First();
    EXPECT_EQ(ds->RecNo(), 6) << "a filter build";
    ds->SetFiltered(false);
    rename(5, "OTHER5");
    EXPECT_TRUE(ds->Locate("NAME", Variant("OTHER5"), 0)) << "a locate scan";
    EXPECT_EQ(ds->RecNo(), 5);
}

}  // namespace

}  // namespace dataset_sharing_test
