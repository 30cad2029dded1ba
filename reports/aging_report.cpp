#include "reports/aging_report.h"

#include <array>
#include <cmath>

#include "billing/ledger.h"
#include "billing/money_text.h"
#include "data/data_module.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "platform/print/report_printer.h"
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
constexpr double kAmountX = 2.12;
constexpr double kAgeX[4] = {3.88, 4.88, 5.88, 6.88};

// The amount and the four age columns of a customer or of the whole report.
struct Sums {
    Currency amount;
    std::array<Currency, 4> ages{};
};

const std::vector<Caption>& captions() {
    static const std::vector<Caption> list = {
        {"InvNo", 0.5},         {"RecNo", 1.0},         {"Inv Date", 1.5},
        {"Inv Amount", 2.5},    {"Reference", 3.25},    {"Current", 4.25},
        {"Over 30 Days", 5.25}, {"Over 60 Days", 6.25}, {"Over 90 Days", 7.25}};
    return list;
}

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
        sums(grand_, y_);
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
        pen_.text(0.25, 0.5, customer_.name);
        pen_.text(2.55, 0.5, code_);
        pen_.text(0.25, 0.62, customer_.address);
        pen_.text(0.25, 0.74, customer_.city + " " + customer_.zip);
        pen_.text(0.25, 0.86, customer_.phone);
        pen_.captions(captions(), 1.1);
        ++page_;
        y_ = kFirstRowY;
    }

    // The new customer's block on the running page.
    void customerBlock() {
        y_ += kLineStep;
        pen_.text(0.25, y_, customer_.name);
        pen_.text(2.55, y_, code_);
        y_ += kLineStep;
        pen_.text(0.25, y_, customer_.address);
        y_ += kLineStep;
        pen_.text(0.25, y_, customer_.city + " " + customer_.zip);
        y_ += kLineStep;
        pen_.text(0.25, y_, customer_.phone);
        y_ += kBlockStep;
        pen_.captions(captions(), y_);
        y_ += kBlockStep;
    }

    double totals(double y, const Sums& s) {
        y += kLineStep;
        pen_.text(0.5, y, "Total:");
        sums(s, y);
        return y + kLineStep;
    }

    void sums(const Sums& s, double y) {
        number(kAmountX, y, s.amount);
        for (int i = 0; i < 4; ++i) number(kAgeX[i], y, s.ages[i]);
    }

    void printRow(const ledger::Row& row) {
        Sums r;
        r.amount = row.amount;
        r.ages[agingColumn(row.iDate, today_)] = row.amount;
        pen_.text(0.5, y_, std::to_string(row.invNo));
        pen_.text(1.0, y_, std::to_string(row.receipt));
        pen_.text(1.5, y_, InVal(row.iDate));
        pen_.text(3.25, y_, row.cusRefer);
        sums(r, y_);
        y_ += kLineStep;
        for (Sums* s : {&customer_sums_, &grand_}) {
            s->amount += r.amount;
            for (int i = 0; i < 4; ++i) s->ages[i] += r.ages[i];
        }
    }

    void number(double x, double y, Currency value) {
        PrintNumber(c_.frame, billing::FormatMoney(billing::kAgingFormat, value), pen_.font, x, y);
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
