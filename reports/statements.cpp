#include "reports/statements.h"

#include <algorithm>

#include "billing/ledger.h"
#include "billing/money_text.h"
#include "data/company.h"
#include "data/data_module.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/form_pen.h"
#include "platform/print/report_printer.h"
#include "reports/ledger_report.h"
#include "reports/list_page.h"
#include "reports/print_number.h"
#include "reports/report_job.h"
#include "xb_dataset.h"
#include "xb_expr_literal.h"
#include "xb_text.h"

namespace {

constexpr double kFirstRowY = 3.8;
constexpr double kLastRowY = 10.2;
constexpr double kRowStep = 0.12;
constexpr double kAmountX = 7.0;
constexpr double kAmountRule = 6.75;  // the column box's rule before the amounts
constexpr double kTermsX = 4.25, kTermsValueX = 4.75;
constexpr double kPageNumberX = 8.0;
constexpr double kMessageX = 1.5;
constexpr double kMessageY = 10.05;
// The lowest line a message takes: the sheet's margin less a 10 pt descent.
constexpr double kLastMessageY = 11.0 - kSheetMargin - 0.05;

class StatementRun {
  public:
    // `allCustomers`: the run over every customer (new page per customer, "Total Due" and the
    // message only for a total above 0).
    StatementRun(DocumentContext& c, bool allCustomers, std::vector<std::string> message)
        : c_(c),
          pen_(c, PrintFont{"Arial", 10}),
          all_(allCustomers),
          message_(std::move(message)) {}

    void run() {
        TXbDataSet& ds = c_.data.tbInvoices;
        beginReportJob(c_, {"Customer Statements", TOrientation::Portrait,
                            ReportJob::Sides::OneSided, true, false});
        for (; !ds.Eof(); ds.Next()) {
            const ledger::Row row = ledger::readRow(ds);
            if (!started_ || row.cusCode != code_) {
                if (started_) {
                    endCustomer();
                    c_.frame.Printer().NewPage();
                }
                startCustomer(row.cusCode);
            } else if (y_ > kLastRowY) {
                newPage();
            }
            printRow(row);
        }
        endCustomer();
        c_.frame.EndPrintJob();
    }

  private:
    void startCustomer(const std::string& code) {
        started_ = true;
        code_ = code;
        customer_ = ledgerCustomer(code);
        total_ = Currency();
        page_ = 1;
        header();
    }

    void header() {
        const TCompany& co = c_.company;
        bold();
        pen_.text(0.25, 0.25, "Statement Date:");
        caption(7.6, 0.25, "Page:", kPageNumberX);
        pen_.text(0.5, 1.0, "Remit To:");
        // The stored texts end where the next text of their line begins.
        row(1.0, {{1.25, co.CName}}, kTermsX);
        caption(kTermsX, 1.0, "Terms:", kTermsValueX);
        row(1.0, {{kTermsValueX, termsText(customer_.blockStr)}});
        row(1.15, {{1.25, co.Address}});
        row(1.3, {{1.25, xbTrimBoth(co.City) + ", " + xbTrimBoth(co.Zip)}});
        pen_.text(0.5, 2.4, "Customer:");
        if (customer_.found) {
            row(2.4, {{1.25, customer_.name}});
            row(2.55, {{1.25, customer_.address}});
            row(2.7, {{1.25, xbTrimBoth(customer_.city) + ", " + xbTrimBoth(customer_.zip)}});
        } else {
            row(2.4, {{1.25, codeNotFound(code_)}});
        }
        for (double y : {3.5, 3.65}) c_.frame.DrawLine(2, 0.25, y, 8.0, y);
        for (double x : {0.25, 0.75, 1.75, kAmountRule, 8.0}) c_.frame.DrawLine(2, x, 3.5, x, 3.65);
        pen_.captions(
            {{"Inv#", 0.45}, {"Date", 1.2}, {"Customer Reference", 2.05}, {"Amount", 7.2}}, 3.62);
        plain();
        pen_.text(1.5, 0.25, todayText());
        pen_.text(kPageNumberX, 0.25, std::to_string(page_));
        y_ = kFirstRowY;
    }

