/*
 * Turns engine and system exceptions into text for the user, and leaves most of the work to the
 * engine's failure helpers. Only failureReasonNamed rewrites a message. When the message matches
 * its code's format, that format holds exactly one %s, and the text filling it contains a
 * separator, the path is replaced by the file's bare name. A journal is shown as its table
 * instead. Any system cause is then put in front of the text.
 */
#include "data/failure_reason.h"

#include <filesystem>

#include "xb_error.h"
#include "xb_failure.h"
#include "xb_messages.h"

namespace {

// Lowers ASCII letters only, so that ".JNL" and ".jnl" compare equal; all other bytes pass
// unchanged.
std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The file of `path` as the user knows it: its name alone; for a journal, the table beside it
// of that stem (its .DBF in any case).
std::string userFileName(const std::string& path) {
    namespace fs = std::filesystem;
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const fs::path file(name);
    // Only a .jnl file leads to a folder scan; any other path gives its bare name, for example
    // "/d/JOB.DBF" gives "JOB.DBF".
    if (lowered(file.extension().string()) != ".jnl") return name;
    const std::string stem = file.stem().string();
    std::error_code ec;
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    // A scan error ends the loop quietly, and the fallback below applies.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path other = it->path().filename();
        if (other.stem().string() == stem && lowered(other.extension().string()) == ".dbf")
            return other.string();
    }
    // When no table is found, the stem plus ".DBF" is used, for example "detail.jnl" gives
    // "detail.DBF".
    return stem + ".DBF";
}

}  // namespace

std::string failureReason(const std::exception& e) { return xbFailureText(e); }

std::string failureReasonNamed(const std::exception& e) {
    const auto* engine = dynamic_cast<const EXbError*>(&e);
    if (!engine) return failureReason(e);
    std::string text = e.what();
    // The path is what fills the one %s of the message's text.
    const std::string format = xbMessageText(engine->Code());
    const size_t hole = format.find("%s");
    // Only a format with exactly one %s can be split into fixed text before and after it.
    if (hole != std::string::npos && format.find("%s", hole + 2) == std::string::npos) {
        const std::string before = format.substr(0, hole), after = format.substr(hole + 2);
        // For the format "Error writing to %s" and the text "Error writing to /d/JOB.DBF", before
        // is "Error writing to ", after is empty, and the path is "/d/JOB.DBF"; the size check
        // keeps the path non-empty.
        if (text.size() > before.size() + after.size() &&
            text.compare(0, before.size(), before) == 0 &&
            text.compare(text.size() - after.size(), after.size(), after) == 0) {
            const std::string path =
                text.substr(before.size(), text.size() - before.size() - after.size());
            if (path.find_first_of("/\\") != std::string::npos)
                text = before + userFileName(path) + after;
        }
    }
    // The cause comes from the system error number the engine stored, and it is put before the
    // text only when known.
    const std::string cause = failureCause(e);
    return cause.empty() ? text : cause + ": " + text;
}

std::string plainReason(const std::exception& e) { return xbFailureCause(e); }

std::string failureCause(int error) { return xbSystemErrorCause(error); }

std::string failureCause(const std::exception& e) {
    const auto* engine = dynamic_cast<const EXbError*>(&e);
    return engine ? failureCause(engine->SystemError()) : "";
}
