#pragma once

#include <span>
#include <string>
#include <string_view>

// The record statuses of a DMV record ("E1" lines): the descriptions of the status codes, the
// texts of their sub-codes, and the status line that the report text and the decoder show.

// A code and its text.
struct CodeText {
    std::string_view code;
    std::string_view text;
};

// The 78 status codes "00" to "77" with their descriptions, in order.
extern const std::span<const CodeText> KsrStatusCodes;
// Sub-codes of status "05" (table A), kinds of status "20" (table B) and sub-codes of status
// "49" (table C).
extern const std::span<const CodeText> KsrSubCodesA;
extern const std::span<const CodeText> KsrSubCodesB;
extern const std::span<const CodeText> KsrSubCodesC;

// The text of `code` in a table; empty when the table lacks it (compared whole).
std::string codeText(std::span<const CodeText> table, std::string_view code);

// The description of a two-character status code; empty for a code outside the table.
std::string StatusCodeText(std::string_view code);

// Who reads the status line: the two readers differ in a few continuations.
enum class StatusReader { Report, Decoder };

// The status line of an "E1" record line: code, status date, the description given, and the
// continuation of its code.
std::string statusLine(const std::string& line, const std::string& description,
                       StatusReader reader);
