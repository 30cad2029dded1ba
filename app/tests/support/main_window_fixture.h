#pragma once

#include <QString>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/main/frm_main.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"

class TXbDataSet;

// The text of the notice every successful start shows.
extern const char* const kConfidentialityNotice;

// A workstation with its data folder and settings file in force, and a main window that has
// not started yet. Rows are put into the tables with addRow before start().
class MainWindowFixture {
  public:
    MainWindowFixture();
    ~MainWindowFixture();

    // Appends a row to a table of the data folder ("USERS.DBF" through the module's dataset of
    // that name), column values as text; after start() as another workstation appends it.
    void addRow(const std::string& dataset,
                const std::vector<std::pair<std::string, std::string>>& values);
    // Adds a line to the settings file.
    void addSetting(const std::string& section, const std::string& key, const std::string& value);

    // Runs the start-up with one login answered by `user` / `password`; the notice is expected
    // when `succeeds`.
    void start(const QString& user = "PLOVER", const QString& password = "ZUQ",
               bool succeeds = true);

    // The next message is the warning a command ends with when it needed these forms (the
    // numbers as the message lists them) and the data folder lacks them.
    void expectMissingForms(const QString& numbers);

    DataFolderFixture ws;
    ui::ScriptedUserDialogs dialogs;
    std::unique_ptr<TfrmMain> frm;
};

// A dialog answer that types into the login dialog and presses Login.
ui::ScriptedUserDialogs::DialogAnswer typeLogin(const QString& user, const QString& password);
// A dialog answer that presses Cancel.
int cancelDialog(QDialog& dialog);
