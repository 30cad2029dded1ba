/*
 * Builds a main window over a workstation's data folder. The constructor points the settings
 * location at the workstation's settings file and then creates the window. start() queues the
 * scripted login answer, and the notice when the login should succeed, before it calls FormCreate;
 * the answers must be queued before the dialogs they answer appear. addRow and addSetting write
 * straight to the data folder and the settings file. typeLogin and cancelDialog are dialog answers
 * handed to the scripted dialogs.
 */
#include "support/main_window_fixture.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "data/data_module.h"
#include "platform/ini/ini_file.h"
#include "platform/paths/settings_location.h"

const char* const kConfidentialityNotice =
    "This system contains confidential information.\r\nAccess is subject Sections 1808 and 1810 "
    "of the\r\nVehicle Code.\r\n\r\nA completed Individual Information Access\r\nand Security for "
    "must be completed prior to\r\nany access of this system.\r\n\r\nImproper use of any "
    "information contained on\r\nthis system could result in criminal prosecution.";

MainWindowFixture::MainWindowFixture() {
    // Set before the window is constructed, so the window is created with this workstation's
    // settings file in force.
    paths::setSettingsFile(ws.settingsFile());
    frm = std::make_unique<TfrmMain>();
}

MainWindowFixture::~MainWindowFixture() { frm.reset(); }

void MainWindowFixture::addRow(const std::string& dataset,
                               const std::vector<std::pair<std::string, std::string>>& values) {
    // Each call opens a module of its own, appends one row and posts it.
    auto module = ws.openModule();
    TXbDataSet& ds = *module->Dataset(dataset);
    ds.Append();
    for (const auto& [column, value] : values) ds.FieldByName(column).SetAsString(value);
    ds.Post();
}

void MainWindowFixture::addSetting(const std::string& section, const std::string& key,
                                   const std::string& value) {
    TIniFile(ws.settingsFile()).WriteString(section, key, value);
}

void MainWindowFixture::start(const QString& user, const QString& password, bool succeeds) {
    dialogs.expectDialog("frmLogin", typeLogin(user, password));
    // A failed login queues no notice, so the next message is whatever the test queues after this
    // call.
    if (succeeds) dialogs.expectMessage(ui::MessageKind::Warning, kConfidentialityNotice);
    frm->FormCreate();
}

void MainWindowFixture::expectMissingForms(const QString& numbers) {
    dialogs.expectMessage(
        ui::MessageKind::Warning,
        "The data folder lacks these forms; their pages printed without them: " + numbers +
            ". The README's \"Loading the forms\" says how to load them.");
}

ui::ScriptedUserDialogs::DialogAnswer typeLogin(const QString& user, const QString& password) {
    return [user, password](QDialog& dialog) {
        // Each box is cleared first so that the typed keys replace any text already there.
        for (auto [name, text] : {std::pair{"edUserID", user}, std::pair{"edPassword", password}}) {
            auto* edit = dialog.findChild<QLineEdit*>(name);
            edit->clear();
            QTest::keyClicks(edit, text);
        }
        // Returning Accepted stands for pressing Login with the boxes filled.
        return int(QDialog::Accepted);
    };
}

int cancelDialog(QDialog&) { return QDialog::Rejected; }
