#pragma once

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "app/main/frm_main.h"
#include "data/data_folder_maker.h"
#include "data/table_dictionary.h"
#include "platform/paths/settings_location.h"
#include "platform/ui/user_dialogs.h"
#include "xb_field.h"

// What the benchmarks of the program itself share: a user who answers at once, and filling
// tables of a made data folder straight through their files.

// The user at once: the supervisor's login, OK and Yes to every message; `fill` answers the
// other dialogs before they are accepted.
class InstantUser final : public ui::UserDialogs {
  public:
    explicit InstantUser(std::function<void(QDialog&)> fill = {}) : fill_(std::move(fill)) {}
    void showMessage(ui::MessageKind, const QString&, const QString&) override {}
    bool askYesNo(const QString&, const QString&) override { return true; }
    int runDialog(QDialog& dialog) override {
        if (auto* user = dialog.findChild<QLineEdit*>("edUserID")) {
            user->setText("PLOVER");
            dialog.findChild<QLineEdit*>("edPassword")->setText("ZUQ");
        } else if (fill_) {
            fill_(dialog);
        }
        return QDialog::Accepted;
    }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }

  private:
    std::function<void(QDialog&)> fill_;
};

// The code of the i-th customer of a made data folder.
inline std::string customerCode(int i) {
    char code[16];
    std::snprintf(code, sizeof code, "C%04d", i);
    return code;
}

// Rows go straight into the table file; the compound index is then built over them.
inline void fillTable(const std::string& folder, const char* table, int rows,
                      const std::function<void(GSO_dBaseFld&, int)>& fill) {
    {
        GSO_dBaseFld dbf(folder + table, false, true);
        for (int i = 0; i < rows; ++i) {
            dbf.BlankRecord();
            fill(dbf, i);
            dbf.AppendRecord();
        }
    }
    datadict::CreateIndexFile(*datadict::findTable(table), folder);
}

// Before the application is made: the offscreen platform, a private runtime folder in `run`, and
// a settings file there whose drive C is `run`/c (data folder C:\Voskard) with `extra` lines
// added; the settings file is the run's.
inline void prepareProgramRun(const std::string& run, const std::string& extra = "") {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string runtime = run + "/runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const std::string settings = run + "/claimdesk.INI";
    std::ofstream(settings) << "[Drives]\nC=" << run << "/c\n[Database]\nDrive=C\nPath=\\Voskard\n"
                            << extra;
    paths::initSettings({"--ini", settings});
}

// The main window started and shown, printing into `run`/pdf; nullptr when the login failed.
inline TfrmMain* startProgram(const std::string& run) {
    auto* frm = new TfrmMain;
    frm->ProgramArguments = {"--print-to-pdf", run + "/pdf"};
    frm->FormCreate();
    frm->show();
    QApplication::processEvents();
    if (frm->LoginOk) return frm;
    delete frm;
    return nullptr;
}

// Two or three parties for each of `orders` orders from 1001 on: 250,000 for 100,000 orders.
inline void fillParties(const std::string& folder, int orders) {
    fillTable(folder, "RPI.DBF", orders * 5 / 2, [](GSO_dBaseFld& t, int i) {
        t.PutNumber("RECNO", i + 1);
        t.PutNumber("ORDER", 1001 + (i / 5) * 2 + (i % 5 >= 2 ? 1 : 0));
        t.PutRaw("TYPE", i % 5 == 0 || i % 5 == 2 ? "R" : "L");
        t.PutRaw("NAME", "PARTY " + std::to_string(i));
        t.PutRaw("ADDRESS", std::to_string(i % 900 + 1) + " ELM ST");
        t.PutRaw("CITY", "SACRAMENTO");
        t.PutRaw("STATE", "CA");
        t.PutRaw("ZIP", "95814");
    });
}

// Runs `move` `count` times, the window painted after each, and prints "<name> <milliseconds>"
// with the average of one move.
inline void timeMoves(const char* name, int count, const std::function<void()>& move) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        move();
        QApplication::processEvents();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s %.2f\n", name, ms / count);
}
