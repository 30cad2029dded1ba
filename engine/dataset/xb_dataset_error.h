#pragma once

#include <initializer_list>
#include <string>

#include "platform/dataset/db_error.h"
#include "xb_messages.h"

// Raises one of the dataset's own errors (the platform's EDatabaseError) with a text of the
// engine's message table.
[[noreturn]] inline void xbDatasetError(XbMsg msg, std::initializer_list<std::string> args = {}) {
    throw EDatabaseError(xbFormat(msg, args));
}
