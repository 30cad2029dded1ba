// The program's entry: the application, its title and the main window.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/main/frm_main.h"
#include "platform/core/command_line.h"
#include "platform/core/program_options.h"
#include "platform/paths/settings_location.h"
#include "platform/ui/display_start.h"
#include "platform/ui/program_name.h"
#include "platform/ui/user_dialogs.h"

namespace {

const char kUsage[] =
    "usage: claimdesk [--ini FILE] [--print-to-pdf FILE] [Qt options]\n"
    "Starts Telvora Claimdesk on the data folder that its settings file names.\n"
    "\n"
    "  --ini FILE           the settings file (default: claimdesk.INI beside the program, or\n"
    "                       in ~/.config/claimdesk/ when the program's folder is not writable)\n"
    "  --print-to-pdf FILE  print jobs go to this PDF file instead of a printer\n"
    "                       (either FILE may also follow an equals sign: --ini=FILE)\n"
    "  -h, --help           show this text\n"
    "  --version            show the program's version\n"
    "\n"
    "See claimdesk(1).\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Answered before the application object is made, which needs a display.
    const cli::Asked asked = cli::helpOrVersion(args, {"--ini", "--print-to-pdf"});
    if (asked != cli::Asked::Nothing) return cli::answer(asked, "claimdesk", kUsage);
    if (const cli::ProgramOptions options = cli::parseProgramOptions(args);
        !options.problem.empty())
        return cli::refuse("claimdesk", options.problem, kUsage);
    // Said before a display is opened or anything is made or written there.
    if (const std::string missing = paths::namedSettingsMissing(args); !missing.empty()) {
        std::fprintf(stderr, "claimdesk: %s\n", missing.c_str());
        return 1;
    }
    const auto app = ui::startApplication(argc, argv, "claimdesk");
    if (!app) return 1;
    QApplication::setApplicationName("claimdesk");
    // Not the platform's display name, which would end every dialog's title too.
    ui::setProgramName("Telvora Claimdesk");
    try {
        paths::initSettings(args);
        TfrmMain frmMain;
        frmMain.ProgramArguments = args;
        frmMain.FormCreate();
        if (!frmMain.LoginOk) return frmMain.StartupFailed ? 1 : 0;
        frmMain.show();
        return app->exec();
    } catch (const std::exception& e) {
        ui::error(QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
