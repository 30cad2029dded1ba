#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dataset/tests/error_text.h"
#include "support/child_process.h"
#include "support/dataset_table.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_alias.h"
#include "xb_create_dataset.h"
#include "xb_dataset.h"

namespace dataset_creator_test {

// The table creator over a dataset, and the alias file that names dataset folders.

namespace {

struct Creator {
    TXbDataSet table;
    TCreateXbDataSet creator;
    std::vector<std::string> asked;
    bool answer = false;

    Creator(const std::string& dir, const std::string& name) {
        table.SetDatabaseName(dir);
        table.SetTableName(name);
        creator.SetDBFTable(&table);
        creator.SetDBFType(TxbDBFTypes::FoxPro2);
        creator.SetCreateFields(kSheetLines);
        creator.OnQuestion = [this](const std::string& q) {
            asked.push_back(q);
            return answer;
        };
    }
};

TEST(DataSetCreator, ReplacesWithoutAskingWhenAutomaticAndOpensTheTable) {
    const std::string dir = MakeTempFolder("creator-ds");
    WriteBytes(dir + "/esheets.DBF", "old");
    Creator c(dir, "esheets.DBF");
    c.creator.SetAutoOverwrite(true);
    EXPECT_TRUE(c.creator.CreateTable());
    EXPECT_TRUE(c.asked.empty());
    ASSERT_TRUE(c.table.Active());
    EXPECT_EQ(c.table.RecordCount(), 0);
    ASSERT_EQ(c.table.FieldCount(), 18);
    EXPECT_EQ(c.table.Fields(12).FieldName(), "TOWING");
    EXPECT_EQ(static_cast<uint8_t>(ReadBytes(dir + "/esheets.DBF")[0]), 0x03);
    EXPECT_FALSE(std::filesystem::exists(dir + "/esheets.fpt"));

    // Appending into the new table works at once.
    c.table.Append();
    c.table.FieldByName("LIC").SetAsString("ABC123");
    c.table.Post();
    EXPECT_EQ(c.table.RecordCount(), 1);
}

TEST(DataSetCreator, AnExistingTableIsReplacedOnlyWhenTheProgramAgrees) {
    const std::string dir = MakeTempFolder("creator-ask");
    // The name without extension still finds the table the writer would replace.
    for (const char* name : {"esheets.DBF", "esheets"}) {
        SCOPED_TRACE(name);
        WriteBytes(dir + "/esheets.DBF", "old");
        Creator c(dir, name);
        EXPECT_FALSE(c.creator.CreateTable());
        EXPECT_EQ(c.asked, std::vector<std::string>{"Table exists.  Do you want to overwrite?"});
        EXPECT_EQ(ReadBytes(dir + "/esheets.DBF"), "old");
        EXPECT_FALSE(c.table.Active());

        c.creator.OnQuestion = nullptr;  // nobody to ask: keep the table
        EXPECT_FALSE(c.creator.CreateTable());
        EXPECT_EQ(ReadBytes(dir + "/esheets.DBF"), "old");

        c.creator.OnQuestion = [](const std::string&) { return true; };
        EXPECT_TRUE(c.creator.CreateTable());
        EXPECT_TRUE(c.table.Active());
        EXPECT_EQ(c.table.FieldCount(), 18);
    }
}

TEST(DataSetCreator, RefusesWithoutWritingAnything) {
    const std::string dir = MakeTempFolder("creator-bad");
    TCreateXbDataSet lone;
    EXPECT_EQ(ErrorText([&] { lone.CreateTable(); }), "A table is not assigned to this object");

    Creator c(dir, "NEW.DBF");
    c.creator.SetCreateFields({"LIC;C;7;0", "lic;C;3;0"});
    EXPECT_EQ(ErrorText([&] { c.creator.CreateTable(); }), "Field list is invalid");
    EXPECT_FALSE(std::filesystem::exists(dir + "/NEW.DBF"));
    c.creator.SetCreateFields({});
    EXPECT_EQ(ErrorText([&] { c.creator.CreateTable(); }), "Field list is invalid");

    c.creator.SetCreateFields({"LIC;C;7;0"});
    EXPECT_TRUE(c.creator.CreateTable());
    EXPECT_EQ(ErrorText([&] { c.creator.CreateTable(); }),
              "Cannot perform this operation on an open table");

    Creator nowhere(dir + "/missing", "NEW.DBF");
    nowhere.creator.SetAutoOverwrite(true);
    EXPECT_NE(ErrorText([&] { nowhere.creator.CreateTable(); }), "");
    EXPECT_FALSE(nowhere.table.Active());
}

// The alias list is read once, at its first use, so only a fresh process shows what it read at
// start: the test below starts this program again with ALIAS_CHECK_FOLDER set, and then this
// check runs before any test and ends the process with its result (0 when every step holds).
int AliasListAtStart(const std::string& data) {
    try {
        std::string folder;
        if (!xbAliasFolder("spare", folder) || folder != "/spare") return 1;
        TXbDataSet ds;
        ds.SetDatabaseName("cLaImS");
        ds.SetTableName("JOB");
        if (ds.ResolveFolder() != data + "/") return 2;
        ds.Open();
        return ds.RecordCount() == 3 ? 0 : 3;
    } catch (...) {
        return 4;
    }
}

class AliasCheckInFreshProcess : public ::testing::Environment {
  public:
    void SetUp() override {
        if (const char* data = std::getenv("ALIAS_CHECK_FOLDER")) _exit(AliasListAtStart(data));
    }
};
[[maybe_unused]] ::testing::Environment* const kAliasCheck =
    ::testing::AddGlobalTestEnvironment(new AliasCheckInFreshProcess);

TEST(DataSetCreator, AliasFileNamesTheFolderOfADatabaseName) {
    const std::string config = MakeTempFolder("creator-cfg");
    const std::string data = MakeTempFolder("creator-data");
    std::filesystem::create_directories(config + "/claimdesk");
    WriteBytes(config + "/claimdesk/xbase.cfg",
               "[Other]\nclaims=/nowhere\n[Alias]\nClaims=" + data + "\nSpare = /spare \n");
    MakeDataSetTable(data, "JOB.DBF", 3);

    // Read once at start from the Windows folder: a fresh process (this program again, which
    // runs the check above before any test) sees the file.
    const int code = RunInChild([&] {
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("ALIAS_CHECK_FOLDER", data.c_str(), 1);
        execl("/proc/self/exe", "creator", static_cast<char*>(nullptr));
        return 97;
    });
    EXPECT_EQ(code, 0);

    // A missing file empties the list: names are folders of their own.
    xbAliasLoad(config + "/none.cfg");
    std::string folder;
    EXPECT_FALSE(xbAliasFolder("Claims", folder));
    xbAliasLoad(config + "/claimdesk/xbase.cfg");
    EXPECT_TRUE(xbAliasFolder("CLAIMS", folder));
    EXPECT_EQ(folder, data);
}

}  // namespace

}  // namespace dataset_creator_test
