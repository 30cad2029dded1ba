/*
 * Builds fixed-column record texts for the DMV tests, as strings held in memory with no files
 * involved. pad and recordLine lay text out by column, crlf ends each line with CR LF, and the two
 * record builders use them. goldenRecord places each field at a 1-based column of a 132-column
 * line, while ksrReportRecord writes free-form report lines and pads only the buyer fields.
 * Neither builder keeps state, so each call returns a new string.
 */
#include "support/dmv_test_records.h"

// Pads `text` with blanks up to `width` and never shortens it: ("AB", 4) gives "AB  ", and
// ("ABCDE", 3) keeps all five characters.
std::string pad(std::string_view text, size_t width) {
    std::string s(text);
    s.resize(width < s.size() ? s.size() : width, ' ');
    return s;
}

// Columns in `fields` are 1-based, as in the record layout, so column 15 is string index 14.
std::string recordLine(std::string_view control, std::string_view code,
                       const std::vector<std::pair<int, std::string_view>>& fields) {
    // Starts from 132 blanks so every column no field sets stays blank; a text running past column
    // 132 makes the line longer.
    std::string line(132, ' ');
    // The control number takes indexes 0-5 (columns 1-6) and the code indexes 6-7 (columns 7-8).
    line.replace(0, control.size(), control);
    line.replace(6, code.size(), code);
    // Each replace swaps exactly text.size() blanks, so the line keeps its length. For example,
    // {15, "031524"} fills columns 15-20, and a later field overwrites an earlier one where they
    // overlap.
    for (const auto& [column, text] : fields) line.replace(column - 1, text.size(), text);
    return line;
}

// Every line gets CR LF after it, including the last, and an empty string becomes a bare "\r\n".
std::string crlf(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// The lines appear in the listed order; the second D1/D2/E1 group follows the first within the
// same answer.
std::string goldenRecord() {
    // Each line of one answer carries that answer's control number, so the switch from `a` to `b`
    // marks where the second answer starts.
    const std::string_view a = "A12345", b = "B67890";
    return crlf({
        recordLine(a, "IR",
                   {{15, "031524"},
                    {22, "7ABC123"},
                    {29, kGoldenVin},
                    {59, "03"},
                    {61, "HON"},
                    {67, "1001"}}),
        recordLine(a, "A1",
                   {{9, "7ABC123"},
                    {16, "A"},
                    {17, "11"},
                    {19, "AU"},
                    {24, "250630"},
                    {32, "10"},
                    {34, "93721"},
                    {39, "230301"},
                    {45, "0123"},
                    {49, "03"},
                    {57, "230215"},
                    {65, "230310"},
                    {79, kGoldenVin},
                    {109, "SEDAN 4D"},
                    {121, "HONDA"}}),
        recordLine(a, "A2", {{9, "JANE Q DOE"}, {69, "FRESNO"}}),
        recordLine(a, "B1",
                   {{17, "2"},
                    {18, "03500"},
                    {23, "G"},
                    {33, "123 MAIN ST"},
                    {63, "APT 4"},
                    {100, "CF1234A"}}),
        recordLine(a, "C1", {{23, "ENG998877"}, {59, "BLDG C"}}),
        recordLine(a, "D1", {{17, "FIRST CREDIT UNION"}, {47, "LOAN DEPT"}, {77, "SACRAMENTO"}}),
        recordLine(a, "D2", {{9, "PO BOX 55"}, {79, "95814"}}),
        recordLine(a, "E1",
                   {{17, "05"}, {19, "240101"}, {27, "CORRESPONDENCE PENDING"}, {107, "53"}}),
        recordLine(a, "E1", {{17, "06"}, {19, "240202"}, {107, "D "}}),
        recordLine(a, "D1", {{17, "WESTERN BANK"}, {77, "NV"}}),
        recordLine(a, "D2", {{9, "RENO"}, {69, "6"}, {79, "89501"}}),
        recordLine(a, "E1",
                   {{17, "28"}, {19, "240303"}, {27, "SALVAGE TITLE ISSUED"}, {107, "01"}}),
        recordLine(
            a, "J1",
            {{17, "220505"}, {23, "220404"}, {29, "BOB SMITH"}, {59, "9 OAK AVE"}, {89, "CLOVIS"}}),
        recordLine(a, "J1",
                   {{17, "210101"},
                    {23, "201231"},
                    {29, "ACME AUTO SALES"},
                    {59, "77 FIRST ST"},
                    {89, "MADERA"}}),
        recordLine(a, "XX", {{9, "RECORD ON FILE"}, {58, "031524"}}),
        recordLine(a, "Z9", {{9, "IGNORED"}}),
        recordLine(b, "IR", {{15, "041624"}, {22, "OLDPLT1"}}),
        recordLine(b, "A1",
                   {{9, "OLDPLT1"},
                    {16, "B"},
                    {17, "12"},
                    {19, "TK"},
                    {24, "990101"},
                    {39, "980202"},
                    {45, "0050"},
                    {49, "99"},
                    {57, "970303"},
                    {65, "960404"},
                    {79, "OLDVIN"},
                    {109, "PICKUP"},
                    {121, "FORD"}}),
    });
}

// Lines are joined with CR LF, the same as goldenRecord, but their fields are labelled rather than
// placed at fixed columns.
std::string ksrReportRecord() {
    // "BUYER:" takes columns 1-6, so each padded name fills columns 7-36 and its address fills
    // columns 37-66.
    return crlf({
        "CTRL: 000777 ASOF: 03/15/24 INQ: 7ABC123           REFR: 1002",
        "",
        "YR: 03 MAKE: HONDA      BTM: SD LIC: 7ABC123 VIN: 1HGCM82633A004352",
        "EXP: 06/30/25 OCID: 03/10/23 RCID: 02/15/23 SOLD: 03/01/23 CLAS: AU",
        "TYP: 11 VEH: A BODY: SD LOCD: 10 PWR: G CC: 10",
        "",
        "RO: JANE Q DOE, 123 MAIN ST, FRESNO, CA  93721",
        "L/O: FIRST CREDIT UNION, LOAN DEPT, PO BOX 55, SUITE 9, SACRAMENTO, CA  95814",
        "RO: JOHN DOE, C/O MARY DOE, 55 ELM ST, VISALIA, CA  93277",
        "",
        "REC STOPS ON FILE",
        "05 01/01/24 VLT-STOP",
        "06 02/02/24 DOJ-STOP",
        "",
        "BUYER:" + pad("BOB SMITH", 30) + pad("9 OAK AVE", 30),
        "CITY:CLOVIS, CA 93612",
        "BUYER:" + pad("ACME AUTO SALES", 30) + pad("77 FIRST ST", 30),
        "CITY:MADERA CA",
        "REC NOTES",
        "NOTE LINE",
        "REL OF INTEREST",
        "AFTER THE RELEASE",
        "",
        "END",
    });
}
