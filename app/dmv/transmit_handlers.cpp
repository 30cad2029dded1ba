/*
 * Binds the three transmission menu commands. Each click builds a fresh status-bar display for the
 * length of the command and passes the command a context with the data module, the settings file,
 * the user name, that display, the system clock and a callback that opens the modem terminal.
 */
#include "app/dmv/transmit_handlers.h"

#include "app/dmv/status_bar_display.h"
#include "app/main/main_window_access.h"
#include "data/data_module.h"
#include "dmv/transmit_commands.h"

namespace {

void runCommand(MainWindowAccess& frm, void (*command)(const TransmitContext&)) {
    // The display lives only for this call; its destructor drops any busy cursor the command left
    // on.
    StatusBarDisplay display(*frm.msStatusBar1);
    command({frm.dm(), frm.SettingsFile(), frm.UserName, display, dmvx::systemClock(),
             [&frm] { frm.Handlers.call("OpenModemTerminal"); }});
}

}  // namespace

void bindTransmitHandlers(MainWindowAccess& frm) {
    frm.Handlers.bind("CreateTransmitFile1Click",
                      [&frm] { runCommand(frm, CreateTransmitFile1Click); });
    frm.Handlers.bind("ReCreateTransmitFile1Click",
                      [&frm] { runCommand(frm, ReCreateTransmitFile1Click); });
    frm.Handlers.bind("Telecommunications1Click",
                      [&frm] { runCommand(frm, Telecommunications1Click); });
}
