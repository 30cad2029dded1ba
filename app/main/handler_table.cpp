#include "app/main/handler_table.h"

void HandlerTable::call(const std::string& name) const {
    auto it = handlers_.find(name);
    if (it != handlers_.end() && it->second) it->second();
}
