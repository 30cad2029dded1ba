#include "app/main/pending_handlers.h"

#include "app/main/handler_table.h"

const std::vector<PendingHandlers>& pendingHandlers() {
    static const std::vector<PendingHandlers> groups = {
        {"lien documents",
         {"Vehicles1Click", "Boats1Click", "DueDiligenceLetter1Click", "BilofSales1Click",
          "UnmarkBatch1Click", "PrintShow"}},
    };
    return groups;
}

void bindPendingHandlers(HandlerTable& table) {
    for (const PendingHandlers& group : pendingHandlers())
        for (const std::string& name : group.names) table.bind(name, [] {});
}
