#include "data/failure_reason.h"

#include <cerrno>

#include "xb_error.h"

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

namespace {

const char* causeOf(const std::exception& e) {
    const auto* engine = dynamic_cast<const EXbError*>(&e);
    return engine ? plainCause(engine->SystemError()) : nullptr;
}

}  // namespace

std::string failureReason(const std::exception& e) {
    const char* cause = causeOf(e);
    return cause ? std::string(cause) + ": " + e.what() : std::string(e.what());
}

std::string plainReason(const std::exception& e) {
    const char* cause = causeOf(e);
    return cause ? std::string(cause) : std::string(e.what());
}
