// A second workstation: runs Create Transmit File on the data folder that a settings file names
// (drive Q at the given folder) and prints every message it shows, one line each.
#include <cstdio>

#include "data/data_module.h"
#include "dmv/transmit_commands.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/silent_user_dialogs.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: request_run_process DRIVE_Q_FOLDER SETTINGS_FILE\n");
        return 2;
    }
    paths::setDriveRoot('Q', argv[1]);
    ui::SilentUserDialogs user;
    {
        TMyDataModule dm(argv[2]);
        RunDisplay display;
        CreateTransmitFile1Click({dm, argv[2], "CLERK", display, dmvx::systemClock(), {}});
    }
    for (const QString& text : user.messages()) std::printf("%s\n", text.toLocal8Bit().constData());
    return 0;
}
