#include "reports/aging_report.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "billing/ledger.h"
#include "billing/money_text.h"
#include "data/data_module.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/form_pen.h"
#include "platform/print/print_font.h"
#include "platform/print/report_printer.h"
#include "platform/ui/ansi_text.h"
#include "reports/ledger_report.h"
#include "reports/list_page.h"
#include "reports/print_number.h"
#include "reports/report_job.h"
#include "xb_dataset.h"

namespace {

constexpr double kPageFull = 10.0;
constexpr double kNoRoomForBlock = 9.25;
constexpr double kFirstRowY = 1.34;
constexpr double kLineStep = 0.12;
constexpr double kBlockStep = 0.24;
// The columns stand so that ten-digit numbers, a date, an amount of the widest a ledger row
// holds and a reference of twenty ordinary capitals each keep to their own room on the upright
// sheet, the last figure ending inside its right margin.
constexpr double kInvNoX = 0.5, kReceiptX = 1.15, kDateX = 1.8;
constexpr double kReferenceX = 3.25;
// The fifteen-cell fields of the amount and the four age columns (their left edges).
constexpr double kAmountX = 2.37;
constexpr double kAgeX[4] = {4.83, 5.69, 6.55, 7.41};
// The customer's code follows the name, at least this far from it.
constexpr double kCodeX = 2.55, kCodeGap = 0.1;

// The amount and the four age columns of a customer or of the whole report.
struct Sums {
    Currency amount;
    std::array<Currency, 4> ages{};
};

const std::vector<Caption>& textCaptions() {
    static const std::vector<Caption> list = {
        {"InvNo", kInvNoX}, {"RecNo", kReceiptX}, {"Inv Date", kDateX}, {"Reference", kReferenceX}};
    return list;
}

// The captions of the amount columns, each ending where its figures end.
const std::array<const char*, 5> kFigureCaptions = {"Inv Amount", "Current", "Over 30 Days",
                                                    "Over 60 Days", "Over 90 Days"};

class AgingReport {
  public:
    AgingReport(DocumentContext& c, TDateTime today)
        : c_(c), pen_(c, PrintFont{"Arial", 8}), today_(today) {}

    void run() {
        TXbDataSet& ds = c_.data.tbInvoices;
        beginReportJob(
            c_, {"Aging Report", TOrientation::Portrait, ReportJob::Sides::OneSided, true, false});
        for (; !ds.Eof(); ds.Next()) {
            const ledger::Row row = ledger::readRow(ds);
            if (row.cusCode != code_ || !started_) customer_ = ledgerCustomer(row.cusCode);
            code_ = row.cusCode;
            if (y_ > kPageFull) header();
            if (started_ && row.cusCode != previous_) {
                y_ = totals(y_, customer_sums_);
                customer_sums_ = Sums();
                if (y_ > kNoRoomForBlock)
                    header();
                else
                    customerBlock();
            }
            printRow(row);
            previous_ = row.cusCode;
            started_ = true;
        }
        if (y_ > kPageFull) header();
        y_ = totals(y_, customer_sums_);
        y_ += kBlockStep;
        pen_.text(0.5, y_, "Total:");
        sums(grand_, y_, 0.5 + textWidthInches(pen_.font, "Total:"));
        c_.frame.EndPrintJob();
    }

  private:
    void header() {
        if (page_ > 1) c_.frame.Printer().NewPage();
        setStyle(pen_.font, 8, true);
        pen_.text(0.25, 0.25, "Telvora Aging Report");
        pen_.text(4.0, 0.25, InVal(today_));
        pen_.text(7.5, 0.25, "Page: ");
        setStyle(pen_.font, 8, false);
        pen_.text(8.0, 0.25, std::to_string(page_));
        nameAndCode(0.5);
        pen_.text(0.25, 0.62, customer_.address);
        pen_.text(0.25, 0.74, customer_.city + " " + customer_.zip);
        pen_.text(0.25, 0.86, customer_.phone);
        captions(1.1);
        ++page_;
        y_ = kFirstRowY;
    }

    // The new customer's block on the running page.
    void customerBlock() {
        y_ += kLineStep;
        nameAndCode(y_);
        y_ += kLineStep;
        pen_.text(0.25, y_, customer_.address);
        y_ += kLineStep;
        pen_.text(0.25, y_, customer_.city + " " + customer_.zip);
        y_ += kLineStep;
        pen_.text(0.25, y_, customer_.phone);
        y_ += kBlockStep;
        captions(y_);
        y_ += kBlockStep;
    }

