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
    clickRuns(frm, tab.btnAgClose, "Exit1Click");
}
