#pragma once

#include <functional>
#include <string>
#include <vector>

class TKsr;
class TMyDataModule;
class TXbDataSet;

// The decoding of a stored DMV record (a KSR.DBF row) into the parties it names and a short list
// of report lines, for display only. Every party and line is kept; the view shows the first 15
// of each.

// One party: type ("R" registered owner, "L" legal owner, "I" interested party), names,
// addresses, an unused seventh text, city, county code, state and zip.
struct MyRli {
    std::string Type, Name, Name2, Address1, Address2, Address3, Other, City, County, State, Zip;
};

// The result of one decoding: KsrParties[0] is party 1, KsrLines[0] line 1. A party with a
// blank name and a blank line are kept in their place but not shown.
struct KsrDecoded {
    std::vector<MyRli> KsrParties;
    std::vector<std::string> KsrLines;
};

// How many parties and lines the view shows.
constexpr int kShownSlots = 15;

// The description of a status code; the decoder reads it from CONDITIO.DBF.
using ConditionText = std::function<std::string(const std::string& code)>;
// The trimmed CONDITION of the CONDITIO.DBF row whose CODE is the code; empty when none has it.
ConditionText conditionsOf(TXbDataSet& conditions);

// Empties every party and line.
void ClearKsrSlots(KsrDecoded& decoded);

// Decoders of the two stored layouts, from the row's DATA: the DMV record layout and the KSR
// report layout.
KsrDecoded DecodeDmvRecord(const TKsr& row, const ConditionText& conditions);
KsrDecoded DecodeKsrReport(const TKsr& row);

// Dates of the decoded lines: YYMMDD and MMDDYY as MM/DD/YY.
std::string PullDate1(const std::string& text);
std::string PullDate2(const std::string& text);

// Finds the KSR.DBF row of this control number and order number, whatever tag, range or
// filter tbKSRs has, and loads it into `ksr`; false when no row has both. The tag and filter
// of tbKSRs are set back afterwards.
bool loadKsrRow(TMyDataModule& dm, TKsr& ksr, const std::string& control, int order);

// What the decoded view shows: the party lines between two frame lines, and the report lines.
struct KsrPartiesText {
    std::vector<std::string> parties;
    std::vector<std::string> lines;
};

// Decodes the row of this control number and order number (loaded into `ksr`) by the layout
// that row holds into `decoded` (emptied first) and gives the view's lines; a row that is not
// found gives the frame lines alone.
KsrPartiesText ShowKsrParties(TMyDataModule& dm, TKsr& ksr, const std::string& control, int order,
                              KsrDecoded& decoded);
// The view's lines of a decoding.
KsrPartiesText partiesText(const KsrDecoded& decoded);
