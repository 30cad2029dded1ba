#include "app/customers/customers_handlers.h"

#include <QPushButton>

#include "app/customers/customer_screen.h"
#include "app/customers/customers_tab.h"
#include "app/handler_binding.h"
#include "app/main/frm_main.h"
#include "app/record_moves.h"

void bindCustomersHandlers(TfrmMain& frm) {
    TCustomersTab& tab = *frm.tsCustomers;
    auto screen = [&frm, &tab] {
        return CustomerScreen(tab, *frm.DataModule, *frm.CurrentCustomer);
    };
    bindReported(frm, "FillCustomer", [=] { screen().Fill(); });
    const std::tuple<const char*, RecordMove, QPushButton*> moves[] = {
        {"btnCstFirstClick", RecordMove::First, tab.btnCstFirst},
        {"btnCstPriorClick", RecordMove::Prior, tab.btnCstPrior},
        {"btnCstNextClick", RecordMove::Next, tab.btnCstNext},
        {"btnCstLastClick", RecordMove::Last, tab.btnCstLast}};
    for (const auto& [name, move, button] : moves)
        bindReported(
            frm, name, [=, move = move] { screen().Move(move); }, button);
    bindReported(
        frm, "btnCstAddClick", [=] { screen().Add(); }, tab.btnCstAdd);
    bindReported(
        frm, "btnCstSaveClick", [=] { screen().Save(); }, tab.btnCstSave);
    bindReported(
        frm, "btnCstCancelClick", [=] { screen().Cancel(); }, tab.btnCstCancel);
    bindReported(
        frm, "btnCstFindClick", [=, &frm] { screen().Find(&frm); }, tab.btnCstFind);
    // The statement print and the order count belong to other screens.
    clickRuns(frm, tab.btnCstPrint, "btnCstPrintClick");
    clickRuns(frm, tab.btnCusUptCounts, "btnCusUptCountsClick");
}
