/*
 * Tests the data module's opening, closing and settings write-back on a folder that
 * DataFolderFixture makes with a settings file, with ScriptedUserDialogs holding the messages each
 * case expects. The StartupCheck test runs a table of cases: each spoils a fresh fixture, builds
 * the module in Collect mode and checks that StartupProblem's text holds the expected parts in
 * order. remade and without rebuild a table from a changed copy of its description to stand for an
 * older or damaged folder.
 */
#include "data/data_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "data/data_folder_maker.h"
#include "data/dataset_settings.h"
#include "data/startup_check.h"
#include "data/table_dictionary.h"
#include "platform/paths/windows_path.h"
#include "platform/tests/support/scratch_dir.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"

namespace data_module_test {

namespace fs = std::filesystem;
using ui::MessageKind;
using ui::ScriptedUserDialogs;

namespace {

// Builds the exact text shown when a table fails to open, from the step's word; "KSRs" gives
// "Problem opening KSRs table.".
QString openFailed(const std::string& word) {
    return QString::fromStdString("Problem opening " + word + " table.");
}

TEST(DataModule, AFreshDataFolderOpensEveryTableWithoutAMessage) {
    DataFolderFixture ws;
    ScriptedUserDialogs user;  // no message expected
    auto dm = ws.openModule();

    // The datasets keep the settings' drive-letter spelling, while the sheet dataset names the
    // fixture's real temporary folder.
    EXPECT_EQ(dm->DataFolder(), "Q:\\Voskard");
    EXPECT_EQ(dm->tbOrders.DatabaseName(), "Q:\\Voskard");
    EXPECT_EQ(dm->tbESheets.DatabaseName(), ws.tempFolder());
    EXPECT_EQ(dm->IniOrder, 1234);
    EXPECT_EQ(dm->AckMode, "Disbled");
    // Every step of the open order is active, the sheet included.
    for (const datadict::OpenStep& step : datadict::openOrder())
        EXPECT_TRUE(dm->Dataset(step.dataset)->Active()) << step.dataset;
    // Billing opens its own two.
    EXPECT_FALSE(dm->tbInvOrders.Active());
    EXPECT_FALSE(dm->tbInvDetail.Active());
    // Its DMV2 is the file's column, whatever width billing once declared for it.
    dm->tbInvOrders.Open();
    // 22 is the width orderColumns gives DMV2, so billing's dataset takes the width from the file.
    EXPECT_EQ(dm->tbInvOrders.FieldByName("DMV2").Size(), 22);
    dm->tbInvOrders.Close();

    // The quick-entry sheet was made in the private temporary folder, with its own columns.
    EXPECT_TRUE(fs::exists(ws.tempFolder() + "esheets.DBF"));
    EXPECT_FALSE(fs::exists(ws.dataFolder() + "esheets.DBF"));
    const datadict::TableDef& sheet = *datadict::findTable("esheets.DBF");
    // The sheet is made from its description, so the field count and the names in order must match
    // it exactly.
    ASSERT_EQ(dm->tbESheets.FieldCount(), static_cast<int>(sheet.columns.size()));
    for (size_t i = 0; i < sheet.columns.size(); ++i)
        EXPECT_EQ(dm->tbESheets.Fields(static_cast<int>(i)).FieldName(), sheet.columns[i].name);

    // The start rows of the maker are there, under the tag each dataset starts with.
    EXPECT_EQ(dm->tbControl.FieldByName("ORDER").AsInteger(), 1000);
    EXPECT_EQ(dm->tbOrders.IndexName(), "JB");

    dm->CloseDatabases();
    for (const datadict::OpenStep& step : datadict::openOrder())
        EXPECT_FALSE(dm->Dataset(step.dataset)->Active()) << step.dataset;
    // Reopening after CloseDatabases must work, not only the first opening.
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
    // Every step except the sheet, which lives in the temporary folder and still opens, must give
    // one message in open order.
    EXPECT_EQ(expected, 27);
    auto dm = ws.openModule();
    // No expectation is left over, so every table's message was shown.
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
    // Only KSR.DBF's message is expected; its neighbours in the order must still open.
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
    // PutPath writes drive "R" and path "\\Other" to the settings, and GetPath reads them back as
    // the joined folder.
    EXPECT_EQ(dm->DataFolder(), "R:\\Other");
    EXPECT_EQ(dm->IniOrder, 2001);
}

}  // namespace

namespace {

// The table `fileName` of the folder made anew from its description with `change` applied.
void remade(DataFolderFixture& ws, const std::string& fileName,
            const std::function<void(datadict::TableDef&)>& change) {
    // Works on a copy, so the shared description returned by findTable stays unchanged for later
    // cases.
    datadict::TableDef def = *datadict::findTable(fileName);
    change(def);
    // Table and index are recreated over the fixture's files, so the spoiled folder differs only
    // in this table's layout.
    datadict::CreateTableFile(def, ws.dataFolder());
    datadict::CreateIndexFile(def, ws.dataFolder());
}

void without(datadict::TableDef& def, const std::vector<std::string>& columns) {
    // Matches names exactly, unlike the dictionary's lookups that ignore case, so callers pass
    // upper-case names.
    std::erase_if(def.columns, [&](const datadict::ColumnDef& c) {
        return std::find(columns.begin(), columns.end(), c.name) != columns.end();
    });
}

}  // namespace

TEST(StartupCheck, EveryStartUpFaultIsOneMessageNamingTheSettingsFileAndTheDataFolder) {
    // makerCommand puts a canonical path in the message, so the expected path is canonicalised too
    // for the strings to compare.
    const std::string maker = fs::canonical(std::string(CLAIMDESK_BINARY_DIR) +
                                            "/tools/make-data-folder/make-data-folder")
                                  .string();
    struct Case {
        const char* name;
        std::function<void(DataFolderFixture&)> spoil;
        std::vector<std::string> said;  // parts of the message, in this order; none: no message
        bool notAsRoot = false;         // the superuser writes anywhere
    } cases[] = {
        {"a sound folder", [](DataFolderFixture&) {}, {}},
        {"no settings file",
         [](DataFolderFixture& ws) { fs::remove(ws.settingsFile()); },
         {"It does not exist, so the standard settings were used.", "Data folder: C:\\Voskard",
          "The data folder does not exist."}},
        {"a settings file of garbage",
         [](DataFolderFixture& ws) {
             // The explicit length keeps every byte, including the embedded zero a plain literal
             // would stop at.
             writeFile(ws.settingsFile(), std::string("\x7f\x01\xff\0[", 5));
         },
         {"It has no [Database] section", "Data folder: C:\\Voskard",
          "The data folder does not exist."}},
        // The command shown runs from anywhere: the tool where the build put it.
        {"no data folder",
         [](DataFolderFixture& ws) { fs::remove_all(ws.dataFolder()); },
         {"Data folder: Q:\\Voskard", "The data folder does not exist.",
          "This command makes a new, empty one:\r\n" + maker + " /"}},
        {"an empty data folder",
         [](DataFolderFixture& ws) {
             // The folder itself stays; only its entries go, so folderFault passes and
             // contentsFault finds it empty.
             for (const auto& entry : fs::directory_iterator(ws.dataFolder()))
                 fs::remove_all(entry.path());
         },
         {"Data folder: Q:\\Voskard",
          "The data folder is empty. This command makes it a new data folder:\r\n" + maker + " /"}},
        // Every table opens, but the making never finished (its start rows may be missing).
        {"a making cut short",
         [](DataFolderFixture& ws) {
             // The entry's name counts as an unfinished mark, so the folder is reported unfinished
             // even though every table opens.
             fs::create_directory(ws.dataFolder() + ".make-data-folder-x1");
         },
         {"Data folder: Q:\\Voskard", "The data folder is unfinished",
          "This command finishes it:\r\n" + maker + " /"}},
        {"a file in place of the folder",
         [](DataFolderFixture& ws) {
             fs::remove_all(ws.dataFolder());
             // Dropping the trailing separator writes a plain file at the folder's own path.
             writeFile(ws.dataFolder().substr(0, ws.dataFolder().size() - 1), "x");
         },
         {"Data folder: Q:\\Voskard", "The data folder is not a folder."}},
        {"a missing table",
         [](DataFolderFixture& ws) { fs::remove(ws.dataFolder() + "KSR.DBF"); },
         {"These tables could not be opened:", "KSR.DBF: Cannot find file"}},
        {"a damaged index",
         [](DataFolderFixture& ws) {
             // Overwriting the index with junk makes JOB.DBF fail, with the reason naming JOB.CDX.
             writeFile(ws.dataFolder() + "JOB.CDX", std::string(700, 'x'));
         },
         {"These tables could not be opened:", "JOB.DBF: ", "JOB.CDX"}},
        {"a missing memo file",
         [](DataFolderFixture& ws) { fs::remove(ws.dataFolder() + "JOB.FPT"); },
         {"These tables could not be opened:", "JOB.DBF: ", "JOB.FPT"}},
        {"a missing index file",
         [](DataFolderFixture& ws) { fs::remove(ws.dataFolder() + "STATMENT.CDX"); },
         {"These tables could not be opened:", "STATMENT.DBF: ", "STATMENT.CDX"}},
        // An older folder: the program does without these columns.
        {"customers and ledger of an older folder",
         [](DataFolderFixture& ws) {
             // Dropping only optional columns, and turning NOTES into a memo, must leave the
             // folder acceptable with no message.
             remade(ws, "CUSTOMER.DBF", [](auto& def) {
                 without(def, {"ACKFEE", "DISMANTLER", "USENEWBS", "USENOTICE"});
             });
             remade(ws, "STATMENT.DBF", [](auto& def) {
                 for (auto& c : def.columns)
                     if (c.name == "NOTES") c = {"NOTES", datadict::ColumnKind::Memo, 10, 0};
             });
         },
         {}},
        {"a column the program needs",
         [](DataFolderFixture& ws) {
             // BLOCKSTR is a needed column, so fieldDifference's sentence becomes the table's
             // reason.
             remade(ws, "CUSTOMER.DBF", [](auto& def) { without(def, {"BLOCKSTR"}); });
         },
         {"These tables could not be opened:", "CUSTOMER.DBF: it has no field BLOCKSTR."}},
        {"a folder this user cannot write",
         [](DataFolderFixture& ws) {
             // Read and search rights without write make folderFault's access check fail.
             fs::permissions(ws.dataFolder(), fs::perms::owner_read | fs::perms::owner_exec);
         },
         {"Data folder: Q:\\Voskard", "The data folder cannot be written to"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The superuser passes access checks whatever the permissions, so this case is skipped for
        // it.
        if (c.notAsRoot && ::geteuid() == 0) continue;
        DataFolderFixture ws;
        const ScratchDir drives;
        // Drive C is mapped to an empty scratch folder, so the cases that fall back to standard
        // settings find no data folder there.
        paths::setDriveRoot('C', drives.path());
        c.spoil(ws);
        ScriptedUserDialogs user;  // nothing is shown while the tables open
        // StartupProblem needs a module built with Collect, so problems are gathered instead of
        // shown.
        TMyDataModule dm(ws.settingsFile(), TMyDataModule::OpenReport::Collect);
        const std::string text = StartupProblem(dm);
        // Write rights come back before any check so the fixture can remove its folder afterwards.
        if (c.notAsRoot) fs::permissions(ws.dataFolder(), fs::perms::owner_all);
        if (c.said.empty()) {
            EXPECT_EQ(text, "");
            continue;
        }
        EXPECT_EQ(
            text.rfind("Telvora Claimdesk cannot start.\r\n\r\nSettings file: " + ws.settingsFile(),
                       0),
            0u)
            << text;
        size_t at = 0;
        for (const std::string& part : c.said) {
            const size_t found = text.find(part, at);
            EXPECT_NE(found, std::string::npos) << part << " in " << text;
            // Each search starts after the previous match, so the parts must occur in the listed
            // order.
            if (found != std::string::npos) at = found + part.size();
        }
        EXPECT_NE(text.find("Correct the settings file or the data folder"), std::string::npos);
        // A folder fault is said once, never table by table.
        if (std::any_of(c.said.begin(), c.said.end(), [](const std::string& part) {
                return part.find("The data folder") != std::string::npos;
            })) {
            // A folder fault replaces the table list rather than adding to it.
            EXPECT_EQ(text.find("These tables"), std::string::npos);
        }
    }
}

}  // namespace data_module_test
