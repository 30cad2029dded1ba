#include "data/data_module.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/dataset_settings.h"
#include "data/table_dictionary.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"

namespace fs = std::filesystem;
using ui::MessageKind;
using ui::ScriptedUserDialogs;

namespace {

QString openFailed(const std::string& word) {
    return QString::fromStdString("Problem opening " + word + " table.");
}

TEST(DataModule, AFreshDataFolderOpensEveryTableWithoutAMessage) {
    DataFolderFixture ws;
    ScriptedUserDialogs user;  // no message expected
    auto dm = ws.openModule();

    EXPECT_EQ(dm->DataFolder(), "Q:\\Voskard");
    EXPECT_EQ(dm->tbOrders.DatabaseName(), "Q:\\Voskard");
    EXPECT_EQ(dm->tbESheets.DatabaseName(), ws.tempFolder());
    EXPECT_EQ(dm->IniOrder, 1234);
    EXPECT_EQ(dm->AckMode, "Disbled");
    for (const datadict::OpenStep& step : datadict::openOrder())
        EXPECT_TRUE(dm->Dataset(step.dataset)->Active()) << step.dataset;
    // Billing opens its own two.
    EXPECT_FALSE(dm->tbInvOrders.Active());
    EXPECT_FALSE(dm->tbInvDetail.Active());
    // Its DMV2 is the file's column, whatever width billing once declared for it.
    dm->tbInvOrders.Open();
    EXPECT_EQ(dm->tbInvOrders.FieldByName("DMV2").Size(), 22);
    dm->tbInvOrders.Close();

    // The quick-entry sheet was made in the private temporary folder, with its own columns.
    EXPECT_TRUE(fs::exists(ws.tempFolder() + "esheets.DBF"));
    EXPECT_FALSE(fs::exists(ws.dataFolder() + "esheets.DBF"));
    const datadict::TableDef& sheet = *datadict::findTable("esheets.DBF");
    ASSERT_EQ(dm->tbESheets.FieldCount(), static_cast<int>(sheet.columns.size()));
    for (size_t i = 0; i < sheet.columns.size(); ++i)
        EXPECT_EQ(dm->tbESheets.Fields(static_cast<int>(i)).FieldName(), sheet.columns[i].name);

    // The start rows of the maker are there, under the tag each dataset starts with.
    EXPECT_EQ(dm->tbControl.FieldByName("ORDER").AsInteger(), 1000);
    EXPECT_EQ(dm->tbOrders.IndexName(), "JB");

    dm->CloseDatabases();
    for (const datadict::OpenStep& step : datadict::openOrder())
        EXPECT_FALSE(dm->Dataset(step.dataset)->Active()) << step.dataset;
    dm->OpenDatabases();
    EXPECT_TRUE(dm->tbKSRs.Active());
}

TEST(DataModule, AMissingDataFolderReportsEveryTableButTheQuickEntrySheetInOrder) {
    DataFolderFixture ws(/*makeDataFolder=*/false);
    ScriptedUserDialogs user;
    int expected = 0;
    for (const datadict::OpenStep& step : datadict::openOrder()) {
        if (step.dataset == "tbESheets") continue;
        user.expectMessage(MessageKind::Information, openFailed(step.word));
        ++expected;
    }
    EXPECT_EQ(expected, 27);
    auto dm = ws.openModule();
    EXPECT_EQ(user.pending(), 0);
    EXPECT_TRUE(dm->tbESheets.Active());
    EXPECT_FALSE(dm->tbOrders.Active());
    // Closing tables that never opened is no failure.
    dm->CloseDatabases();
}

TEST(DataModule, OneMissingTableGivesExactlyItsMessage) {
    DataFolderFixture ws;
    fs::remove(ws.dataFolder() + "KSR.DBF");
    ScriptedUserDialogs user;
    user.expectMessage(MessageKind::Information, "Problem opening KSRs table.");
    auto dm = ws.openModule();
    EXPECT_FALSE(dm->tbKSRs.Active());
    EXPECT_TRUE(dm->tbRLI.Active());
    EXPECT_TRUE(dm->tbCustomerInvoices.Active());
}

TEST(DataModule, TheQuickEntrySheetKeepsItsRowsAcrossCloseAndOpen) {
    DataFolderFixture ws;
    ScriptedUserDialogs user;
    auto dm = ws.openModule();
    dm->tbESheets.Append();
    dm->tbESheets.FieldByName("LIC").SetAsString("7ABC123");
    dm->tbESheets.Post();
    dm->CloseDatabases();
    dm->OpenDatabases();
    ASSERT_EQ(dm->tbESheets.RecordCount(), 1);
    EXPECT_EQ(dm->tbESheets.FieldByName("LIC").AsString(), "7ABC123");

    // A second module (the next start) finds the sheet and does not make it anew.
    dm.reset();
    auto next = ws.openModule();
    EXPECT_EQ(next->tbESheets.RecordCount(), 1);
}

TEST(DataModule, PutPathWritesTheFolderBack) {
    DataFolderFixture ws;
    ScriptedUserDialogs user;
    auto dm = ws.openModule();
    dm->DataDrive = "R";
    dm->DataPath = "\\Other";
    dm->IniOrder = 2001;
    dm->PutPath();
    dm->GetPath();
    EXPECT_EQ(dm->DataFolder(), "R:\\Other");
    EXPECT_EQ(dm->IniOrder, 2001);
}

}  // namespace
