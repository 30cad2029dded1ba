/*
 * Runs the configured vendor program with its output forwarded and no input, blocking in a local
 * event loop until the program finishes or fails to start.
 */
#include "dmv/vendor_program.h"

#include <QEventLoop>
#include <QProcess>

#include "platform/paths/windows_path.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

bool runVendorProgram(const dmvx::VendorSettings& vendor) {
    QProcess process;
    process.setProgram(ui::fromAnsi(paths::mapWindowsPath(vendor.Program)));
    process.setWorkingDirectory(ui::fromAnsi(vendor.localFolder()));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    QEventLoop loop;
    bool failed = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only a start failure counts here; a crash or any other error still ends the wait through
    // finished, and the run is reported as done.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;
        failed = true;
        loop.quit();
    });
    process.start();
    if (!failed && process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (failed) {
        ui::error(ui::fromAnsi("Unable to start " + vendor.Program + "."));
        return false;
    }
    return true;
}
