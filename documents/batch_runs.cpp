#include "documents/batch_runs.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/failure_reason.h"
#include "data/lien_rules.h"
#include "data/order.h"
#include "data/order_numbers.h"
#include "data/text_helpers.h"
#include "documents/certifications.h"
#include "documents/document_context.h"
#include "documents/filter_scope.h"
#include "documents/letters.h"
#include "documents/notices.h"
#include "documents/other_dmv_forms.h"
#include "documents/packets.h"
#include "documents/parties.h"
#include "documents/print_job_scope.h"
#include "documents/run_records.h"
#include "platform/print/joined_jobs.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/long_run.h"
#include "platform/ui/user_dialogs.h"
#include "xb_dataset.h"
#include "xb_expr_literal.h"

namespace {

bool blankDate(TDateTime value) { return IsBlank(InVal(value)); }

// A SelectedLiens entry as an order number; 0 for one that is none.
int orderNumberOf(const std::string& entry) {
    try {
        return std::stoi(entry);
    } catch (const std::exception&) {
        return 0;
    }
}

// The order of that number into c.order with its customer; false, after the order's message,
// when no row has the number any more.
bool loadBatchOrder(DocumentContext& c, int orderNo) {
    if (orderNo <= 0 || !ordernumbers::OrderExists(c.data.tbSingleOrder, orderNo)) {
        ui::error(ui::fromAnsi(orderErrorMessage(orderNo)));
        return false;
    }
    loadRunOrder(c, orderNo);
    return true;
}

// The parties of c.order into PartyLines and RunPartyCount; a list cut at its limit is told,
// at the run's end.
void collectParties(DocumentContext& c) {
    TOrder& o = c.order;
    c.state.RunPartyCount =
        CollectNames(c, o.Order, Right(o.Hold, 1), o.TowType, o.State, o.Letter);
    if (c.state.PartiesLeftOut > 0)
        ui::warnAtEnd(ui::fromAnsi(partiesLeftOutMessage(o.Order, c.state.PartiesLeftOut)));
}

int saleDays(DocumentContext& c, TDateTime mailDate) {
    LienSettings settings;
    settings.skipHolidays = c.company.FHoliday;
    settings.mailDate = mailDate;
    return daysToLienSale(lienOrderValues(c.order), settings, true);
}

// Stores the stamps of c.order, whose pages came out; the message for an order printed but not
// marked when they cannot be stored, else empty.
std::string storeStamps(DocumentContext& c) {
    const int number = c.order.Order;
    std::string reason;
    try {
        if (c.order.Save(number)) return {};
        reason = "It is no longer in the orders table";
    } catch (const std::exception& e) {
        reason = failureReason(e);
    }
    return notMarkedMessage(number, reason);
}

// An order that failed: its message, then the reason where it says more. The run's box joins
// them, so a reason every order shares (output that cannot be written) is said once.
void orderFailed(int number, const std::exception& e) {
    const std::string message = orderErrorMessage(number);
    ui::error(ui::fromAnsi(message));
    const std::string reason = failureReason(e);
    if (reason != message) ui::error(ui::fromAnsi(reason));
}

void newPage(DocumentContext& c) { c.frame.Printer().NewPage(); }

void duplexOff(DocumentContext& c) {
    if (c.frame.Printer().SupportsDuplex()) c.frame.Printer().SetDuplex(false);
}

// Walks the list: a vanished order or one that fails gives its message and the rest go on; the
// job of an order is ended on every way out. `printOrder` prints one order and says whether it
// has stamps to store: they are stored only once the job that holds its pages has ended well
// (the file complete, or the job handed to the printer), so that a run stopped anywhere leaves
// stamped exactly the orders whose pages went out. An order whose stamps cannot be stored ends
// the run there: the next batch would print it again, and every order after it too.
template <typename PrintOrder>
BatchOutcome walkBatch(DocumentContext& c, const BatchRun& run, PrintOrder printOrder) {
    const std::vector<std::string> list = c.state.SelectedLiens;
    const int last = static_cast<int>(list.size()) - 1;
    BatchOutcome outcome;
    outcome.total = last + 1;
    JoinedJobs joined(c.frame.Printer());
    for (int i = 0; i <= last && outcome.stampFailure.empty(); ++i) {
        if (i > 0 && run.stopRequested && run.stopRequested()) {
            outcome.stopped = true;
            break;
        }
        outcome.walked = i + 1;
        const int number = orderNumberOf(list[static_cast<size_t>(i)]);
        try {
            if (loadBatchOrder(c, number)) {
                PrintJobScope job(c.frame);
                const bool stamps = printOrder();
                const bool printed = c.frame.Printer().Printing();
                if (printed) job.end();
                // A job that could not start put no page out.
                if (stamps && !printed) throw EOrderNotPrintable(orderErrorMessage(number));
                if (printed) ++outcome.printed;
                if (stamps) outcome.stampFailure = storeStamps(c);
            }
        } catch (const std::exception& e) {
            orderFailed(number, e);
        }
        if (run.progress) run.progress(i, last);
    }
    joined.end();
    duplexOff(c);
    return outcome;
}

void call(const BatchPackets::Packet& packet, DocumentContext& c) {
    if (packet) packet(c);
}

// One vehicle order of the run, by the first letter of its class; true when it has stamps to
// store.
bool printVehicleOrder(DocumentContext& c, const BatchRun& run, const BatchPackets& p, int days) {
    bool stamps = false;
    TOrder& o = c.order;
    TPrintState& s = c.state;
    const bool mailing = run.type != PrintType::CustomerPackets;
    const bool customer = run.type != PrintType::MailingCopies;
    const auto packets = [&](const BatchPackets::Packet& m, const BatchPackets::Packet& cu) {
        if (mailing) call(m, c);
        if (run.type == PrintType::AllLiens) newPage(c);
        if (customer) call(cu, c);
    };
    const TDateTime mail = s.RunMailDate;
    const bool boat = Right(o.Hold, 1) == "B";
    const std::string kind = Left(o.Hold, 1);

    if (kind == "S" && !boat) {
        if (blankDate(o.Lien)) {
            o.Sale = mail + days;
            if (blankDate(o.Billed)) o.Billed = mail;
            o.Lien = mail;
        }
        packets(p.shortVehMailing, p.shortVehCustomer);
        if (mailing) {
            o.DMV2 = run.certNumber;
            o.Form1 = true;
        }
        s.SkipFinalNewPage = false;
        stamps = true;
    } else if (kind == "N" && !boat) {
        s.SkipFinalNewPage = true;
        if (c.company.Trouble && !IsBlank(o.Facts)) {
            TroubleTicket(c);
            newPage(c);
            newPage(c);
        }
        if (mailing) {
            const std::string date = InVal(run.mailDate);
            for (int j = s.RunPartyCount; j >= 1; --j) {
                const std::string& type = s.PartyLines[static_cast<size_t>(j)].PartyType;
                if (type == "B" || type == "D" || type == " ") continue;
                if (o.Other2 > Currency())
                    PrintStoredNotice(c, j, date);
                else if (c.company.Billings)
                    BillingInvoice(c, j);
                else
                    continue;
                newPage(c);
                newPage(c);
            }
            if (blankDate(o.Lien)) {
                o.DMV2 = run.certNumber;
                o.Lien = mail;
                o.Form1 = true;
                stamps = true;
            }
        }
    } else if (kind == "L" && !boat) {
        if (blankDate(o.Lien)) {
            o.DMV2 = run.certNumber;
            o.Lien = mail;
            if (blankDate(o.Billed)) o.Billed = mail;
            stamps = true;
        }
        packets(p.longVehAppsMailing, p.longVehAppsCustomer);
        if (mailing) {
            o.Form1 = true;
            stamps = true;
        }
    } else if (kind == "R" && !boat) {
        if (blankDate(o.Sale)) o.Sale = mail + days;
        if (blankDate(o.Lien)) o.Lien = mail;
        stamps = true;
        if (c.coverSheet) {
            CoverSheet(c);
            newPage(c);
            newPage(c);
        }
        packets(p.longVehFinalMailing, p.longVehFinalCustomer);
        s.SkipFinalNewPage = false;
        if (mailing) {
            o.DMV2 = run.certNumber;
            o.Form1 = true;
            stamps = true;
        }
    } else if (kind == "V") {
        if (blankDate(o.Lien)) {
            o.Sale = mail + days;
            o.Lien = mail;
            if (blankDate(o.Billed)) o.Billed = mail;
            stamps = true;
        }
        packets(p.disposalVehMailing, p.disposalVehCustomer);
        if (mailing) {
            o.DMV2 = run.certNumber;
            o.Form1 = true;
            stamps = true;
        }
        s.SkipFinalNewPage = false;
    }
    return stamps;
}

// One boat order of the boat run: both packets of classes S, L and R; true when it has stamps
// to store.
bool printBoatOrder(DocumentContext& c, const BatchRun& run, const BatchPackets& p, int days) {
    bool stamps = false;
    TOrder& o = c.order;
    const TDateTime mail = run.mailDate;
    const std::string kind = Left(o.Hold, 1);
    if (kind == "S") {
        o.Sale = mail + days;
        o.Billed = mail;
        stamps = true;
        call(p.shortBoatMailing, c);
        newPage(c);
        call(p.shortBoatCustomer, c);
        o.Form1 = true;
        o.DMV2 = run.certNumber;
        stamps = true;
    } else if (kind == "L") {
        call(p.longBoatAppsMailing, c);
        newPage(c);
        call(p.longBoatAppsCustomer, c);
        o.Form1 = true;
        o.DMV2 = run.certNumber;
        o.Billed = mail;
        o.Lien = std::floor(mail);
        stamps = true;
    } else if (kind == "R") {
        o.Lien = mail;
        o.Sale = mail + days;
        call(p.longBoatFinalMailing, c);
        newPage(c);
        call(p.longBoatFinalCustomer, c);
        o.DMV2 = run.certNumber;
        o.Form1 = true;
        stamps = true;
    }
    return stamps;
}

}  // namespace

