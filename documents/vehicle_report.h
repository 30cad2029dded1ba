#pragma once

#include <string>
#include <vector>

#include "documents/document_context.h"

// The vehicle report of a DMV record: the page frame (heading, report number, page number;
// on the first page the control number, the requestor and, for a company that is no towing
// company, the customer) and the report's lines, 89 a page. It prints into the job the caller
// already started, beginning on the page under way; starting, ending, sizing the job and any
// page break afterwards stay with the caller.

// The heading line of every page of the report.
extern const char* const kVehicleReportHeading;

// The frame and `lines` in the print state's PrintFont, for the current order.
void PrintVehicleReport(DocumentContext& c, const std::vector<std::string>& lines);

// The report of the DMV record loaded in c.ksr, in the default face at 8 pt bold.
void CustRRKsr(DocumentContext& c);
void CustKsr(DocumentContext& c);

// The report of the current order's DMV record, found by the order's REQNO on tag KCTRL and
// loaded into c.ksr; nothing when no record has that control number. The KSR dataset is back
// on tag ORDER afterwards, also on an error. The argument is not read: callers pass that REQNO.
void PrintKSR(DocumentContext& c, const std::string& controlNumber);
// The same for the DMV record whose control number is `controlNumber` (a trailer's own REQNO); a
// blank control number finds none.
void PrintKsrOfControl(DocumentContext& c, const std::string& controlNumber);

// A report text split at its line breaks (CR LF or LF); a break at the end opens no line.
std::vector<std::string> reportLines(const std::string& text);
