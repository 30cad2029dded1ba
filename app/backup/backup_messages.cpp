/*
 * Builds a shown message from one of the format texts by filling its placeholders in order.
 */
#include "app/backup/backup_messages.h"

namespace backup::msg {

std::string fill(const char* format, std::initializer_list<std::string> args) {
    std::string text = format;
    size_t from = 0;
    // Each argument replaces the next "%s" after the previous insertion, so "%s" inside an
    // argument is never replaced. For example, fill("%s in %s", {"A", "B"}) gives "A in B".
    // Arguments beyond the last placeholder are ignored, and placeholders left without an argument
    // stay in the text.
    for (const std::string& arg : args) {
        size_t at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, arg);
        from = at + arg.size();
    }
    return text;
}

}  // namespace backup::msg
