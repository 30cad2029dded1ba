/*
 * Runs a named handler, with error boxes and the after-each step only for the outermost call of
 * nested runs.
 */
#include "app/main/handler_table.h"

#include "app/reported.h"

void HandlerTable::call(const std::string& name) const {
    auto it = handlers_.find(name);
    if (it == handlers_.end() || !it->second) return;
    // A handler may bind names anew while it runs.
    const Handler handler = it->second;
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } nested(depth_);
    // A nested call lets its errors reach its caller and skips the after-each step.
    if (depth_ > 1) {
        handler();
        return;
    }
    reported(handler);
    if (afterEach_) reported(afterEach_);
}