std::string runName(PrintType type) {
    switch (type) {
        case PrintType::MailingCopies:
            return "Mailing Packet";
        case PrintType::CustomerPackets:
            return "Customer Packet";
        case PrintType::AllLiens:
            break;
    }
    return "Full Packet";
}

std::string batchEndWord(const BatchOutcome& o) {
    if (!o.stampFailure.empty()) return o.stampFailure;
    if (o.total == 0) return "There were no orders to print.";
    const std::string of = countOf(o.total, "order", "orders");
    if (o.stopped)
        return "Stopped after " + std::to_string(o.walked) + " of " + of + "; " +
               std::to_string(o.printed) + " printed, " + std::to_string(o.total - o.walked) +
               " not printed.";
    if (o.printed == o.total) return "Done: " + of + " printed.";
    return "Done: " + std::to_string(o.printed) + " of " + of + " printed.";
}

std::string billsOfSaleEndWord(int printed, TDateTime mailDate) {
    if (printed == 0) return "There are no bills of sale to print for " + InVal(mailDate) + ".";
    return "Done: " + countOf(printed, "bill", "bills") + " of sale printed.";
}

BatchOutcome bVLien(DocumentContext& c, const BatchRun& run, const BatchPackets& packets) {
    TPrintState& s = c.state;
    s.RunMailDate = run.mailDate;
    c.batch = BatchMark{run.certNumber, run.mailDate};
    TXbDataSet& orders = c.data.tbOrders;
    if (run.type == PrintType::CustomerPackets) {
        // The batch that the customer-copies set-up filtered, in order-number order.
        std::vector<std::pair<int, std::string>> batch;
        for (orders.First(); !orders.Eof(); orders.Next()) {
            const int n = orders.FieldByName("ORDER").AsInteger();
            batch.emplace_back(n, std::to_string(n));
        }
        std::sort(batch.begin(), batch.end());
        s.SelectedLiens.clear();
        for (const auto& entry : batch) s.SelectedLiens.push_back(entry.second);
    }
    const std::string name = runName(run.type);
    c.company.Load();
    orders.SetIndexName("JB");
    orders.SetFiltered(false);
    return walkBatch(c, run, [&] {
        const int days = saleDays(c, run.mailDate);
        collectParties(c);
        c.frame.StartPrintJob(name + " - " + c.order.Hold + " - " + std::to_string(c.order.Order),
                              "Portrait", "Duplex");
        return printVehicleOrder(c, run, packets, days);
    });
}

