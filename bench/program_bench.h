#pragma once

#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <optional>
#include <string>

#include "data/data_folder_maker.h"
#include "data/table_dictionary.h"
#include "platform/ui/user_dialogs.h"
#include "xb_field.h"

// What the benchmarks of the program itself share: a user who answers at once, and filling
// tables of a made data folder straight through their files.

// The user at once: the supervisor's login, OK and Yes to every message.
class InstantUser final : public ui::UserDialogs {
  public:
    void showMessage(ui::MessageKind, const QString&, const QString&) override {}
    bool askYesNo(const QString&, const QString&) override { return true; }
    int runDialog(QDialog& dialog) override {
        dialog.findChild<QLineEdit*>("edUserID")->setText("PLOVER");
        dialog.findChild<QLineEdit*>("edPassword")->setText("ZUQ");
        return QDialog::Accepted;
    }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
};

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
