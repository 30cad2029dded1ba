/*
 * Prints a DMV record's vehicle report into the print job under way. PrintKsrOfControl finds the
 * record on tag KCTRL and loads it into c.ksr. CustRRKsr then sets the font, splits the report
 * text with reportLines and hands the lines to PrintVehicleReport, which turns the pages itself.
 * The KSR tag goes back to ORDER on every path.
 */
#include "documents/vehicle_report.h"

#include "data/company.h"
#include "data/data_module.h"
#include "data/ksr.h"
#include "data/order.h"
#include "dmv/dmv_report_text.h"
#include "documents/form_pen.h"
#include "platform/print/report_printer.h"
#include "xb_dataset.h"
#include "xb_text.h"

const char* const kVehicleReportHeading = "Telvora Claimdesk - DMV Vehicle Report";

namespace {

constexpr double kFirstLineY = 1.5;
constexpr double kLineStep = 0.1;
constexpr double kLastLineY = 10.25;  // a line printed below this ends the page

// Only the city is trimmed; the ZIP follows one space as given.
std::string cityZip(const std::string& city, const std::string& zip) {
    return xbTrimBoth(city) + " " + zip;
}

void everyPageTexts(DocumentContext& c, int page) {
    const PrintFont& f = c.state.PrintFont;
    c.frame.PrintTextAt(0, kVehicleReportHeading, 0.5, 0.5, f);
    c.frame.PrintTextAt(0, "Report No: ", 5.5, 0.5, f);
    c.frame.PrintTextAt(0, std::to_string(c.order.Order), 6.25, 0.5, f);
    c.frame.PrintTextAt(0, "Page: " + std::to_string(page), 7.5, 0.5, f);
}

void firstPageTexts(DocumentContext& c) {
    const PrintFont& f = c.state.PrintFont;
    const TOrder& o = c.order;
    const TCompany& co = c.company;
    c.frame.PrintTextAt(0, "Control No: ", 5.5, 0.62, f);
    printRow(c.frame, f, 0.62,
             {{6.25, c.ksr.Control + " " + std::to_string(o.Order) + "-" + o.Color}});

    // A towing company requests for itself: the order's customer is the requestor.
    c.frame.PrintTextAt(0, "Requestor: ", 0.5, 0.86, f);
    const std::vector<std::string> requestor =
        c.isTower
            ? std::vector<std::string>{o.CustName, o.CustAddress, cityZip(o.CustCity, o.CustZip)}
            : std::vector<std::string>{co.CName, co.Address, cityZip(co.City, co.Zip)};
    // The requestor's lines end where the customer's caption begins.
    const double requestorEnd = c.isTower ? kPortraitRight : 3.75;
    for (size_t i = 0; i < requestor.size(); ++i)
        printRow(c.frame, f, 0.86 + 0.12 * static_cast<double>(i), {{1.5, requestor[i]}},
                 requestorEnd);
    // For a towing company the customer is already the requestor, so no customer block is printed.
    if (c.isTower) return;

    c.frame.PrintTextAt(0, "Customer: ", 3.75, 0.86, f);
    const std::vector<std::string> customer{o.CustName, o.CustAddress,
                                            cityZip(o.CustCity, o.CustZip),
                                            o.CustPhone1 + " " + o.CustPhone2};
    for (size_t i = 0; i < customer.size(); ++i)
        printRow(c.frame, f, 0.86 + 0.12 * static_cast<double>(i), {{4.75, customer[i]}});
}

}  // namespace

// Splits at LF and drops one CR before it. "A\r\nB\n" gives "A" and "B", "A\n\nB" keeps the empty
// middle line, and an empty text gives no lines.
std::vector<std::string> reportLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void PrintVehicleReport(DocumentContext& c, const std::vector<std::string>& lines) {
    int page = 1;
    // The first page is the one already started; no NewPage comes before it.
    everyPageTexts(c, page);
    firstPageTexts(c);
    int row = 0;  // the line's row on its page
    for (const std::string& line : lines) {
        // A full page turns only when another line follows, so the report ends on its own last
        // line and never on a page of headings alone.
        if (row > 0 && kFirstLineY + kLineStep * (row - 1) > kLastLineY) {
            c.frame.Printer().NewPage();
            everyPageTexts(c, ++page);
            row = 0;
        }
        printRow(c.frame, c.state.PrintFont, kFirstLineY + kLineStep * row, {{0.5, line}});
        ++row;
    }
}

// The font stays set in c.state after the report.
void CustRRKsr(DocumentContext& c) {
    c.state.SetPrintFont(8, true);
    PrintVehicleReport(c, reportLines(GetReportText(c.ksr)));
}

void CustKsr(DocumentContext& c) { CustRRKsr(c); }

void PrintKSR(DocumentContext& c, const std::string& /*controlNumber*/) {
    PrintKsrOfControl(c, c.order.ReqNo);
}

void PrintKsrOfControl(DocumentContext& c, const std::string& controlNumber) {
    TKsr& ksr = c.ksr;
    TXbDataSet& ksrs = c.data.tbKSRs;
    try {
        // The tag is switched before Locate so that the search goes by control number.
        ksr.SetIndex("KCTRL");
        const std::string control = xbTrimBoth(controlNumber);
        // A blank control number looks nothing up and prints nothing.
        if (!control.empty() && ksrs.Locate("CONTROL", Variant(control), 0)) {
            ksr.LoadByRecNo(ksrs.RecNo());
            CustRRKsr(c);
        }
    } catch (...) {
        ksr.SetIndex("ORDER");
        throw;
    }
    ksr.SetIndex("ORDER");
}
