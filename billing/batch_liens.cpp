#include "billing/batch_liens.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "billing/billing_context.h"
#include "billing/detail_lines.h"
#include "billing/invoice_orders.h"
#include "billing/invoice_run.h"
#include "billing/line_pricing.h"
#include "billing/run_prices.h"
#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/failure_reason.h"
#include "data/invoices.h"
#include "data/order.h"
#include "data/row_counts.h"
#include "documents/document_context.h"
#include "documents/parties.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_dataset.h"

namespace {

// One order of the mailing date, as the run found it (the work list).
struct WorkRow {
    int LienNo = 0;
    TDateTime MailDate = 0;
    std::string CusCode, LienType, VehType, TowType, State;
    bool SupressDMV = false;
    Currency LienFee, Payment;
    int Rep = 0;
};

std::vector<WorkRow> workList(TMyDataModule& dm, TOrder& order) {
    std::vector<WorkRow> rows;
    TXbDataSet& orders = dm.tbInvOrders;
    for (orders.First(); !orders.Eof(); orders.Next()) {
        const int number = orders.FieldByName("ORDER").AsInteger();
        if (number <= 0) continue;
        order.LoadByOrderNo(number);
        WorkRow row;
        row.LienNo = number;
        row.MailDate = order.Lien;
        row.CusCode = order.Customer;
        row.LienType = order.Hold.substr(0, 1);
        row.VehType = order.Hold.empty() ? "" : order.Hold.substr(order.Hold.size() - 1);
        row.TowType = order.TowType;
        row.State = order.State;
        row.SupressDMV = order.Letter;
        row.LienFee = order.LienFee();
        row.Payment = order.ReCon;
        row.Rep = order.Rep;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Orders that met one trouble, by reason: a full disk fails every order alike and is said
// once, with the reason, at the end of the run.
class FailedOrders {
  public:
    // `what` says what happened to the orders named after it.
    explicit FailedOrders(std::string what) : what_(std::move(what)) {}
    void add(const std::string& reason, int order) {
        auto at = std::find_if(failures_.begin(), failures_.end(),
                               [&](const auto& f) { return f.first == reason; });
        if (at != failures_.end())
            at->second.push_back(order);
        else
            failures_.push_back({reason, {order}});
    }
    void show() const {
        constexpr size_t kMostNamed = 20;
        for (const auto& [reason, orders] : failures_) {
            std::string text = what_;
            for (size_t i = 0; i < orders.size() && i < kMostNamed; ++i)
                text += (i ? ", " : "") + std::to_string(orders[i]);
            if (orders.size() > kMostNamed)
                text += " and " + std::to_string(orders.size() - kMostNamed) + " more";
            ui::information(ui::fromAnsi(text + "\r\n\r\n" + reason));
        }
    }

  private:
    std::string what_;
    std::vector<std::pair<std::string, std::vector<int>>> failures_;
};

class BatchLiensRun {
  public:
    BatchLiensRun(BillingContext& b, TDateTime date)
        : b_(b), dm_(b.docs.data), date_(date), prices_(RunPrices::Read(dm_)) {}

    // The number of orders considered (those without a line of the date).
    int run() {
        OpenInvOrders(dm_, kOrdersTable, kOrdersIndex, date_);
        const std::vector<WorkRow> rows = workList(dm_, order_);
        int considered = 0;
        for (const WorkRow& row : rows) {
            b_.setProgress("Adding Invoice for Order: " + std::to_string(row.LienNo));
            if (HasOrderLine(dm_, row.LienNo, date_)) continue;
            ++considered;
            billOrder(row);
        }
        failed_.show();
        uncounted_.show();
        return considered;
    }

  private:
    void billOrder(const WorkRow& row) {
        TCustomer& customer = b_.docs.customer;
        try {
            order_.LoadByOrderNo(row.LienNo);
            // An order whose customer code names no customer has no row to bill or count.
            if (order_.Order != row.LienNo || !customer.LoadByCode(order_.Customer))
                throw std::runtime_error("no customer");
        } catch (const std::exception&) {
            ui::information(ui::fromAnsi("Unable to Load Customer Record: " + row.CusCode));
            return;
        }
        if (std::floor(row.MailDate) != date_) return;
        const std::string kind = row.LienType;
        if (kind != "S" && kind != "L" && kind != "V" && kind != "C") return;

        try {
            LineTerms terms;
            terms.hold = order_.Hold;
            terms.lienFee = ClassLienFee(order_.Hold, customer);
            terms.variableBilling = VariableBilling(customer.Other);
            terms.firstIPFree = b_.docs.company.FirstIPFree;
            terms.billDMV = b_.docs.company.BillDMV;
            if (kind != "C") {
                CollectNames(b_.docs, row.LienNo, row.VehType, row.TowType, row.State,
                             row.SupressDMV);
                terms.parties = CountParties(b_.docs.state);
            }
            terms.dmvRecords = CountKSRS(dm_.tbKSRs, row.LienNo);

            TDetail line;
            line.Clear();
            line.Lien_No = row.LienNo;
            line.CusCode = row.CusCode;
            line.Date = line.Mailed = date_;
            line.Payment = row.Payment;
            line.Rep = row.Rep;
            line.Control = ControlKey(date_, row.LienNo);
            PriceLine(terms, prices_, line);
            line.InsertNew();
        } catch (const std::exception& e) {
            failed_.add(failureReasonNamed(e), row.LienNo);
            return;
        }
        // The line stands and will be billed whatever becomes of the count.
        try {
            customer.CountOneLien();
        } catch (const std::exception& e) {
            uncounted_.add(failureReasonNamed(e), row.LienNo);
        }
    }

    BillingContext& b_;
    TMyDataModule& dm_;
    TDateTime date_;
    RunPrices prices_;
    TOrder order_;
    FailedOrders failed_{"Unable to Post Detail for Order: "};
    FailedOrders uncounted_{
        "The invoice line was written and will be billed, but the customer's lien count was "
        "not raised, for Order: "};
};

}  // namespace

void StartInvoices(BillingContext& b) {
    TMyDataModule& dm = b.docs.data;
    // Rows that other workstations wrote are read fresh, in the data folder the program opened:
    // one moved away and replaced meanwhile stops the run (and the program) here.
    dm.CloseDatabases();
    if (!dm.OpenDatabases()) return;
    if (b.showProgress) b.showProgress(true);
    struct Finally {
        BillingContext& b;
        ~Finally() {
            try {
                if (b.reloadShownOrder) b.reloadShownOrder();
            } catch (const std::exception& e) {
                ui::error(ui::fromAnsi(failureReasonNamed(e)));
            }
        }
    } finally{b};

    RunDateCommand(b, [&b](const InvoiceRequest& request, TDateTime date) {
        BatchLiensRun run(b, date);
        // Lines that an earlier run of the day left pending are billed now, even when every
        // order already had its line.
        const int considered = run.run();
        const size_t lines = PendingLines(b.docs.data.tbDetail).size();
        if (considered == 0 && lines == 0) {
            ui::information("There were no invoices Generated. ");
            return;
        }
        RunInvoices(b, request.copies, request.messageLines);
        if (b.billed) b.billed(lines);
    });
    // Moved while the run worked: it worked in the folder it opened, and the user learns that
    // the folder under the name has none of it.
    dm.RefuseMovedFolder();
}
