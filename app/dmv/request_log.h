#pragma once

#include <string>
#include <vector>

class RunDisplay;
class TMyDataModule;
struct DocumentContext;

// What the Request Log lists: the orders requested from the records vendor on the typed date,
// or those still waiting to be sent.
struct RequestLogChoice {
    bool untransmitted = false;
    std::string dateText;  // as typed ("mm/dd/yyyy"); not read for the untransmitted log
};

// The log's selection of JOB.DBF rows. The typed date must be a real date: otherwise
// EConvertError with the platform's message, before any filter exists.
std::string requestLogFilter(const RequestLogChoice& choice);
// The job title: "Vehicle Request Log" or "Untransmitted Vehicle Request Log".
std::string requestLogTitle(const RequestLogChoice& choice);
// The footer line of every page.
extern const char* const kRequestLogFooter;

// Adds the order number of every JOB.DBF row that passes `filter` (blank: every row) to `list`,
// in order-number order, through a dataset of its own on the orders browse dataset's table, so
// no filter, tag or range of the screens limits it.
void GetReportData(TMyDataModule& dm, const std::string& filter, std::vector<std::string>& list,
                   RunDisplay& display);

// Prints the log of `orders` as a job of its own (portrait, one-sided where the printer could
// print both sides, one copy), loading each into c.order; 76 rows a page, then the total.
void PrintRequestLog(DocumentContext& c, const RequestLogChoice& choice,
                     const std::vector<std::string>& orders, RunDisplay& display);

// The whole log after its dialog: selection, then the printed log (its page and "Total
// Records: 0" when nothing qualifies).
void RequestLog(DocumentContext& c, const RequestLogChoice& choice, RunDisplay& display);
