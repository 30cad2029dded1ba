#pragma once

#include <string>
#include <vector>

class HandlerTable;

// Handlers that the window binds from its first version but whose work other parts of the
// program bring: the lien documents, the DMV exchange, billing and reports, and the order and
// master-data screens. Until a part binds its own, each does nothing.
struct PendingHandlers {
    std::string builtBy;
    std::vector<std::string> names;
};

const std::vector<PendingHandlers>& pendingHandlers();

// Binds every pending handler to the function that does nothing yet.
void bindPendingHandlers(HandlerTable& table);
