// The program's entry: the application, its title and the main window.
#include <QApplication>
#include <exception>
#include <string>
#include <vector>

#include "app/main/frm_main.h"
#include "platform/paths/settings_location.h"
#include "platform/ui/user_dialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("claimdesk");
    QApplication::setApplicationDisplayName("Telvora Claimdesk");
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        paths::initSettings(args);
        TfrmMain frmMain;
        frmMain.ProgramArguments = args;
        frmMain.FormCreate();
        if (!frmMain.LoginOk) return frmMain.StartupFailed ? 1 : 0;
        frmMain.show();
        return app.exec();
    } catch (const std::exception& e) {
        ui::error(QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
