/*
 * Tests FileCopy, which copies one file to another and reports success as a bool. Each test works
 * in a fresh temporary folder, which teardown removes along with any drive-root mappings. The
 * cases cover byte-exact content with the modification time and permissions carried over, and an
 * empty source. They also cover refusal to copy onto the source under another spelling, names that
 * differ only in case, and failures that leave no copy. Windows-style drive paths are resolved
 * through a mapped drive root.
 */
#include "data/file_copy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths/windows_path.h"
#include "platform/testing/test_temp_folder.h"

namespace file_copy_test {

namespace fs = std::filesystem;

namespace {

class FileCopyTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = TestTempFolder("filecopy"); }
    void TearDown() override {
        paths::clearDriveRoots();
        fs::remove_all(dir_);
    }

    // Joins a file name onto the test folder.
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static void write(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

TEST_F(FileCopyTest, CopiesEveryByteAndKeepsDateAndPermissions) {
    std::string bytes;
    // Multiplying by 7 cycles i through all 256 byte values, zero included. 5000 bytes is not a
    // whole number of blocks, so both binary content and a partial tail are checked.
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(i * 7);  // not whole blocks
    write(path("JOB.DBF"), bytes);
    // The target is longer than the source, so any bytes left past 5000 would fail the content
    // check.
    write(path("copy.dbf"), std::string(9000, 'x'));  // replaced, not overwritten in place
    auto stamp = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(path("JOB.DBF"), stamp);
    // The source has no write permission, and the copy must end with that same read-only mode
    // after its content is written.
    fs::permissions(path("JOB.DBF"), fs::perms::owner_read | fs::perms::group_read);

    ASSERT_TRUE(FileCopy(path("JOB.DBF"), path("copy.dbf")));
    EXPECT_EQ(read(path("copy.dbf")), bytes);
    EXPECT_EQ(fs::last_write_time(path("copy.dbf")), stamp);
    EXPECT_EQ(fs::status(path("copy.dbf")).permissions(),
              fs::perms::owner_read | fs::perms::group_read);
}

TEST_F(FileCopyTest, EmptySourceGivesEmptyCopy) {
    write(path("empty"), "");
    ASSERT_TRUE(FileCopy(path("empty"), path("copy")));
    EXPECT_TRUE(fs::exists(path("copy")));
    EXPECT_EQ(fs::file_size(path("copy")), 0u);
}

TEST_F(FileCopyTest, SameFileIsRefusedAndLeftAlone) {
    write(path("JOB.DBF"), "rows");
    EXPECT_FALSE(FileCopy(path("JOB.DBF"), path("JOB.DBF")));
    // Another spelling of the same file: creating the copy would empty the source.
    EXPECT_FALSE(FileCopy(path("JOB.DBF"), path("job.dbf")));
    // A path running through "/./" must also be recognised as the source itself.
    EXPECT_FALSE(FileCopy(path("JOB.DBF"), dir_.string() + "/./JOB.DBF"));
    EXPECT_EQ(read(path("JOB.DBF")), "rows");
}

// Unlike the job.dbf case above, both spellings exist here, so they count as distinct files and
// the copy goes ahead.
TEST_F(FileCopyTest, NamesDifferingInCaseAreDifferentFilesWhenBothExist) {
    write(path("a.txt"), "lower");
    write(path("A.TXT"), "upper");
    ASSERT_TRUE(FileCopy(path("a.txt"), path("A.TXT")));
    EXPECT_EQ(read(path("A.TXT")), "lower");
}

// A missing source, a missing target folder and a directory as source must each return false. The
// first case must also create no target.
TEST_F(FileCopyTest, FailuresReturnFalseAndLeaveNoCopy) {
    EXPECT_FALSE(FileCopy(path("missing"), path("copy")));
    EXPECT_FALSE(fs::exists(path("copy")));
    write(path("src"), "data");
    EXPECT_FALSE(FileCopy(path("src"), path("no-such-folder/copy")));
    fs::create_directories(path("folder"));
    EXPECT_FALSE(FileCopy(path("folder"), path("copy")));
}

TEST_F(FileCopyTest, WindowsNamesMapThroughTheDriveRoot) {
    // With Q: mapped to the test folder, the lower-case customer.dbf must find CUSTOMER.DBF, and
    // the backslash path must land in the same folder.
    paths::setDriveRoot('Q', dir_.string());
    write(path("CUSTOMER.DBF"), "customers");
    ASSERT_TRUE(FileCopy("Q:\\customer.dbf", "Q:\\BACKUP.DBF"));
    EXPECT_EQ(read(path("BACKUP.DBF")), "customers");
}

}  // namespace

}  // namespace file_copy_test
