#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "data/data_module.h"
#include "data/record_fields.h"
#include "dmv/rr_merge.h"
#include "dmv/srs_merge.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/dmv_test_records.h"
#include "support/killed_at_write.h"
#include "support/merge_test_tables.h"

namespace merge_kill_test {

// A merge killed at any write, then run again over the same file, of either vendor: every
// answer is stored once, its parties live once, never twice (an answer whose record is stored
// is passed over; one killed before its record is written is merged whole again).

namespace {

const TDateTime kNow = dates::EncodeDate(2026, 12, 15) + dates::EncodeTime(10, 30, 0, 0);

// Two answers of one page each: an owner and a legal owner, and an owner alone. The first
// one's expiry "00/00/27" is stored as 01/01/27 and gives its order that date, so a run after a
// kill finds the order changed while the answer is not.
const char kResponse[] =
    "DATE OF RESPONSE:12/10/26         INQ00000000000001\r\n"
    "SEQ:R000001     2001\r\n"
    "EXP:00/00/27      ABC1234       27      TOYOTA           SD\r\n"
    "R/O:JOHN SMITH\r\n"
    "R/OCITY:FRESNO, CA 93721\r\n"
    "L/O:FIRST BANK\r\n"
    "L/OCITY:SACRAMENTO, CA 95814\r\n"
    "DONE\r\n"
    "DATE OF RESPONSE:12/10/26         INQ00000000000001\r\n"
    "SEQ:R000002     2002\r\n"
    "R/O:ANN LEE\r\n"
    "R/OCITY:SANTA CRUZ, CA 95060\r\n"
    "DONE";

// The same two answers from the SRS vendor.
std::string srsAnswers() {
    return crlf({recordLine("000001", "IR", {{15, "121526"}, {67, "2001"}}),
                 recordLine("000001", "A1", {{34, "93721"}}),
                 recordLine("000001", "A2", {{9, "JOHN SMITH"}, {69, "FRESNO"}}),
                 recordLine("000001", "D1", {{17, "FIRST BANK"}, {77, "SACRAMENTO"}}),
                 recordLine("000002", "IR", {{15, "121526"}, {67, "2002"}}),
                 recordLine("000002", "A1", {{34, "95060"}}),
                 recordLine("000002", "A2", {{9, "ANN LEE"}, {69, "SANTA CRUZ"}})});
}

// Live parties (type not "D"), counted by order, control, type and name.
std::map<std::string, int> liveParties(TMyDataModule& dm) {
    std::map<std::string, int> live;
    for (const std::string& row : partyRows(dm)) {
        const size_t control = row.find('|'), type = row.find('|', control + 1);
        if (row.compare(type + 1, 2, "D|") == 0) continue;
        ++live[row.substr(0, row.find('|', row.find('|', type + 1) + 1))];
    }
    return live;
}

struct Vendor {
    const char* what;
    // Writes the vendor's file (again) and merges it.
    std::function<void(TMyDataModule&, const DataFolderFixture&, const MergeProgress&)> merge;
};

void runRr(TMyDataModule& dm, const DataFolderFixture& ws, const MergeProgress& p = {}) {
    const std::string vendor = ws.tempFolder() + "rr";
    std::filesystem::create_directories(vendor);
    writeBytes(vendor + "/RESPONSE.MVR", kResponse);
    RrMergeOptions o;
    o.ResponseFile = vendor + "/RESPONSE.MVR";
    o.ArchiveFolder = ws.tempFolder() + "archive";
    o.Clock = [] { return kNow; };
    RrMerge(dm, o, p).Run();
}

void runSrs(TMyDataModule& dm, const DataFolderFixture& ws, const MergeProgress& p = {}) {
    SrsMergeOptions o;
    o.MergeDate = ws.dataFolder() + "ANS0613.ABC";
    writeBytes(o.MergeDate, srsAnswers());
    o.Clock = [] { return kNow; };
    SrsMerge(dm, o, p).Run();
}

TEST(MergeKill, AMergeKilledAndRunAgainStoresEachAnswerOnce) {
    ui::SilentUserDialogs user;  // the closing messages differ with the moment of the kill
    for (const Vendor& v : {Vendor{"RR", runRr}, Vendor{"SRS", runSrs}}) {
        SCOPED_TRACE(v.what);
        std::map<std::string, int> expected;
        std::vector<std::string> ksrs, orders;
        auto state = [&](TMyDataModule& dm) {
            ksrs = ksrRows(dm);
            orders = {orderRow(dm, 2001), orderRow(dm, 2002)};
            return liveParties(dm);
        };
        {
            DataFolderFixture ws;
            auto dm = ws.openModule();
            insertOrders({{2001, "LL", "CA"}, {2002, "SB", "CA"}});
            v.merge(*dm, ws, {});
            expected = state(*dm);
        }
        ASSERT_EQ(expected.size(), 3u);
        ASSERT_EQ(ksrs.size(), 2u);
        const std::vector<std::string> wholeKsrs = ksrs, wholeOrders = orders;
        bool finished = false;
        int killed = 0;
        for (int64_t n = 1; !finished && n < 400; n += 2) {
            SCOPED_TRACE(n);
            DataFolderFixture ws;
            {
                auto dm = ws.openModule();
                insertOrders({{2001, "LL", "CA"}, {2002, "SB", "CA"}});
            }
            // The merge, on its own open of the tables, killed at its n-th write.
            finished = RunKilledAtWrite(ws, n, [&](TMyDataModule& dm) { v.merge(dm, ws, {}); });
            if (!finished) ++killed;
            auto dm = ws.openModule();
            v.merge(*dm, ws, {});
            EXPECT_EQ(state(*dm), expected);
            EXPECT_EQ(ksrs, wholeKsrs);
            EXPECT_EQ(orders, wholeOrders);
        }
        EXPECT_TRUE(finished);
        EXPECT_GT(killed, 5);
    }
}

// Another workstation merging the same answer at the same moment: it holds KSR.DBF's append
// lock, and stores the answer's record after this merge has looked for it and before this
// merge gets the lock. The record is then stored once, not twice.
class OtherWorkstationStoring {
  public:
    OtherWorkstationStoring(const std::string& folder, int order, const std::string& control,
                            const std::string& data) {
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            char ok = 'n';
            try {
                TXbDataSet ds;
                ds.SetDatabaseName(folder);
                ds.SetTableName("KSR.DBF");
                ds.SetIndexFiles({"KSR.CDX"});
                ds.SetLockProtocol(TxbLokProtocol::FoxLock);
                ds.Open();
                if (ds.Handler()->LockHeader()) ok = 'y';
                (void)!::write(ready[1], &ok, 1);
                char c;
                if (::read(go[0], &c, 1) == 1) {
                    // Long enough for the look, well within the lock's wait.
                    ::usleep(400 * 1000);
                    rec::editAndPost(ds, true, [&] {
                        rec::putText(ds, "ORDER", std::to_string(order));
                        rec::putText(ds, "CONTROL", control);
                        rec::putText(ds, "DATA", data);
                    });
                }
                ds.Handler()->ReleaseTableLock();
                ds.Close();
            } catch (...) {
                (void)!::write(ready[1], &ok, 1);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        go_ = go[1];
        char c = 'n';
        holding_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
    }
    ~OtherWorkstationStoring() { finish(); }
    bool holding() const { return holding_; }
    // Once: the child reads no second word.
    void store() {
        if (go_ >= 0 && !told_) (void)!::write(go_, "g", 1);
        told_ = true;
    }
    void finish() {
        if (child_ <= 0) return;
        ::close(go_);
        go_ = -1;
        ::waitpid(child_, nullptr, 0);
        child_ = -1;
    }

  private:
    pid_t child_ = -1;
    int go_ = -1;
    bool holding_ = false, told_ = false;
};

TEST(MergeKill, TwoWorkstationsMergingOneAnswerAtOnceStoreItOnce) {
    ui::SilentUserDialogs user;
    for (const Vendor& v : {Vendor{"RR", runRr}, Vendor{"SRS", runSrs}}) {
        SCOPED_TRACE(v.what);
        std::vector<std::string> data;
        std::string control;
        {
            DataFolderFixture ws;
            auto dm = ws.openModule();
            insertOrders({{2001, "LL", "CA"}, {2002, "SB", "CA"}});
            v.merge(*dm, ws, {});
            const std::vector<std::string> rows = ksrRows(*dm, &data);
            ASSERT_EQ(rows.size(), 2u);
            control = rows[0].substr(5, rows[0].find('|', 5) - 5);
        }
        DataFolderFixture ws;
        auto dm = ws.openModule();
        insertOrders({{2001, "LL", "CA"}, {2002, "SB", "CA"}});
        OtherWorkstationStoring other(ws.dataFolder(), 2001, control, data[0]);
        ASSERT_TRUE(other.holding());
        MergeProgress p;
        // Once the first answer is read, before it is looked for.
        p.reading = p.merging = [&](const std::string& text) {
            if (text.starts_with("Reading + ") || text.starts_with("Merging + ")) other.store();
        };
        v.merge(*dm, ws, p);
        other.finish();
        const std::vector<std::string> rows = ksrRows(*dm);
        EXPECT_EQ(std::count_if(
                      rows.begin(), rows.end(),
                      [&](const std::string& r) { return r.starts_with("2001|" + control + "|"); }),
                  1);
        EXPECT_EQ(rows.size(), 2u);
    }
}

// Another workstation's merge takes the file away while this one merges it: the closing message
// says so, rather than that the file stays for another merge.
TEST(MergeKill, AFileTakenAwayWhileItMergesIsSaidToBeGone) {
    struct Case {
        Vendor vendor;
        std::function<std::string(const DataFolderFixture&)> file;
    };
    const Case cases[] = {
        {{"RR", runRr},
         [](const DataFolderFixture& ws) { return ws.tempFolder() + "rr/RESPONSE.MVR"; }},
        {{"SRS", runSrs},
         [](const DataFolderFixture& ws) { return ws.dataFolder() + "ANS0613.ABC"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vendor.what);
        DataFolderFixture ws;
        ui::ScriptedUserDialogs user;
        auto dm = ws.openModule();
        insertOrders({{2001, "LL", "CA"}, {2002, "SB", "CA"}});
        const std::string file = c.file(ws);
        user.expectMessage(ui::MessageKind::Information,
                           QString::fromStdString(
                               "Merge Not Complete: \r\r2 Records Merged.\r\rFile " +
                               paths::windowsForm(file) + " was moved away while it was merged."));
        MergeProgress p;
        p.end = [&] { std::filesystem::rename(file, ws.tempFolder() + "taken"); };
        c.vendor.merge(*dm, ws, p);
        EXPECT_EQ(user.pending(), 0);
        EXPECT_EQ(ksrRows(*dm).size(), 2u);
    }
}

}  // namespace

}  // namespace merge_kill_test
