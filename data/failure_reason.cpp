#include "data/failure_reason.h"

#include "xb_failure.h"

std::string failureReason(const std::exception& e) { return xbFailureText(e); }

std::string plainReason(const std::exception& e) { return xbFailureCause(e); }
