// Exclusive use between processes: an exclusive open is refused while another process has the
// table open shared, a shared open while another has it exclusive, each with the engine's
// message and without touching the data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/dataset/tests/error_text.h"
#include "support/child_process.h"
#include "support/dataset_table.h"
#include "support/stress.h"
#include "support/xbase_dump.h"
#include "xb_dataset.h"
#include "xb_dbsy.h"
#include "xb_disk.h"
#include "xb_table_indexes.h"

namespace exclusive_test {

namespace {

constexpr int kRows = 50;

// Another process that opens something and keeps it open until released.
class HeldElsewhere {
  public:
    // `open` runs in the child; it opens what the child holds and calls hold(), which returns
    // once the parent releases the child.
    explicit HeldElsewhere(const std::function<void(const std::function<void()>& hold)>& open) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
        pid_ = RunChild([&] {
            ::close(ready[0]);
            ::close(release[1]);
            open([&] {
                char c = 'R';
                if (::write(ready[1], &c, 1) != 1) return;
                while (::read(release[0], &c, 1) > 0) {
                }
            });
        });
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char c = 0;
        holding_ = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~HeldElsewhere() { Release(); }
    HeldElsewhere(const HeldElsewhere&) = delete;
    HeldElsewhere& operator=(const HeldElsewhere&) = delete;

    bool Holding() const { return holding_; }
    // Lets the child close and end; true when it ended well.
    bool Release() {
        if (pid_ < 0) return false;
        ::close(release_);
        const bool ok = ChildSucceeded(pid_);
        pid_ = -1;
        return ok;
    }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

std::unique_ptr<TXbDataSet> openDataSet(const std::string& folder, bool exclusive) {
    auto ds = std::make_unique<TXbDataSet>();
    ds->SetDatabaseName(folder);
    ds->SetTableName("E.DBF");
    ds->SetIndexFiles({"E.cdx"});
    ds->SetIndexName("ORDER");
    ds->SetExclusive(exclusive);
    ds->Open();
    return ds;
}

TEST(StressExclusive, ExclusiveAndSharedOpensRefuseEachOtherAcrossProcesses) {
    const std::string folder = MakeTempFolder("stress-exclusive");
    const std::string path = MakeDataSetTable(folder, "E.DBF", kRows);
    {
        TableWithIndexes t(path, false, true);
        t.ProductionIndex()->AddTag("ORDER", "ORDER", "", true, false);
        t.CloseIndexes();
    }
    const std::string denied =
        "Access denied to file " + GSO_DiskFile(path, true, false).FileName();
    // xbtool names the program's refusal in words that do not read as a missing permission.
    const std::string inUse =
        GSO_DiskFile(path, true, false).FileName() + " is in use by another program";
    std::string out;

    {  // Another process has the table open shared.
        HeldElsewhere other([&](const std::function<void()>& hold) {
            auto ds = openDataSet(folder, false);
            hold();
        });
        ASSERT_TRUE(other.Holding());
        TXbDataSet ds;
        ds.SetDatabaseName(folder);
        ds.SetTableName("E.DBF");
        ds.SetExclusive(true);
        EXPECT_EQ(ErrorText([&] { ds.Open(); }), denied);
        EXPECT_FALSE(ds.Active());
        EXPECT_EQ(ErrorText([&] { GSO_dBHandler t(path, false, true); }), denied);
        EXPECT_EQ(RunXbtool({"pack", path}, out), 1);
        EXPECT_NE(out.find(path + " is in use by another program"), std::string::npos) << out;
        auto shared = openDataSet(folder, false);  // shared beside shared is fine
        EXPECT_EQ(shared->RecordCount(), kRows);
        shared->Close();
        EXPECT_TRUE(other.Release());
    }

    {  // Another process has it exclusive, through the dataset.
        HeldElsewhere other([&](const std::function<void()>& hold) {
            auto ds = openDataSet(folder, true);
            hold();
        });
        ASSERT_TRUE(other.Holding());
        for (bool exclusive : {false, true})
            EXPECT_EQ(ErrorText([&] { openDataSet(folder, exclusive); }), denied) << exclusive;
        EXPECT_EQ(ErrorText([&] { GSO_dBHandler t(path, true, false); }), denied);
        EXPECT_EQ(RunXbtool({"dump", path}, out), 1);
        EXPECT_NE(out.find(inUse), std::string::npos) << out;
        EXPECT_TRUE(other.Release());
    }

    // This process exclusive: another one is refused both ways, and this one writes without
    // record locks; once it closes, the others come in again.
    auto mine = openDataSet(folder, true);
    const auto childOpen = [&](bool exclusive) {
        return RunInChild([&] {
            const std::string text = ErrorText([&] { openDataSet(folder, exclusive); });
            return text.empty() ? 0 : text == denied ? 1 : 2;
        });
    };
    EXPECT_EQ(childOpen(false), 1);
    EXPECT_EQ(childOpen(true), 1);
    EXPECT_EQ(RunXbtool({"check", path}, out), 1);
    EXPECT_NE(out.find(inUse), std::string::npos) << out;
    for (int r = 1; r <= kRows; ++r) {
        mine->SetRecNo(r);
        if (r % 5 == 0) {
            mine->Delete();
        } else {
            mine->Edit();
            mine->FieldByName("COUNTER").SetAsInteger(r * 3);
            mine->Post();
        }
    }
    mine->Close();
    EXPECT_EQ(childOpen(false), 0);
    EXPECT_EQ(childOpen(true), 0);

    ASSERT_EQ(RunXbtool({"pack", path}, out), 0) << out;
    EXPECT_EQ(RunXbtool({"check", path}, out), 0) << out;
    TableWithIndexes t(path, true, false);
    ASSERT_EQ(t.RecordCount(), kRows - kRows / 5);
    int32_t n = 0;
    for (int r = 1; r <= kRows; ++r) {
        if (r % 5 == 0) continue;
        t.GotoRecord(++n);
        EXPECT_EQ(static_cast<int>(t.GetNumber("ORDER")), r);
        EXPECT_EQ(static_cast<int>(t.GetNumber("COUNTER")), r * 3);
        EXPECT_FALSE(t.RecordMarkedDeleted());
    }
}

}  // namespace

}  // namespace exclusive_test
