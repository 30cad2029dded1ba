// A second workstation: runs Create Transmit File on the data folder that a settings file names
// (drive Q at the given folder) and prints every message it shows, one line each.
#include <cstdio>

#include "data/data_module.h"
#include "dmv/transmit_commands.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/user_dialogs.h"

namespace {

class PrintedMessages final : public ui::UserDialogs {
  public:
    void showMessage(ui::MessageKind, const QString& text, const QString&) override {
        std::printf("%s\n", text.toLocal8Bit().constData());
    }
    bool askYesNo(const QString&, const QString&) override { return false; }
    int runDialog(QDialog&) override { return 0; }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: request_run_process DRIVE_Q_FOLDER SETTINGS_FILE\n");
        return 2;
    }
    paths::setDriveRoot('Q', argv[1]);
    PrintedMessages messages;
    ui::setUserDialogs(&messages);
    {
        TMyDataModule dm(argv[2]);
        RunDisplay display;
        CreateTransmitFile1Click({dm, argv[2], "CLERK", display, dmvx::systemClock(), {}});
    }
    ui::setUserDialogs(nullptr);
    return 0;
}
