#include "data/failure_reason.h"

#include <cerrno>

#include "xb_error.h"

namespace {

const char* plainCause(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "The disk is full";
        case EROFS:
            return "The disk can only be read";
        case EACCES:
        case EPERM:
            return "The data folder may not be written to";
        case EIO:
            return "The disk reported a fault";
        default:
            return nullptr;
    }
}

}  // namespace

std::string failureCause(int error) {
    const char* cause = plainCause(error);
    return cause ? cause : "";
}

std::string failureCause(const std::exception& e) {
    const auto* engine = dynamic_cast<const EXbError*>(&e);
    return engine ? failureCause(engine->SystemError()) : "";
}

std::string failureReason(const std::exception& e) {
    const std::string cause = failureCause(e);
    return cause.empty() ? std::string(e.what()) : cause + ": " + e.what();
}
