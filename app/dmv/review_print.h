#pragma once

#include <string>
#include <vector>

struct DocumentContext;

// The Review tab's print: the DMV record loaded in c.ksr as the vehicle report, a job of its
// own. A record in the KSR report layout prints the lines the tab shows (`memoLines`) in Arial;
// one in the DMV record layout prints its own report text in the vehicle report's bold face.
// Nothing is printed while the tab shows no record (no lines).
void PrintReviewRecord(DocumentContext& c, const std::vector<std::string>& memoLines);

// The job title of the print.
extern const char* const kVehicleReportTitle;
