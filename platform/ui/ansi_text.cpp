/*
 * Converts table text to QString and back one character at a time through the code-page tables in
 * text_encoding, so each byte maps to one UTF-16 unit.
 */
#include "platform/ui/ansi_text.h"

#include <QList>

#include "platform/core/text_encoding.h"

namespace ui {

QString fromAnsi(std::string_view ansi) {
    QString out;
    out.reserve(static_cast<qsizetype>(ansi.size()));
    for (char c : ansi)
        out += QChar(static_cast<char16_t>(text::ansiToUnicode(static_cast<unsigned char>(c))));
    return out;
}

std::string toAnsi(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    // toUcs4 first, so a character outside the basic plane reaches unicodeToAnsi as one code point
    // rather than as two surrogate halves.
    for (char32_t c : text.toUcs4()) out += text::unicodeToAnsi(c);
    return out;
}

}  // namespace ui
