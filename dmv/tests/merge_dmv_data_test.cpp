/*
 * Checks the merge entry point, MergeDMVData1Click, with scripted dialogs. The settings file picks
 * the vendor: MVRVendor=SRS picks SRS, and a settings file with no MVRVendor line picks RR. Each
 * path runs its dialog, stores KSR rows, moves the answer file and reports with an information
 * message. The window's close box during a merge stops it between answers, keeps the response file
 * and reports how far it got. A further test checks that both merges name the file read, and where
 * it went, in drive form when a drive's folder holds it and by local path otherwise. A fixed clock
 * gives every moved file the same time stamp.
 */
#include "dmv/merge_dmv_data.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "data/data_module.h"
#include "dmv/frm_merge.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/dmv_test_records.h"
#include "support/merge_test_tables.h"

namespace merge_dmv_data_test {

namespace {

using ui::MessageKind;

const TDateTime kNow = dates::EncodeDate(2026, 12, 15) + dates::EncodeTime(10, 30, 0, 0);

// One run of the entry point: the settings lines, the company code, the answer to the file prompt,
// the dialog expected, and the KSR rows expected afterwards.
struct EntryCase {
    const char* what;
    const char* settings;  // lines added to the settings file
    const char* cst;
    // True when the scripted open-file prompt returns the answers file; false returns an empty
    // path, as a cancel.
    bool chooseFile;
    const char* dialog;  // the dialog shown, empty when none
    std::vector<std::string> ksrs;
};

// With "srs" in lower case, "XYZ" or an empty value, no vendor is chosen: no dialog appears and
// nothing is stored. The vendor match is therefore letter-case exact.
TEST(MergeDmvData, TheVendorsMergeByTheSettings) {
    const EntryCase cases[] = {
        {"SRS", "MVRVendor=SRS\r\n", "ABC", true, "TfrmMerge", {"1001|13000001|1|20261215|F"}},
        {"SRS, file choice cancelled", "MVRVendor=SRS\r\n", "ABC", false, "", {}},
        {"SRS, a company code that names tables", "MVRVendor=SRS\r\n", "DBF", false, "", {}},
        {"RR by default, the response in any letter case",
         "[Vendor]\r\nFolder=Q:\\RR\r\n",
         "ABC",
         false,
         "TfrmMergeRR",
         {"1001|R000001|-1|20261210|T"}},
        {"another vendor", "MVRVendor=srs\r\n", "ABC", false, "", {}},
        {"a vendor nobody knows", "MVRVendor=XYZ\r\n", "ABC", false, "", {}},
        {"vendor left empty", "MVRVendor=\r\n", "ABC", false, "", {}},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder, module and dialog script for each case, so no stored row or leftover file
        // carries over.
        DataFolderFixture ws;
        ui::ScriptedUserDialogs user;
        std::unique_ptr<TMyDataModule> dm = ws.openModule();
        insertOrders({{1001, "SL", "CA"}});
        TXbDataSet& company = dm->tbCompany;
        company.First();
        company.Edit();
        company.FieldByName("CST").SetAsString(c.cst);
        company.Post();
        // Appended to the settings file the fixture already wrote, before the entry point reads
        // it.
        std::ofstream(ws.settingsFile(), std::ios::app) << c.settings;

        // The answers file takes the company code as its extension; "DBF" is refused with an error
        // before any prompt.
        const std::string answers = ws.dataFolder() + "A0613." + c.cst;
        writeBytes(answers, recordLine("000001", "IR", {{15, "121526"}, {67, "1001"}}) + "\r\n" +
                                recordLine("000001", "A1", {{9, "7ABC123"}, {49, "03"}}) + "\r\n" +
                                recordLine("000001", "A2", {{9, "JANE DOE"}}) + "\r\n");
        // Drive Q's local root, so the Folder=Q:\RR setting maps to this folder.
        const std::string rr = paths::driveRoot('Q') + "/RR";
        std::filesystem::create_directories(rr);
        writeBytes(rr + "/response.mvr",
                   "DATE OF RESPONSE:12/10/26\nSEQ:R000001     1001\n"
                   "R/O:JANE DOE\nR/OCITY:FRESNO, CA 93721\nDONE\n");

        std::string dialogText;
        if (std::string(c.cst) == "DBF")
            user.expectMessage(MessageKind::Error,
                               "Company Code DBF cannot be used as a file name.");
        // Only the SRS cases with a usable company code reach the file prompt.
        if (std::string(c.settings).find("SRS") != std::string::npos && c.cst != std::string("DBF"))
            user.expectOpenFile(c.chooseFile ? QString::fromStdString(answers) : QString());
        if (*c.dialog) {
            // The script ticks cbMerge, keeps the path shown in MergeDate and presses OK. Once the
            // merge has run, OK is hidden and Label2 names the last order merged.
            user.expectDialog(c.dialog, [&](QDialog& d) {
                d.findChild<QCheckBox*>("cbMerge")->setChecked(true);
                dialogText = d.findChild<QLineEdit*>("MergeDate")->text().toStdString();
                d.findChild<QPushButton*>("btnOk")->click();
                EXPECT_FALSE(d.findChild<QPushButton*>("btnOk")->isVisibleTo(&d));
                EXPECT_EQ(d.findChild<QLabel*>("Label2")->text(), "Merging + 1001");
                return d.result();
            });
            // SRS moves the answers into a stamped subfolder of Merged under the data folder. RR,
            // with no Archive setting, moves the response beside the settings file as stamp.qor,
            // named by its local path.
            const std::string moved =
                std::string(c.dialog) == "TfrmMerge"
                    ? "Q:\\Voskard\\A0613.ABC moved to "
                      "Q:\\Voskard\\Merged\\20261215103000\\A0613.ABC."
                    : "Q:\\RR\\RESPONSE.MVR moved to " +
                          std::filesystem::path(ws.settingsFile()).parent_path().string() +
                          "/20261215103000.qor.";
            user.expectMessage(
                MessageKind::Information,
                QString::fromStdString("Merge Complete: \r\r1 Records Merged.\r\rFile " + moved));
        }
        // The expected messages and dialogs are all queued before this single call.
        MergeDMVData1Click(nullptr, *dm, ws.settingsFile(), [] { return kNow; });
        // Zero pending means every queued prompt, dialog and message was used, in order.
        EXPECT_EQ(user.pending(), 0);
        EXPECT_EQ(ksrRows(*dm), c.ksrs);
        if (std::string(c.dialog) == "TfrmMerge") {
            // Shown in the Windows form, as the program shows the data folder.
            EXPECT_EQ(dialogText, "Q:\\Voskard\\A0613.ABC");
            // The first 48 characters hold the A1 fields; its two-digit year "03" is stored as
            // 2003.
            EXPECT_EQ(orderRow(*dm, 1001).substr(0, 48),
                      "SL|13000001|1|20261215|||7ABC123||2003||CA||");
        }
        if (std::string(c.dialog) == "TfrmMergeRR") {
            EXPECT_EQ(dialogText, "Q:\\RR\\RESPONSE.MVR");
            // Kept beside the settings file.
            EXPECT_TRUE(std::filesystem::exists(
                std::filesystem::path(ws.settingsFile()).parent_path() / "20261215103000.qor"));
            // The response is gone from the vendor folder, so the next merge cannot read it twice.
            EXPECT_FALSE(std::filesystem::exists(rr + "/response.mvr"));
        }
    }
}

}  // namespace

namespace {

// The window's close box while the merge runs is its Cancel: the merge stops between answers
// and says so, the response stays for another merge; before, the window went away and the
// merge ran on with no way to stop it.
TEST(MergeDmvData, TheCloseBoxStopsARunningMerge) {
    DataFolderFixture ws;
    ui::ScriptedUserDialogs user;
    std::unique_ptr<TMyDataModule> dm = ws.openModule();
    // Two orders, so the response holds two answers and the stop can come before the second.
    insertOrders({{1001, "SL", "CA"}, {1002, "SL", "CA"}});
    const std::string rr = paths::driveRoot('Q') + "/RR";
    std::filesystem::create_directories(rr);
    std::string response;
    for (const char* n : {"1001", "1002"})
        response += std::string("DATE OF RESPONSE:12/10/26\nSEQ:R00") + n + "     " + n +
                    "\nR/O:JANE DOE\nR/OCITY:FRESNO, CA 93721\nDONE\n";
    writeBytes(rr + "/RESPONSE.MVR", response);

    // The dialog is built directly with the vendor folder and the archive folder, bypassing the
    // settings.
    TfrmMergeRR dialog(nullptr, *dm, {"Q:\\RR", "", "Q:\\Archive"}, [] { return kNow; });
    dialog.show();
    bool visibleWhileRunning = false;
    // A zero timer fires only once events are processed, which happens while btnOk's merge is
    // running. So the close lands mid-merge, and the window must still be visible right after it.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.close();
        visibleWhileRunning = dialog.isVisible();
    });
    // Stopped before the first answer was stored: 0 of 2 merged, and the file is named as staying.
    user.expectMessage(MessageKind::Information,
                       "Merge Not Complete: \r\r0 Records Merged.\r\rStopped after answer 0 of "
                       "2.\r\rFile Q:\\RR\\RESPONSE.MVR stays where it is; merging it again stores "
                       "the rest.");
    dialog.btnOk->click();
    EXPECT_EQ(user.pending(), 0);
    EXPECT_TRUE(visibleWhileRunning);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(ksrRows(*dm).empty());
    // The response file is still in the vendor folder for the next merge.
    EXPECT_TRUE(std::filesystem::exists(rr + "/RESPONSE.MVR"));
}

}  // namespace

