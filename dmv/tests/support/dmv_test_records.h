#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Records made by hand for the DMV tests.

// `text` padded with blanks to `width`.
std::string pad(std::string_view text, size_t width);

// One record line of 132 columns: the control number in 1-6, the code in 7-8 and each text at
// its column, blanks elsewhere.
std::string recordLine(std::string_view control, std::string_view code,
                       const std::vector<std::pair<int, std::string_view>>& fields);

// Lines joined with CR LF after each.
std::string crlf(std::initializer_list<std::string> lines);

constexpr std::string_view kGoldenVin = "1HGCM82633A004352";

// A record holding every record code: two answers, the first with two owner blocks (the second
// in the "6" address form), statuses, two releases, a message and an unlisted code; the second
// answer a header and a vehicle line.
std::string goldenRecord();

// A text in the KSR report layout: owner lines of three, four and five commas, buyers with city
// lines with and without a comma, and two copied groups.
std::string ksrReportRecord();
