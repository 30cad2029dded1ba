#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/data_module.h"
#include "dmv/srs_merge.h"
#include "platform/tests/support/other_file_system.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/dmv_test_records.h"
#include "support/merge_test_tables.h"
#include "xb_fault.h"

namespace merge_moves_test {

namespace {

using ui::MessageKind;

const TDateTime kNow = dates::EncodeDate(2026, 12, 15) + dates::EncodeTime(10, 30, 0, 0);

std::string oneAnswer(int order) {
    return recordLine("000001", "IR", {{15, "121526"}, {67, std::to_string(order)}}) + "\r\n" +
           recordLine("000001", "A2", {{9, "OWNER"}, {69, "FRESNO"}}) + "\r\n";
}

// An answer file picked on another file system (a USB stick) is merged, and once merged whole
// it is moved to Merged: copied there whole, then removed from where it was picked.
TEST(MergeMoves, AnAnswerFileFromAnotherFileSystemIsMergedAndMoved) {
    DataFolderFixture ws;
    const OtherFileSystemDir stick(ws.dataFolder());
    if (stick.path().empty()) GTEST_SKIP() << stick.why();
    ui::ScriptedUserDialogs user;
    std::unique_ptr<TMyDataModule> dm = ws.openModule();
    insertOrders({{1001, "SL", "CA"}});
    const std::string file = stick.file("ANS0613.ABC");
    writeBytes(file, oneAnswer(1001));
    user.expectMessage(MessageKind::Information,
                       "Merge Complete: \r\r1 Records Merged.\r\rFile E:\\ANS0613.ABC moved to "
                       "Q:\\Voskard\\Merged\\20261215103000\\ANS0613.ABC.");
    SrsMergeOptions o;
    o.MergeDate = file;
    o.Shown = "E:\\ANS0613.ABC";
    o.Clock = [] { return kNow; };
    EXPECT_EQ(SrsMerge(*dm, o).Run(), 1);
    EXPECT_EQ(user.pending(), 0);
    EXPECT_EQ(ksrRows(*dm).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(folderEntries(stick.path()), std::vector<std::string>{});
    EXPECT_EQ(readBytes(ws.dataFolder() + "Merged/20261215103000/ANS0613.ABC"), oneAnswer(1001));
    EXPECT_EQ(folderEntries(ws.dataFolder() + "Merged/20261215103000"),
              std::vector<std::string>{"ANS0613.ABC"});
}

// A full disk at any write of a merge is told in plain words, with the answer file the office
// picked, never by a file of the data folder the office never named.
TEST(MergeMoves, AFullDiskIsToldInPlainWords) {
    bool passedTheLastWrite = false;
    int told = 0;
    for (int64_t n = 1; !passedTheLastWrite; ++n) {
        SCOPED_TRACE(n);
        DataFolderFixture ws;
        ui::SilentUserDialogs user;
        std::unique_ptr<TMyDataModule> dm = ws.openModule();
        insertOrders({{1001, "SL", "CA"}});
        const std::string file = ws.dataFolder() + "ANS0613.ABC";
        writeBytes(file, oneAnswer(1001));
        SrsMergeOptions o;
        o.MergeDate = file;
        o.Shown = "ANS0613.ABC";
        o.Clock = [] { return kNow; };
        xbfault::SetPlan({xbfault::kWrite, n, xbfault::Action::Fail});
        SrsMerge(*dm, o).Run();
        passedTheLastWrite = !xbfault::Fired();
        xbfault::ClearPlan();
        const std::string shown = user.messages().join("\n").toStdString();
        EXPECT_EQ(shown.find("Error writing to"), std::string::npos) << shown;
        if (!passedTheLastWrite && ksrRows(*dm).empty()) {
            ++told;
            EXPECT_NE(shown.find(" in ANS0613.ABC"), std::string::npos) << shown;
            EXPECT_NE(shown.find(": The disk is full."), std::string::npos) << shown;
        }
        ASSERT_LT(n, 200);
    }
    EXPECT_GT(told, 0);
}

// A move to Merged that fails leaves no empty stamp folder behind, and names the file as the
// office picked it; the next merge moves it into the stamp folder of its moment.
TEST(MergeMoves, AFailedMoveLeavesNoStampFolder) {
    const auto merge = [](DataFolderFixture& ws, TMyDataModule& dm, int64_t failAt) {
        SrsMergeOptions o;
        o.MergeDate = ws.dataFolder() + "ANS0613.ABC";
        o.Shown = "E:\\ANS0613.ABC";
        o.Clock = [] { return kNow; };
        xbfault::SetPlan({xbfault::kRename, failAt, xbfault::Action::Fail});
        SrsMerge(dm, o).Run();
        const int64_t renames = xbfault::Counted();
        xbfault::ClearPlan();
        return renames;
    };
    // The move is the last rename of a merge.
    int64_t moveAt = 0;
    {
        DataFolderFixture ws;
        ui::SilentUserDialogs user;
        std::unique_ptr<TMyDataModule> dm = ws.openModule();
        insertOrders({{1001, "SL", "CA"}});
        writeBytes(ws.dataFolder() + "ANS0613.ABC", oneAnswer(1001));
        moveAt = merge(ws, *dm, INT64_MAX);
        ASSERT_GT(moveAt, 0);
    }
    DataFolderFixture ws;
    std::unique_ptr<TMyDataModule> dm = ws.openModule();
    insertOrders({{1001, "SL", "CA"}});
    const std::string file = ws.dataFolder() + "ANS0613.ABC";
    writeBytes(file, oneAnswer(1001));
    {
        ui::SilentUserDialogs user;
        merge(ws, *dm, moveAt);
        const std::string shown = user.messages().join("\n").toStdString();
        EXPECT_NE(shown.find("Unable to Move File E:\\ANS0613.ABC"), std::string::npos) << shown;
    }
    EXPECT_EQ(readBytes(file), oneAnswer(1001));
    EXPECT_EQ(folderEntries(ws.dataFolder() + "Merged"), std::vector<std::string>{});
    {
        ui::SilentUserDialogs user;
        merge(ws, *dm, INT64_MAX);
    }
    EXPECT_EQ(folderEntries(ws.dataFolder() + "Merged"),
              std::vector<std::string>{"20261215103000/"});
    EXPECT_EQ(readBytes(ws.dataFolder() + "Merged/20261215103000/ANS0613.ABC"), oneAnswer(1001));
}

// A tmpfs of `size` mounted on `point` for the test, unmounted at its end; mounted() is false
// where this user may not mount one.
class SmallDisk {
  public:
    SmallDisk(const std::string& point, const char* size) : point_(point) {
        std::filesystem::create_directories(point);
        mounted_ = ::mount("tmpfs", point.c_str(), "tmpfs", 0, size) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(point_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool readOnly() {
        return ::mount(nullptr, point_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

  private:
    std::string point_;
    bool mounted_ = false;
};

// An answer file merged whole that cannot be moved (picked on a stick that can only be read, or
// Merged on a full disk) stays whole where it was, leaves no part of itself in Merged, and the
// message says why in plain words.
TEST(MergeMoves, AnAnswerFileThatCannotBeMovedSaysWhy) {
    struct Case {
        const char* name;
        bool stickReadOnly;  // else Merged is on a disk too small for the file
        const char* why;
    } const cases[] = {
        {"stick that can only be read", true, ": The disk can only be read."},
        {"full disk under Merged", false, ": The disk is full."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolderFixture ws;
        const std::string merged = ws.dataFolder() + "Merged";
        const std::string stick = ws.dataFolder() + "../stick";
        SmallDisk disk(c.stickReadOnly ? stick : merged, "size=64k");
        if (!disk.mounted()) GTEST_SKIP() << "a tmpfs cannot be mounted here";
        if (!c.stickReadOnly) writeBytes(merged + "/filler", std::string(64 * 1024, 'f'));
        ui::SilentUserDialogs user;
        std::unique_ptr<TMyDataModule> dm = ws.openModule();
        insertOrders({{1001, "SL", "CA"}});
        const std::string answers = oneAnswer(1001);
        const std::string file = (c.stickReadOnly ? stick + "/" : ws.dataFolder()) + "ANS0613.ABC";
        writeBytes(file, answers);
        if (c.stickReadOnly) {
            ASSERT_TRUE(disk.readOnly());
        }
        SrsMergeOptions o;
        o.MergeDate = file;
        o.Shown = "E:\\ANS0613.ABC";
        o.Clock = [] { return kNow; };
        SrsMerge(*dm, o).Run();
        EXPECT_EQ(ksrRows(*dm).size(), 1u);
        const std::string shown = user.messages().join("\n").toStdString();
        const size_t told = shown.find("Unable to Move File E:\\ANS0613.ABC");
        ASSERT_NE(told, std::string::npos) << shown;
        EXPECT_NE(shown.find(c.why, told), std::string::npos) << shown;
        EXPECT_EQ(readBytes(file), answers);
        for (const auto& e : std::filesystem::recursive_directory_iterator(merged))
            EXPECT_EQ(e.path().filename(), "filler") << e.path();
    }
}

}  // namespace

}  // namespace merge_moves_test
