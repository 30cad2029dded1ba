#pragma once

#include "platform/core/exception.h"

// A backup or restore that stops; the message is the text shown to the user.
class BackupError : public Exception {
  public:
    using Exception::Exception;
};
