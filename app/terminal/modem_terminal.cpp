#include "app/terminal/modem_terminal.h"

#include "app/main/frm_main.h"
#include "dmv/terminal/frm_qor_term.h"
#include "platform/paths/settings_location.h"
#include "platform/ui/user_dialogs.h"

void runModemTerminal(TfrmMain& frm) {
    TfrmQorTerm terminal(&frm, paths::settingsFile());
    terminal.FormCreate();
    ui::runDialog(terminal);
}

void bindModemTerminal(TfrmMain& frm) {
    frm.Handlers.bind("OpenModemTerminal", [&frm] { runModemTerminal(frm); });
}
