#pragma once

#include <string>

class TKsr;

// The readable report text of a stored DMV record (a KSR.DBF row): what the review tab shows
// and compares and what the vehicle report prints, line by line, so its captions, blanks and
// line order are fixed. Lines end with CR LF.

// The report of the loaded row, also kept in its ReportText: a negative D_Lines is the KSR
// report layout (passed through), 0 or more the DMV record layout (formatted).
std::string GetReportText(TKsr& ksr);
// ReportText := the DMV record layout of Data made readable.
std::string FormatDmvReport(TKsr& ksr);
// ReportText := Data unchanged.
std::string RawReportText(TKsr& ksr);
// The formatting alone, from the stored text.
std::string formatDmvRecord(const std::string& data);

// Dates of a record as MM/DD/YY, without century or check; a short input gives short pieces
// between the two slashes.
std::string YymmddToText(const std::string& text);
std::string MmddyyToText(const std::string& text);
