#include "data/failure_reason.h"

#include "xb_error.h"
#include "xb_failure.h"

std::string failureReason(const std::exception& e) { return xbFailureText(e); }

std::string plainReason(const std::exception& e) { return xbFailureCause(e); }

std::string failureCause(int error) { return xbSystemErrorCause(error); }

std::string failureCause(const std::exception& e) {
    const auto* engine = dynamic_cast<const EXbError*>(&e);
    return engine ? failureCause(engine->SystemError()) : "";
}