namespace {

// Both merges name the file they read and where it went as the program names every path: by
// its drive wherever a drive's folder holds it (a root set with a final '/' too), else by its
// local path; a vendor folder set as a local path is no longer named half in each form.
TEST(MergeDmvData, BothMergesNameTheirFilesAsTheProgramNamesPaths) {
    // Every combination of vendor and whether the file lies under a drive's folder.
    const struct {
        const char* what;
        bool srs, onDrive;
    } cases[] = {
        {"SRS, on a drive", true, true},
        {"SRS, the answers chosen outside every drive", true, false},
        {"RR, on a drive", false, true},
        {"RR, folder and archive outside every drive", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataFolderFixture ws;
        ui::ScriptedUserDialogs user;
        const std::string q = paths::driveRoot('Q');
        // The drive root is reset with a final '/', and the file must still count as on the drive.
        paths::setDriveRoot('Q', q + "/");
        std::unique_ptr<TMyDataModule> dm = ws.openModule();
        insertOrders({{1001, "SL", "CA"}});
        TXbDataSet& company = dm->tbCompany;
        company.First();
        company.Edit();
        company.FieldByName("CST").SetAsString("ABC");
        company.Post();
        // A folder in the fixture's temp area that lies under no drive root.
        const std::string outside = ws.tempFolder() + "elsewhere";
        std::filesystem::create_directories(outside);
        std::string moved, shown;
        if (c.srs) {
            std::ofstream(ws.settingsFile(), std::ios::app) << "MVRVendor=SRS\r\n";
            const std::string answers = (c.onDrive ? ws.dataFolder() : outside + "/") + "A0613.ABC";
            writeBytes(answers, recordLine("000001", "IR", {{15, "121526"}, {67, "1001"}}) +
                                    "\r\n" + recordLine("000001", "A2", {{9, "JANE DOE"}}) +
                                    "\r\n");
            user.expectOpenFile(QString::fromStdString(answers));
            user.expectDialog("TfrmMerge", [](QDialog& d) {
                d.findChild<QPushButton*>("btnOk")->click();
                return d.result();
            });
            // SRS always moves into the Merged folder shown as on drive Q; only the source's name
            // differs between the cases.
            moved = (c.onDrive ? "Q:\\Voskard\\A0613.ABC" : outside + "/A0613.ABC") +
                    " moved to Q:\\Voskard\\Merged\\20261215103000\\A0613.ABC.";
        } else {
            const std::string folder = c.onDrive ? "Q:\\RR" : outside + "/rr";
            const std::string archive = c.onDrive ? "Q:\\Archive" : outside + "/archive";
            std::ofstream(ws.settingsFile(), std::ios::app)
                << "[Vendor]\r\nFolder=" << folder << "\r\nArchive=" << archive << "\r\n";
            // mapWindowsPath turns the Q: form into the local folder; a local path passes through
            // as the case expects.
            std::filesystem::create_directories(paths::mapWindowsPath(folder));
            writeBytes(paths::mapWindowsPath(folder) + "/RESPONSE.MVR",
                       "DATE OF RESPONSE:12/10/26\nSEQ:R000001     1001\n"
                       "R/O:JANE DOE\nR/OCITY:FRESNO, CA 93721\nDONE\n");
            // The dialog shows the response file in the same form that the final message uses.
            shown = c.onDrive ? "Q:\\RR\\RESPONSE.MVR" : folder + "/RESPONSE.MVR";
            user.expectDialog("TfrmMergeRR", [&](QDialog& d) {
                EXPECT_EQ(d.findChild<QLineEdit*>("MergeDate")->text().toStdString(), shown);
                d.findChild<QPushButton*>("btnOk")->click();
                return d.result();
            });
            moved = shown + " moved to " + (c.onDrive ? "Q:\\Archive\\" : archive + "/") +
                    "20261215103000.qor.";
        }
        user.expectMessage(
            MessageKind::Information,
            QString::fromStdString("Merge Complete: \r\r1 Records Merged.\r\rFile " + moved));
        MergeDMVData1Click(nullptr, *dm, ws.settingsFile(), [] { return kNow; });
        EXPECT_EQ(user.pending(), 0);
    }
}

}  // namespace

}  // namespace merge_dmv_data_test
