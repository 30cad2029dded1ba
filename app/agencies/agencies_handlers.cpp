#include "app/agencies/agencies_handlers.h"

#include <QPushButton>

#include "app/agencies/agencies_tab.h"
#include "app/agencies/agency_screen.h"
#include "app/handler_binding.h"
#include "app/main/main_window_access.h"

void bindAgenciesHandlers(MainWindowAccess& frm) {
    TAgenciesTab& tab = *frm.tsAgencies;
    auto screen = [&frm, &tab] { return AgencyScreen(tab, *frm.DataModule, *frm.CurrentAgency); };
    bindRecordBar(frm, "FillAgency", "btnAg",
                  {tab.btnAgFirst, tab.btnAgPrior, tab.btnAgNext, tab.btnAgLast, tab.btnAgAdd,
                   tab.btnAgSave, tab.btnAgCancel, tab.btnAgFind},
                  {[=] { screen().Fill(); }, [=] { screen().Add(); }, [=] { screen().Save(); },
                   [=] { screen().Cancel(); }, [=, &frm] { screen().Find(frm.asWidget()); },
                   [=](RecordMove move) { screen().Move(move); }});
    // Esc leaves typing as the other ways off it do: asked about first.
    bindReported(frm, "AgenciesEscape", [=] {
        if (screen().Settle()) screen().Cancel();
    });
    bindReported(frm, "SettleAgencyEdits", [=] { (void)screen().Settle(); });
    // Closes the window, which settles every tab's typing first.
    clickRuns(frm, tab.btnAgClose, "Exit1Click");
}