    void printRow(const ledger::Row& row) {
        plain();
        // A number is never cut: it is set smaller to its column.
        const std::string number = std::to_string(row.invNo);
        c_.frame.PrintTextAt(0, number, 0.45, y_, fittedFont(number, pen_.font, 1.0 - 0.45));
        // The reference ends at the amount column's rule.
        this->row(y_, {{1.0, InVal(row.iDate)}, {2.2, row.cusRefer}}, kAmountRule);
        amount(row.amount);
        total_ += row.amount;
        y_ += kRowStep;
    }

    void endCustomer() {
        if (all_ && total_ <= Currency()) return;
        plain();
        y_ += kRowStep;
        pen_.text(1.0, y_, "Total Due");
        amount(total_);
        if (!all_) return;
        printMessage();
    }

    // The message at its place near the foot, below the total when the rows reach down there.
    // One that no longer fits below the total goes whole to the foot of a page of its own; one
    // longer than a foot holds goes on over further pages, each under the page header.
    void printMessage() {
        std::vector<std::string> lines;
        for (const std::string& line : message_) {
            const std::vector<std::string> wrapped =
                line.empty() ? std::vector<std::string>{""}
                             : wrapToWidth(line, pen_.font, kPortraitRight - kMessageX);
            lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        }
        // Blank lines after the last text (the box's closing line end) take no room.
        while (!lines.empty() && xbTrimBoth(lines.back()).empty()) lines.pop_back();
        if (lines.empty()) return;
        const auto fitsFrom = [&](double y, size_t count) {
            return y + kRowStep * static_cast<double>(count - 1) <= kLastMessageY;
        };
        double y = std::max(kMessageY, y_ + 2 * kRowStep);
        if (!fitsFrom(y, lines.size()) && fitsFrom(kMessageY, lines.size())) {
            newPage();
            y = kMessageY;
        }
        for (const std::string& line : lines) {
            if (!fitsFrom(y, 1)) {
                newPage();
                y = kFirstRowY;
            }
            pen_.text(kMessageX, y, line);
            y += kRowStep;
        }
    }

    // The next page of the customer's statement, under its header.
    void newPage() {
        c_.frame.Printer().NewPage();
        ++page_;
        header();
    }

    // A fixed caption, set smaller where its value follows closer than it is wide.
    void caption(double x, double y, const std::string& s, double next) {
        c_.frame.PrintTextAt(0, s, x, y, fittedFont(s, pen_.font, next - x));
    }

    // Texts of the line y in the current font, each cut where the next one begins, the last
    // at `right`.
    void row(double y, const std::vector<Field>& fields, double right = kPortraitRight) {
        ::printRow(c_.frame, pen_.font, y, fields, right);
    }

    // A total past the fifteen cells is set smaller to the column, never cut.
    void amount(Currency value) {
        PrintNumber(c_.frame, billing::FormatMoney(billing::kStatementFormat, value), pen_.font,
                    kAmountX, y_, kAmountRule + 0.05);
    }

    void bold() { setStyle(pen_.font, 10, true); }
    void plain() { setStyle(pen_.font, 10, false); }

    DocumentContext& c_;
    ReportPen pen_;
    bool all_;
    std::vector<std::string> message_;
    bool started_ = false;
    std::string code_;
    LedgerCustomer customer_;
    Currency total_;
    int page_ = 1;
    double y_ = kFirstRowY;
};

void printStatements(DocumentContext& c, const std::string& filter, bool allCustomers,
                     const std::vector<std::string>& message) {
    TXbDataSet& ds = c.data.tbInvoices;
    walkLedgerByCustomer(ds, filter, [&] {
        if (ds.Eof()) return showNoRecordsToPrint();
        StatementRun statements(c, allCustomers, message);
        printingReport(c, [&] { statements.run(); });
    });
}

}  // namespace

std::string termsText(const std::string& blockStr) {
    static const char* const kTerms[] = {"Bill Monthly", "Bill Weekly", "CC Daily", "CC Weekly",
                                         "CC Monthly"};
    if (!blockStr.empty() && blockStr[0] >= '0' && blockStr[0] <= '4')
        return kTerms[blockStr[0] - '0'];
    return kTerms[0];
}

void PrintSingleStatement(DocumentContext& c, const std::string& code) {
    printStatements(c, ledger::customerRowsFilter(code, false), false, {});
}

void PrintStatement(DocumentContext& c, const std::vector<std::string>& message) {
    printStatements(c, ledger::openRowsFilter(), true, message);
}
