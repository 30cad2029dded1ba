/*
 * Selects and prints the vehicle Request Log. RequestLog sets the print font, builds the filter
 * from the dialog's choice and collects the matching order numbers through GetReportData. It then
 * hands them to PrintRequestLog, which loads each order and lays it out with LogPages. LogPages
 * keeps the page, row and record counters, and writes the header, captions and footer on the first
 * page and on each page it starts after the row limit.
 */
#include "app/dmv/request_log.h"

#include "data/company.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/own_handle.h"
#include "data/text_helpers.h"
#include "dmv/request_run.h"
#include "documents/document_context.h"
#include "platform/core/date_format.h"
#include "platform/core/typed_date.h"
#include "platform/print/report_printer.h"
#include "xb_expr_literal.h"
#include "xb_scope.h"

const char* const kRequestLogFooter = "Telvora Claimdesk - vehicle requests";

namespace {

// Vertical positions are in inches from the top of the page; rows start at kFirstRowY and move
// down one step each.
constexpr double kHeaderY = 0.36;
constexpr double kCaptionY = 0.96;
constexpr double kFirstRowY = 1.2;
constexpr double kFooterY = 10.75;
constexpr int kRowsPerPage = 76;

// One x position for each caption and each row cell, in the same order, so kColumnX, kCaptions and
// the cells of row() must stay the same length.
constexpr double kColumnX[] = {0.5, 1, 1.7, 3, 3.5, 4.5, 7.5};
constexpr const char* kCaptions[] = {"Ord#",   "Plate No", "VIN",      "Make",
                                     "Reason", "Customer", "Referance"};

// The untransmitted orders of the classes that are requested; a request date of 1899 is one
// the program never set.
constexpr const char* kUntransmittedFilter =
    "(Empty(REQUEST) .or. LEFT(DTOS(REQUEST),4) = '1899') .and. (Left(HOLD,1) = 'S' .or. "
    "Left(HOLD,1) = 'L' .or. Left(HOLD,1) = 'V' .or. Left(HOLD,1) = 'T' .or. Left(HOLD,1) = "
    "'N')";

// The pages of one log: header, captions and footer on each, rows below them.
class LogPages {
  public:
    LogPages(DocumentContext& c, const RequestLogChoice& choice) : c_(c), choice_(choice) {}

    // The dated log shows its date beside the title; the untransmitted log shows none.
    void firstPage() {
        std::string title = requestLogTitle(choice_);
        if (!choice_.untransmitted) title += " " + choice_.dateText;
        pageTexts(title);
    }

    // Writes one order's cells at the current row and counts it. After the 76th row of a page it
    // starts a new printer page, raises the page number and writes the page texts again, so the
    // next row lands at the first row position.
    void row(const TOrder& o) {
        const std::string cells[] = {std::to_string(o.Order),
                                     o.Lic,
                                     o.Vin,
                                     Left(o.Make, 5),
                                     "Lien Sale",
                                     o.CustName,
                                     o.Color};
        for (size_t i = 0; i < std::size(cells); ++i) text(kColumnX[i], rowY(), cells[i]);
        ++count_;
        if (++row_ < kRowsPerPage) return;
        c_.frame.Printer().NewPage();
        ++page_;
        row_ = 0;
        pageTexts(choice_.untransmitted ? requestLogTitle(choice_)
                                        : "Vehicle Request Log for " + choice_.dateText);
    }

    // The total sits two steps below the row the next order would have taken; with no orders it
    // prints just under the captions of page 1.
    void total() { text(0.5, rowY() + 2 * step(), "Total Records: " + std::to_string(count_)); }

