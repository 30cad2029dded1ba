/*
 * Copies format into the result, replacing each %s or %d with the next argument in turn.
 */
#include "platform/core/text_fill.h"

std::string FillPlaceholders(const std::string& format, std::initializer_list<std::string> args) {
    std::string out;
    auto arg = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        // A "%" at the end, or before any other letter, is copied unchanged.
        if (format[i] == '%' && i + 1 < format.size() &&
            (format[i + 1] == 's' || format[i + 1] == 'd')) {
            if (arg != args.end()) out += *arg++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}