BatchOutcome bBLien(DocumentContext& c, const BatchRun& run, const BatchPackets& packets) {
    c.state.RunMailDate = run.mailDate;
    c.batch = BatchMark{run.certNumber, run.mailDate};
    return walkBatch(c, run, [&] {
        TOrder& o = c.order;
        o.Lien = run.mailDate;
        const int days = saleDays(c, run.mailDate);
        collectParties(c);
        const std::string kind = Left(o.Hold, 1);
        if (Right(o.Hold, 1) != "B" || (kind != "S" && kind != "L" && kind != "R")) return false;
        c.frame.StartPrintJob("Boat Lien Packets - " + o.Hold + " - " + std::to_string(o.Order),
                              "Portrait", "Duplex");
        return printBoatOrder(c, run, packets, days);
    });
}

int AllBillOfSales(DocumentContext& c, const BatchRun& run) {
    c.state.RunMailDate = run.mailDate;
    TXbDataSet& single = c.data.tbSingleOrder;
    std::vector<int> numbers;
    {
        const FilterScope day(single, "(LIEN = " + xbDateLiteral(InVal(run.mailDate)) + ")", true);
        for (single.First(); !single.Eof(); single.Next())
            numbers.push_back(single.FieldByName("ORDER").AsInteger());
    }
    std::sort(numbers.begin(), numbers.end());
    c.frame.StartPrintJob("New Bill of Sales", "Portrait", "Simplex");
    PrintJobScope job(c.frame);
    int printed = 0;
    for (const int number : numbers) {
        try {
            loadRunOrder(c, number);
            collectParties(c);
            const std::string kind = Left(c.order.Hold, 1);
            if ((kind == "S" || kind == "R") && Right(c.order.Hold, 1) != "B") {
                NewBS(c);
                newPage(c);
                ++printed;
            }
        } catch (const std::exception& e) {
            orderFailed(number, e);
        }
    }
    job.end();
    return printed;
}
