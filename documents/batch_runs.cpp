#include "documents/batch_runs.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <optional>

#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/failure_reason.h"
#include "data/lien_rules.h"
#include "data/order.h"
#include "data/own_handle.h"
#include "data/record_fields.h"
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
#include "xb_text.h"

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

// The run's own hold on the JOB.DBF row of the order at its turn, on a handle of its own: the
// row is read again under its record lock and compared with the list, and stays locked while
// the order prints, so no other run prints or stamps it meanwhile; its stamps are written
// through the same lock. A kill lets the lock go with nothing written.
class OrderClaim {
  public:
    enum class Turn { Gone, Changed, Held };

    explicit OrderClaim(const TXbDataSet& like) {
        openLike(rows_, like);
        rows_.SetIndexName("JB");
    }
    ~OrderClaim() { release(); }
    OrderClaim(const OrderClaim&) = delete;
    OrderClaim& operator=(const OrderClaim&) = delete;

    // The order's stamps as they stand now, without a lock; none for a number no row has.
    std::optional<ListedStamps> current(int orderNo) {
        if (!find(orderNo)) return std::nullopt;
        return stampsOfRow(rows_);
    }
    // Takes the order's record lock (another holder raises the engine's error) and reads the
    // row again: held while its stamps are as listed.
    Turn take(int orderNo, const ListedStamps& listed) {
        if (!find(orderNo)) return Turn::Gone;
        rows_.Edit();
        if (rec::integer(rows_, "ORDER") != orderNo) {
            rows_.Cancel();
            return Turn::Gone;
        }
        if (!(stampsOfRow(rows_) == listed)) {
            rows_.Cancel();
            return Turn::Changed;
        }
        return Turn::Held;
    }
    // Writes the stamps of `o` that differ from the held row into it, and lets it go.
    void store(const TOrder& o) {
        for (const auto& [column, value] : {std::pair<const char*, TDateTime>{"LIEN", o.Lien},
                                            {"SALE", o.Sale},
                                            {"BILLED", o.Billed}})
            if (InVal(value) != InVal(rec::date(rows_, column)))
                rec::putDateText(rows_, column, value);
        if (xbTrimBoth(o.DMV2) != rec::trimmed(rows_, "DMV2")) rec::putText(rows_, "DMV2", o.DMV2);
        if (o.Form1 != rec::flag(rows_, "FORM1")) rec::putFlag(rows_, "FORM1", o.Form1);
        try {
            rows_.Post();
        } catch (...) {
            rows_.Cancel();
            throw;
        }
    }
    void release() {
        if (rows_.State() != dsBrowse) rows_.Cancel();
    }

  private:
    bool find(int orderNo) { return orderNo > 0 && rows_.Locate("ORDER", Variant(orderNo), 0); }
    TXbDataSet rows_;
};

