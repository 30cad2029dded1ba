/*
 * Reprints one document choice for a customer's orders whose LIEN date lies between two typed
 * dates. reprintFilter turns the request into a filter, and reprintOrders scans tbOrders under it,
 * keeping the numbers whose HOLD passes the chosen lien group. ReprintCustomerLiens reloads each
 * order with its customer and parties and prints the choice, all within one joined job.
 * reprintEndWord words the outcome.
 */
#include "documents/reprints.h"

#include <algorithm>
#include <cmath>

#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/filter_scope.h"
#include "documents/list_item.h"
#include "documents/packets.h"
#include "documents/run_records.h"
#include "platform/core/typed_date.h"
#include "platform/print/joined_jobs.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_dataset.h"
#include "xb_expr_literal.h"

namespace {

// The typed date as the literal of a filter; EConvertError when it is no real date.
std::string dateLiteral(const std::string& typed) {
    const std::string text = trimmedText(typed);
    // The floor drops any time of day, so the literal carries the day alone.
    return xbDateLiteral(dates::FormatDateTime("yyyymmdd", std::floor(dates::TypedDate(text))));
}

}  // namespace

bool LienGroup::passes(const std::string& hold) const {
    // An empty holds list lets every hold pass (All Liens); the hold is trimmed first, so "SV "
    // passes Short Vehicles.
    return holds.empty() || std::find(holds.begin(), holds.end(), trimmedText(hold)) != holds.end();
}

const std::vector<LienGroup>& lienGroups() {
    static const std::vector<LienGroup> groups = {
        {"All Liens", {}},
        {"Short Vehicles", {"SV", "SL"}},
        {"Long Vehicles", {"LV", "LL", "RL", "RV"}},
        {"Disposals", {"VV", "VL"}},
        {"Short Boats", {"SB"}},
        {"Long Boats", {"LB", "RB"}},
    };
    return groups;
}

const std::vector<FormChoice>& reprintForms() {
    static const std::vector<FormChoice> table = [] {
        const std::vector<FormChoice>& single = singleForms();
        std::vector<FormChoice> t;
        // The single-form choices the reprint offers, in its order.
        for (size_t item : {0, 1, 4, 5, 6, 7, 8, 10, 14, 16, 18}) t.push_back(single[item]);
        t.push_back({"Customer Packet", "Customer Packet - %d", reprintCustomerPacket});
        t.push_back({"Mailing Packet", "Mailing Packet - %d", reprintMailingPacket});
        return t;
    }();
    return table;
}

std::string reprintFilter(const ReprintRequest& r) {
    const std::string start = dateLiteral(r.startDate);
    const std::string end = dateLiteral(r.endDate);
    // Both ends of the LIEN range are inclusive; the customer code goes in through xbTextLiteral.
    return "CUSTOMER = " + xbTextLiteral(r.customerCode) + " .AND. (LIEN >= " + start +
           " .AND. LIEN <= " + end + ")";
}

std::vector<int> reprintOrders(DocumentContext& c, const ReprintRequest& r) {
    const LienGroup& group = listItem(lienGroups(), r.lienGroup);
    const std::string filter = reprintFilter(r);
    TXbDataSet& orders = c.data.tbOrders;
    std::vector<int> numbers;
    {
        const FilterScope customer(orders, filter, true);
        for (orders.First(); !orders.Eof(); orders.Next()) {
            const std::string order = trimmedText(orders.FieldByName("ORDER").AsString());
            // Blank ORDER rows are skipped; std::stoi reads the leading digits, and text without
            // any throws std::invalid_argument out of the scan.
            if (order.empty() || !group.passes(orders.FieldByName("HOLD").AsString())) continue;
            numbers.push_back(std::stoi(order));
        }
    }
    // Runs after the scope's block closes, leaving tbOrders on index JB.
    orders.SetIndexName("JB");
    return numbers;
}

int ReprintCustomerLiens(DocumentContext& c, const ReprintRequest& r, const ReprintHooks& hooks) {
    const FormChoice& choice = listItem(reprintForms(), r.form);
    const std::vector<int> numbers = reprintOrders(c, r);
    // The company is loaded once, and its flags steer every packet of the run.
    c.company.Load();
    const int total = static_cast<int>(numbers.size());
    int printed = 0;
    JoinedJobs joined(c.frame.Printer());
    for (int done = 0; done < total; ++done) {
        // Called before each order and once more at the end: three orders report (3,0), (3,1),
        // (3,2), then (3,3).
        if (hooks.progress) hooks.progress(total, done);
        const int number = numbers[static_cast<size_t>(done)];
        TOrder& o = c.order;
        o.LoadByOrderNo(number);
        if (o.Order != number) {
            // The row went since the scan: whatever the dataset stood on was loaded instead.
            ui::error(ui::fromAnsi(orderErrorMessage(number)));
            continue;
        }
        loadOrderCustomer(c);
        // These are run values the packets read, such as RunPartyCount for the short boat packet's
        // stored notice.
        c.state.RunPartyCount = collectOrderParties(c);
        c.state.RunMailDate = o.Lien;
        if (hooks.showOrder) hooks.showOrder();
        // Only choices that printFormChoice reports as printed count toward the total.
        if (printFormChoice(c, choice, FormTarget{o.Hold, o.TowType})) ++printed;
    }
    joined.end();
    if (hooks.progress) hooks.progress(total, total);
    return printed;
}

std::string reprintEndWord(const ReprintRequest& r, int found, int printed) {
    // Nothing found takes precedence; equal counts give the short wording, otherwise the message
    // gives printed out of found.
    if (found == 0)
        return "There are no orders of that customer mailed from " + r.startDate + " to " +
               r.endDate + " to reprint.";
    const std::string of = countOf(found, "order", "orders");
    if (printed == found) return "Done: " + of + " reprinted.";
    return "Done: " + std::to_string(printed) + " of " + of + " reprinted.";
}
