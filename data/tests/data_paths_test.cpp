/*
 * Tests reading and writing the data-location settings kept in an INI file, and the private
 * temporary folder. Each test gets a fresh temporary folder that holds the INI path. Teardown
 * clears any drive-root mapping the test set and deletes the folder, so neither leaks into later
 * tests. GetPath must fall back to defaults when the file or its Database section is absent, and
 * must never create or alter the file. PutPath must rewrite its own keys and leave every other
 * line in place.
 */
#include "data/data_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths/windows_path.h"
#include "platform/testing/test_temp_folder.h"

namespace data_paths_test {

namespace fs = std::filesystem;

namespace {

class DataPathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = TestTempFolder("datapaths");
        ini_ = (dir_ / "CLAIMDESK.INI").string();
    }
    void TearDown() override {
        paths::clearDriveRoots();
        fs::remove_all(dir_);
    }
    void writeIni(const std::string& text) { std::ofstream(ini_) << text; }
    std::string readIni() const {
        std::ifstream in(ini_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
    std::string ini_;
};

// Three inputs must all yield the defaults: no file at all (the empty text skips the write), a
// file with only another section, and a Database section without the path keys.
TEST_F(DataPathsTest, DefaultsWithoutFileOrSectionAndNothingWritten) {
    for (const char* text : {"", "[Other]\nDrive=Q\n", "[Database]\nMVRVendor=RRR\n"}) {
        if (*text) writeIni(text);
        DataPathSettings s = GetPath(ini_);
        EXPECT_EQ(s.DataDrive, "C");
        EXPECT_EQ(s.DataPath, "\\Voskard");
        EXPECT_EQ(s.IniOrder, 1001);
        EXPECT_EQ(s.AckMode, "Disbled");
        EXPECT_EQ(s.DataFolder(), "C:\\Voskard");
    }
    // Only the last text was written, so reading it back unchanged shows that GetPath never
    // rewrites an existing file.
    EXPECT_EQ(readIni(), "[Database]\nMVRVendor=RRR\n");
    // Removing the file and reading again checks that a read with no file creates none.
    fs::remove(ini_);
    GetPath(ini_);
    EXPECT_FALSE(fs::exists(ini_));
}

// A lower-case section and keys in mixed case must still be read. Drive Q plus path \Liens\Data
// gives Q:\Liens\Data.
TEST_F(DataPathsTest, ReadsTheSectionInAnyCaseAndMapsTheDrive) {
    writeIni("[database]\nPATH=\\Liens\\Data\ndrive=Q\nOrder=2040\nMVRVendor=SRS\n");
    DataPathSettings s = GetPath(ini_);
    EXPECT_EQ(s.DataFolder(), "Q:\\Liens\\Data");
    EXPECT_EQ(s.IniOrder, 2040);
    // Once Q maps to the test folder, LocalDataFolder turns the same settings into
    // dir_/Liens/Data.
    paths::setDriveRoot('Q', dir_.string());
    EXPECT_EQ(s.LocalDataFolder(), (dir_ / "Liens" / "Data").string());
}

TEST_F(DataPathsTest, PutPathWritesThreeKeysAndKeepsTheRest) {
    // The leading comment, an unrelated key in the same section, and an Order key under another
    // section must all survive the write.
    writeIni("; site settings\n[Database]\nMVRVendor=SRS\nDrive=C\n[ADMIN]\nOrder=1500\n");
    DataPathSettings s;
    s.DataDrive = "D";
    s.DataPath = "\\Lien Data";
    s.IniOrder = 77;
    PutPath(s, ini_);
    DataPathSettings back = GetPath(ini_);
    EXPECT_EQ(back.DataDrive, "D");
    EXPECT_EQ(back.DataPath, "\\Lien Data");
    EXPECT_EQ(back.IniOrder, 77);
    std::string text = readIni();
    EXPECT_NE(text.find("; site settings"), std::string::npos);
    EXPECT_NE(text.find("MVRVendor=SRS"), std::string::npos);
    EXPECT_NE(text.find("[ADMIN]\nOrder=1500"), std::string::npos);
}

// The folder must be a directory owned by the running user with mode 0700. It must end in '/' so a
// file name can be appended directly.
TEST_F(DataPathsTest, TempFolderIsPrivateAndEndsWithASeparator) {
    std::string folder = GetTempFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    struct stat st;
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

}  // namespace

}  // namespace data_paths_test