// Stores the stamps of c.order, whose pages came out, through its claim; the message for an
// order printed but not marked when they cannot be stored, else empty.
std::string storeStamps(DocumentContext& c, OrderClaim& claim) {
    try {
        claim.store(c.order);
        return {};
    } catch (const std::exception& e) {
        return notMarkedMessage(c.order.Order, failureReason(e));
    }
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
// job of an order is ended on every way out. An order is claimed at its turn (OrderClaim) and
// printed only while its stamps are as listed; one another run printed since is left and
// named. `printOrder` prints one order and says whether it has stamps to store: they are
// stored only once the job that holds its pages has ended well (the file complete, or the job
// handed to the printer), so that a run stopped anywhere leaves stamped exactly the orders
// whose pages went out. An order whose stamps cannot be stored ends the run there: the next
// batch would print it again, and every order after it too.
template <typename PrintOrder>
BatchOutcome walkBatch(DocumentContext& c, const BatchRun& run, PrintOrder printOrder) {
    const std::vector<std::string> list = c.state.SelectedLiens;
    const int last = static_cast<int>(list.size()) - 1;
    BatchOutcome outcome;
    outcome.total = last + 1;
    OrderClaim claim(c.data.tbSingleOrder);
    // Orders listed without their stamps are taken as they stand now.
    std::map<int, ListedStamps> listed = c.state.SelectedAsListed;
    for (const std::string& entry : list) {
        const int number = orderNumberOf(entry);
        if (listed.count(number) == 0)
            if (const auto now = claim.current(number)) listed[number] = *now;
    }
    JoinedJobs joined(c.frame.Printer());
    for (int i = 0; i <= last && outcome.stampFailure.empty(); ++i) {
        if (i > 0 && run.stopRequested && run.stopRequested()) {
            outcome.stopped = true;
            break;
        }
        outcome.walked = i + 1;
        const int number = orderNumberOf(list[static_cast<size_t>(i)]);
        try {
            const auto was = listed.find(number);
            const OrderClaim::Turn turn =
                was == listed.end() ? OrderClaim::Turn::Gone : claim.take(number, was->second);
            if (turn == OrderClaim::Turn::Gone) {
                ui::error(ui::fromAnsi(orderErrorMessage(number)));
            } else if (turn == OrderClaim::Turn::Changed) {
                outcome.printedElsewhere.push_back(number);
            } else {
                loadRunOrder(c, number);
                PrintJobScope job(c.frame);
                const bool stamps = printOrder();
                const bool printed = c.frame.Printer().Printing();
                if (printed) job.end();
                // A job that could not start put no page out.
                if (stamps && !printed) throw EOrderNotPrintable(orderErrorMessage(number));
                if (printed) ++outcome.printed;
                if (stamps)
                    outcome.stampFailure = storeStamps(c, claim);
                else
                    claim.release();
            }
        } catch (const std::exception& e) {
            claim.release();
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

namespace {

std::string countedWord(const BatchOutcome& o) {
    if (o.total == 0) return "There were no orders to print.";
    const std::string of = countOf(o.total, "order", "orders");
    if (o.stopped)
        return "Stopped after " + std::to_string(o.walked) + " of " + of + "; " +
               std::to_string(o.printed) + " printed, " + std::to_string(o.total - o.walked) +
               " not printed.";
    if (o.printed == o.total) return "Done: " + of + " printed.";
    return "Done: " + std::to_string(o.printed) + " of " + of + " printed.";
}

}  // namespace

std::string batchEndWord(const BatchOutcome& o) {
    const std::vector<int>& left = o.printedElsewhere;
    std::string word = o.stampFailure.empty() ? countedWord(o) : o.stampFailure;
    if (left.empty()) return word;
    const bool one = left.size() == 1;
    const std::string said = countOf(static_cast<int>(left.size()), "order", "orders") +
                             (one ? " was" : " were") + " printed by another workstation since " +
                             (one ? "it was" : "they were") + " chosen and " +
                             (one ? "was" : "were") + " left as " +
                             (one ? "it is: " : "they are: ") + orderRanges(left) + ".";
    if (!o.stampFailure.empty()) return word + "\r\n" + said;
    word.pop_back();  // the full stop
    return word + "; " + said;
}

ListedStamps stampsOfRow(TDataSet& row) {
    return ListedStamps{rec::flag(row, "FORM1"), InVal(rec::date(row, "LIEN")),
                        rec::trimmed(row, "DMV2")};
}

std::string orderRanges(std::vector<int> numbers) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::string text;
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += std::to_string(numbers[i]);
        if (j > i) text += "\x96" + std::to_string(numbers[j]);
        i = j + 1;
    }
    return text;
}

std::vector<int> ordersMailedUnder(TXbDataSet& orders, const std::string& certNumber, TDateTime day,
                                   const std::vector<std::string>& batch) {
    std::vector<int> others;
    if (IsBlank(certNumber)) return others;
    const std::string number = xbTrimBoth(certNumber);
    const FilterScope stamped(
        orders, "DMV2 = " + xbTextLiteral(number) + " .AND. LIEN = " + xbDateLiteral(InVal(day)),
        true);
    for (orders.First(); !orders.Eof(); orders.Next()) {
        // The filter's "=" takes a longer number that begins with this one.
        if (rec::trimmed(orders, "DMV2") != number) continue;
        const int order = rec::integer(orders, "ORDER");
        if (std::find(batch.begin(), batch.end(), std::to_string(order)) == batch.end())
            others.push_back(order);
    }
    std::sort(others.begin(), others.end());
    return others;
}

std::string numberUsedQuestion(const std::string& certNumber, TDateTime day,
                               const std::vector<int>& others) {
    return "The certified number " + xbTrimBoth(certNumber) + " was already used on " + InVal(day) +
           " for " + countOf(static_cast<int>(others.size()), "other order", "other orders") +
           ": " + orderRanges(others) + ". Print this batch under the same number?";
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
        std::map<int, ListedStamps> batch;
        for (orders.First(); !orders.Eof(); orders.Next())
            batch[orders.FieldByName("ORDER").AsInteger()] = stampsOfRow(orders);
        s.SelectedLiens.clear();
        for (const auto& entry : batch) s.SelectedLiens.push_back(std::to_string(entry.first));
        s.SelectedAsListed = std::move(batch);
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
