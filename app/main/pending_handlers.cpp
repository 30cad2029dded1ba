/*
 * Names, in groups, the handlers that have no work of their own yet, and binds each of them to a
 * handler that does nothing.
 */
#include "app/main/pending_handlers.h"

#include "app/main/handler_table.h"

const std::vector<PendingHandlers>& pendingHandlers() {
    static const std::vector<PendingHandlers> groups = {
        {"lien documents",
         {"Vehicles1Click", "Boats1Click", "Reprints1Click", "DueDiligenceLetter1Click",
          "BilofSales1Click", "SingleForms1Click", "UnmarkBatch1Click", "PrintShow"}},
        {"billing and reports",
         {"Aging1Click", "Statement1Click", "ReprintInvoiceBatch1Click", "ResetInvoices1Click",
          "FixInvoices1Click", "ReverseInvoices1Click", "FillAccountingInvoices",
          "cbStateCustomersChange", "btnIvFirstClick", "btnIvPriorClick", "btnIvNextClick",
          "btnIvLastClick", "btnIvCancelClick"}},
    };
    return groups;
}

// Every name of every group is bound in list order. The empty lambda lets a click or key on that
// name run without effect.
void bindPendingHandlers(HandlerTable& table) {
    for (const PendingHandlers& group : pendingHandlers())
        for (const std::string& name : group.names) table.bind(name, [] {});
}
