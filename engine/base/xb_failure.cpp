/*
 * Turns the system error number carried by an engine failure into a cause in plain words, and
 * leads or replaces the message with it. xbUnderUserNames rewrites staged file paths in a failing
 * message into the names the user gave.
 */
#include "xb_failure.h"

#include <cerrno>

#include "xb_error.h"

namespace {

// Several numbers share one text: a full disk and an exhausted quota both read as a full disk. Any
// other number gives null, 0 included, so no cause is shown.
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
        case EEXIST:
        case ENOTEMPTY:
            return "A file of that name is there already";
        case ENAMETOOLONG:
            return "The name is too long";
        case EXDEV:
            return "The file is on another disk";
        case EBUSY:
        case ETXTBSY:
            return "The file is in use";
        default:
            return nullptr;
    }
}

const char* causeOf(const std::exception& e) {
    // Only EXbError carries a system error number, so any other exception has no cause.
    const auto* engine = dynamic_cast<const EXbError*>(&e);
    return engine ? plainCause(engine->SystemError()) : nullptr;
}

}  // namespace

std::string xbFailureText(const std::exception& e) {
    const char* cause = causeOf(e);
    return cause ? std::string(cause) + ": " + e.what() : std::string(e.what());
}

std::string xbSystemErrorCause(int error) {
    const char* cause = plainCause(error);
    return cause ? cause : "";
}

std::string xbFailureCause(const std::exception& e) {
    const char* cause = causeOf(e);
    return cause ? std::string(cause) : std::string(e.what());
}

void xbUnderUserNames(const std::vector<std::pair<std::string, std::string>>& staged,
                      const std::function<void()>& work) {
    try {
        work();
    } catch (const EXbError& e) {
        std::string text = e.what();
        bool named = false;
        // The search resumes after the inserted name, so a user name that contains the staged path
        // is not replaced again. An empty staged path is skipped.
        for (const auto& [from, to] : staged)
            for (size_t at = text.find(from); !from.empty() && at != std::string::npos;
                 at = text.find(from, at + to.size())) {
                text.replace(at, from.size(), to);
                named = true;
            }
        // No staged path in the message: the original failure goes up unchanged, with its exact
        // type.
        if (!named) throw;
        throw EXbError(e, text);
    }
}
