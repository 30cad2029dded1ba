#include "app/agencies/agencies_handlers.h"

#include <QPushButton>

#include "app/agencies/agencies_tab.h"
#include "app/agencies/agency_screen.h"
#include "app/handler_binding.h"
#include "app/main/frm_main.h"
#include "app/record_moves.h"

void bindAgenciesHandlers(TfrmMain& frm) {
    TAgenciesTab& tab = *frm.tsAgencies;
    auto screen = [&frm, &tab] { return AgencyScreen(tab, *frm.DataModule, *frm.CurrentAgency); };
    bindReported(frm, "FillAgency", [=] { screen().Fill(); });
    const std::tuple<const char*, RecordMove, QPushButton*> moves[] = {
        {"btnAgFirstClick", RecordMove::First, tab.btnAgFirst},
        {"btnAgPriorClick", RecordMove::Prior, tab.btnAgPrior},
        {"btnAgNextClick", RecordMove::Next, tab.btnAgNext},
        {"btnAgLastClick", RecordMove::Last, tab.btnAgLast}};
    for (const auto& [name, move, button] : moves)
        bindReported(
            frm, name, [=, move = move] { screen().Move(move); }, button);
    bindReported(
        frm, "btnAgAddClick", [=] { screen().Add(); }, tab.btnAgAdd);
    bindReported(
        frm, "btnAgSaveClick", [=] { screen().Save(); }, tab.btnAgSave);
    bindReported(
        frm, "btnAgCancelClick", [=] { screen().Cancel(); }, tab.btnAgCancel);
    bindReported(
        frm, "btnAgFindClick", [=, &frm] { screen().Find(&frm); }, tab.btnAgFind);
    clickRuns(frm, tab.btnAgClose, "Exit1Click");
}
