/*
 * Opens the modem terminal as a modal dialog over the main window, and binds that action to the
 * handler name "OpenModemTerminal".
 */
#include "app/terminal/modem_terminal.h"

#include "app/main/main_window_access.h"
#include "dmv/terminal/frm_qor_term.h"
#include "platform/paths/settings_location.h"
#include "platform/ui/user_dialogs.h"

void runModemTerminal(MainWindowAccess& frm) {
    // The terminal is a local object, so it is destroyed once runDialog returns.
    TfrmQorTerm terminal(frm.asWidget(), paths::settingsFile());
    terminal.FormCreate();
    ui::runDialog(terminal);
}

void bindModemTerminal(MainWindowAccess& frm) {
    // The lambda holds frm by reference, so frm must outlive this binding.
    frm.Handlers.bind("OpenModemTerminal", [&frm] { runModemTerminal(frm); });
}
