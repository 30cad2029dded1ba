/*
 * Builds framework error messages by filling %s markers, and throws them as EDatabaseError.
 */
#include "platform/dataset/db_error.h"

std::string dbFormat(const char* text, std::initializer_list<std::string> args) {
    std::string out;
    auto next = args.begin();
    for (const char* p = text; *p; ++p) {
        // A %s with no argument left stays as text, and extra arguments are dropped: "Field '%s'
        // not found" with {"ID"} gives "Field 'ID' not found".
        if (p[0] == '%' && p[1] == 's' && next != args.end()) {
            out += *next++;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

void DatabaseError(const std::string& message) { throw EDatabaseError(message); }

void DatabaseErrorFmt(const char* text, std::initializer_list<std::string> args) {
    throw EDatabaseError(dbFormat(text, args));
}