    // The name, and the code after it: at its place, or moved right past a long name.
    void nameAndCode(double y) {
        pen_.text(0.25, y, customer_.name);
        const double nameEnd = 0.25 + textWidthInches(pen_.font, ui::fromAnsi(customer_.name));
        pen_.text(std::max(kCodeX, nameEnd + kCodeGap), y, code_);
    }

    void captions(double y) {
        pen_.captions(textCaptions(), y);
        for (size_t i = 0; i < kFigureCaptions.size(); ++i) {
            const double right =
                NumberRightEdge(c_.frame, pen_.font, i == 0 ? kAmountX : kAgeX[i - 1]);
            pen_.text(right - textWidthInches(pen_.font, kFigureCaptions[i]), y,
                      kFigureCaptions[i]);
        }
    }

    double totals(double y, const Sums& s) {
        y += kLineStep;
        pen_.text(0.5, y, "Total:");
        sums(s, y, 0.5 + textWidthInches(pen_.font, "Total:"));
        return y + kLineStep;
    }

    // Where the figures of a line begin: the amount's and the first age column's.
    struct Begins {
        double amount, current;
    };

    // The five figures of a line, from the last to the first, each whole and clear of the one
    // before it; `left` where the first may begin at the earliest, `currentLeft` (when given)
    // where the first age column may.
    Begins sums(const Sums& s, double y, double left, double currentLeft = -1) {
        Begins begins{};
        for (int i = 3; i >= 0; --i) {
            const double before =
                i > 0 ? NumberRightEdge(c_.frame, pen_.font, kAgeX[i - 1])
                      : (currentLeft >= 0 ? currentLeft
                                          : NumberRightEdge(c_.frame, pen_.font, kAmountX));
            begins.current = number(kAgeX[i], y, s.ages[i], before);
        }
        begins.amount = number(kAmountX, y, s.amount, left);
        return begins;
    }

    void printRow(const ledger::Row& row) {
        Sums r;
        r.amount = row.amount;
        r.ages[agingColumn(row.iDate, today_)] = row.amount;
        const std::string date = InVal(row.iDate);
        const Begins begins =
            sums(r, y_, kDateX + textWidthInches(pen_.font, ui::fromAnsi(date)), kReferenceX);
        // A number is never cut: it is set smaller to its column.
        const auto whole = [&](double x, double next, const std::string& s) {
            c_.frame.PrintTextAt(0, s, x, y_, fittedFont(s, pen_.font, next - x));
        };
        whole(kInvNoX, kReceiptX, std::to_string(row.invNo));
        whole(kReceiptX, kDateX, std::to_string(row.receipt));
        whole(kDateX, begins.amount, date);
        // The reference takes the room up to the current amount: set smaller to fit, cut only
        // when even the smallest size cannot hold it.
        const double room = begins.current - kReferenceX;
        const PrintFont font = fittedFont(row.cusRefer, pen_.font, room);
        c_.frame.PrintTextAt(0, cutToWidth(row.cusRefer, font, room), kReferenceX, y_, font);
        y_ += kLineStep;
        for (Sums* s : {&customer_sums_, &grand_}) {
            s->amount += r.amount;
            for (int i = 0; i < 4; ++i) s->ages[i] += r.ages[i];
        }
    }

    double number(double x, double y, Currency value, double left) {
        return PrintNumber(c_.frame, billing::FormatMoney(billing::kAgingFormat, value), pen_.font,
                           x, y, left);
    }

    DocumentContext& c_;
    ReportPen pen_;
    TDateTime today_;
    // The first row opens the first page's header.
    double y_ = 10.01;
    int page_ = 1;
    bool started_ = false;
    std::string code_, previous_;
    LedgerCustomer customer_;
    Sums customer_sums_, grand_;
};

}  // namespace

int agingColumn(TDateTime invoiceDate, TDateTime today) {
    const double days = std::floor(today) - std::floor(invoiceDate);
    if (days < 30) return 0;
    if (days < 60) return 1;
    if (days < 90) return 2;
    return 3;
}

void PrintAgingReport(DocumentContext& c, TDateTime today) {
    TXbDataSet& ds = c.data.tbInvoices;
    walkLedgerByCustomer(ds, ledger::openRowsFilter(), [&] {
        if (ds.Eof()) return showNoRecordsToPrint();
        AgingReport report(c, today);
        printingReport(c, [&] { report.run(); });
    });
}