  private:
    // The font size / 100 + 0.04 inch.
    double step() const { return c_.state.PrintFont.size / 100 + 0.04; }
    // Row n of a page is n steps below kFirstRowY, so the spacing grows with the print font's
    // size.
    double rowY() const { return kFirstRowY + step() * row_; }
    void text(double x, double y, const std::string& s) {
        c_.frame.PrintTextAt(0, s, x, y, c_.state.PrintFont);
    }
    void pageTexts(const std::string& title) {
        text(0.5, kHeaderY, c_.company.CName);
        text(3.5, kHeaderY, title);
        text(7.5, kHeaderY, "Page " + std::to_string(page_));
        for (size_t i = 0; i < std::size(kCaptions); ++i)
            text(kColumnX[i], kCaptionY, kCaptions[i]);
        text(0.5, kFooterY, kRequestLogFooter);
    }

    DocumentContext& c_;
    const RequestLogChoice& choice_;
    int page_ = 1;
    int row_ = 0;
    int count_ = 0;
};

}  // namespace

// The untransmitted choice ignores the date text. Otherwise the typed text is parsed, which throws
// if it is not a real date, and compared with REQUEST as a yyyymmdd date literal.
std::string requestLogFilter(const RequestLogChoice& choice) {
    if (choice.untransmitted) return kUntransmittedFilter;
    const TDateTime date = dates::TypedDate(choice.dateText);
    return "REQUEST = " + xbDateLiteral(dates::FormatDateTime("yyyymmdd", date));
}

std::string requestLogTitle(const RequestLogChoice& choice) {
    return choice.untransmitted ? "Untransmitted Vehicle Request Log" : "Vehicle Request Log";
}

void GetReportData(TMyDataModule& dm, const std::string& filter, std::vector<std::string>& list,
                   RunDisplay& display) {
    const TXbDataSet& browse = dm.tbOrders;
    TXbDataSet orders;
    // Uses a dataset of its own, opened on the browse dataset's table, so moving and filtering
    // here leave the screens' position and filter alone.
    openLike(orders, browse);
    // Clears the progress display when the function is left.
    XbOnExit done([&] { display.endProgress(); });
    // The "JB" index sets the order in which the numbers are collected.
    orders.SetIndexName("JB");
    // A blank filter selects every row.
    if (!IsBlank(filter)) {
        orders.SetFilter(filter);
        orders.SetFiltered(true);
    }
    display.startProgress(orders.RecordCount());
    display.stepProgress();
    for (orders.First(); !orders.Eof(); orders.Next())
        list.push_back(std::to_string(orders.FieldByName("ORDER").AsInteger()));
}

void PrintRequestLog(DocumentContext& c, const RequestLogChoice& choice,
                     const std::vector<std::string>& orders, RunDisplay& display) {
    TReportPrinter& printer = c.frame.Printer();
    printer.SetTitle(requestLogTitle(choice));
    // Duplex is turned off only where the printer reports that it supports it.
    if (printer.SupportsDuplex()) printer.SetDuplex(false);
    // The orientation in use before the log is stored in the shared state before portrait is
    // forced.
    c.state.SavedOrientation = printer.Orientation();
    printer.SetOrientation(TOrientation::Portrait);
    printer.SetCopies(1);
    printer.BeginDoc();
    // Ends the print job and the progress when the function is left, so an error while loading an
    // order still closes the document.
    XbOnExit ended([&] {
        printer.EndDoc();
        display.endProgress();
    });
    LogPages pages(c, choice);
    pages.firstPage();
    display.startProgress(static_cast<int>(orders.size()));
    for (const std::string& entry : orders) {
        display.stepProgress();
        // Blank entries still step the progress, but they print no row and are not counted.
        if (IsBlank(entry)) continue;
        c.order.LoadByOrderNo(std::stoi(entry));
        pages.row(c.order);
    }
    pages.total();
}

void RequestLog(DocumentContext& c, const RequestLogChoice& choice, RunDisplay& display) {
    const std::string filter = requestLogFilter(choice);
    // Set before anything prints, because LogPages takes its row step from this font's size.
    c.state.PrintFont = PrintFont{"Arial", 8};
    std::vector<std::string> orders;
    GetReportData(c.data, filter, orders, display);
    PrintRequestLog(c, choice, orders, display);
}
