#pragma once

#include <exception>

#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

namespace ui {

// Runs `body`, showing an error it raises in the default error box.
template <class Body>
void reported(Body&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        error(fromAnsi(e.what()));
    }
}

}  // namespace ui
