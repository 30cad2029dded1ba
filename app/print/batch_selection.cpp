/*
 * Builds and serves the in-memory picker table for a print batch and can take a printed batch
 * back. batchFilter gives the xBase filter that narrows tbOrders; makeReadyTable must run before
 * ReadRecords, which copies each filtered order with a customer code into that table along with
 * its customer's name and its stamps as read. ReSortRecords and setPicked work on the table while
 * the user picks. pickedOrders and pickedAsListed then read the picks back. UnmarkBatch works on
 * the orders table itself and clears the stamps of one batch.
 */
#include "app/print/batch_selection.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "data/record_fields.h"
#include "data/text_helpers.h"
#include "documents/batch_runs.h"
#include "documents/filter_scope.h"
#include "documents/print_state.h"
#include "platform/dataset/mem_dataset.h"
#include "xb_dataset.h"
#include "xb_expr_literal.h"
#include "xb_text.h"

namespace {

// tbReady's columns and the sort order of each "Sort Order" item.
const char* const kSortFields[] = {"Order", "Refer", "Customer", "LType", "Lic", "Vin"};

// substr copes with text shorter than the width, so "ABC" clipped to 7 stays "ABC"; the width
// matches the string column it fills.
std::string clipped(const std::string& text, size_t width) { return text.substr(0, width); }

}  // namespace

std::string batchFilter(bool boats) {
    // Both classes need a REQNO and Form1 false. Boats take a HOLD ending in "B" and starting with
    // S, L or R. Vehicles take a HOLD not ending in "B" that starts with S, L, V, R or N.
    if (boats)
        return "(!Empty(REQNO) .And. !Form1) .And. RIGHT(HOLD,1)=\"B\" .And. ((Left(Hold,1) = "
               "\"S\" .Or. Left(Hold,1)=\"L\" .Or. Left(Hold,1) = \"R\"))";
    return "(!Empty(REQNO) .And. !Form1) .And. (RIGHT(HOLD,1)<>\"B\" .And. (Left(Hold,1) = \"S\" "
           ".Or. Left(Hold,1)=\"L\" .Or. Left(Hold,1)=\"V\" .Or. Left(Hold,1) = \"R\" .Or. "
           "Left(Hold,1) = \"N\"))";
}

// The table is closed before its field definitions are cleared, so a second call drops the old
// rows and columns.
void makeReadyTable(TMemDataSet& ready) {
    ready.Close();
    ready.FieldDefs().Clear();
    ready.FieldDefs().Add("Order", ftInteger);
    ready.FieldDefs().Add("Refer", ftString, 10);
    ready.FieldDefs().Add("Customer", ftString, 40);
    ready.FieldDefs().Add("LType", ftString, 8);
    ready.FieldDefs().Add("Lic", ftString, 7);
    ready.FieldDefs().Add("Vin", ftString, 17);
    ready.FieldDefs().Add("Picked", ftBoolean);
    ready.FieldDefs().Add("FORM1", ftBoolean);
    ready.FieldDefs().Add("LIEN", ftString, 10);
    ready.FieldDefs().Add("DMV2", ftString, 22);
    ready.Open();
}

std::string lienTypeName(const std::string& hold) {
    // An empty HOLD is read as ' ' rather than indexing hold[0], and ' ' falls to the default.
    // Each name is padded to 8 characters, the width of LType.
    switch (hold.empty() ? ' ' : hold[0]) {
        case 'L':
            return "Long App";
        case 'S':
            return "Short   ";
        case 'V':
            return "Disposal";
        case 'R':
            return "Lg Final";
        case 'A':
            return "Ack     ";
        default:
            return "";
    }
}

void ReadRecords(TXbDataSet& orders, TXbDataSet& customers, TMemDataSet& ready) {
    // The sort field is set before rows are appended, which leaves the rows in Order order.
    ready.SetSortedField("Order");
    ready.EmptyTable();
    for (orders.First(); !orders.Eof(); orders.Next()) {
        const std::string code = rec::trimmed(orders, "CUSTOMER");
        if (code.empty()) continue;
        // On a miss the Customer column is left empty, but the row is still listed.
        const bool found = customers.Locate("CUSCODE", Variant(code), 0);
        ready.Append();
        ready.FieldByName("Order").SetAsInteger(rec::integer(orders, "ORDER"));
        ready.FieldByName("Lic").SetAsString(clipped(rec::text(orders, "LIC"), 7));
        ready.FieldByName("Vin").SetAsString(clipped(rec::text(orders, "VIN"), 17));
        ready.FieldByName("Customer")
            .SetAsString(found ? clipped(rec::text(customers, "CNAME"), 40) : "");
        ready.FieldByName("LType").SetAsString(lienTypeName(rec::text(orders, "HOLD")));
        ready.FieldByName("Refer").SetAsString(clipped(rec::text(orders, "COLOR"), 10));
        ready.FieldByName("Picked").SetAsBoolean(false);
        // What the batch compares at each order's turn: the order as listed here.
        const ListedStamps listed = stampsOfRow(orders);
        ready.FieldByName("FORM1").SetAsBoolean(listed.form1);
        ready.FieldByName("LIEN").SetAsString(listed.lien);
        ready.FieldByName("DMV2").SetAsString(listed.dmv2);
        ready.Post();
    }
    ready.First();
}

void ReSortRecords(TMemDataSet& ready, int index) {
    // Any index outside 0 to 5 falls back to Order; for example, -1 sorts by Order.
    if (index < 0 || index > 5) index = 0;
    ready.SetSortedField(kSortFields[index]);
    ready.First();
}

void setPicked(TMemDataSet& ready, const std::vector<int>& rows, bool picked) {
    if (ready.IsEmpty()) return;
    // By order number: a posted row may move within a sort order of equal keys.
    const Variant here = Variant(ready.FieldByName("Order").AsInteger());
    // Positions count from 1 in the current sort. For orders listed 7, 4, 9, the rows {1, 3} pick
    // 7 and 9.
    std::vector<int> orders;
    int position = 0;
    for (ready.First(); !ready.Eof(); ready.Next()) {
        ++position;
        if (rows.empty() || std::find(rows.begin(), rows.end(), position) != rows.end())
            orders.push_back(ready.FieldByName("Order").AsInteger());
    }
    // The rows are found again by order number after collecting, because an edited row may move.
    for (const int order : orders) {
        if (!ready.Locate("Order", Variant(order), 0)) continue;
        ready.Edit();
        ready.FieldByName("Picked").SetAsBoolean(picked);
        ready.Post();
    }
    ready.Locate("Order", here, 0);
}

std::vector<std::string> pickedOrders(TMemDataSet& ready) {
    // A std::set sorts the numbers as text, so "10" comes before "9", and drops repeats; an
    // inactive table gives an empty list.
    std::set<std::string> picked;
    if (ready.Active())
        for (ready.First(); !ready.Eof(); ready.Next())
            if (ready.FieldByName("Picked").AsBoolean())
                picked.insert(std::to_string(ready.FieldByName("Order").AsInteger()));
    return {picked.begin(), picked.end()};
}

std::map<int, ListedStamps> pickedAsListed(TMemDataSet& ready) {
    std::map<int, ListedStamps> listed;
    if (ready.Active())
        for (ready.First(); !ready.Eof(); ready.Next())
            if (ready.FieldByName("Picked").AsBoolean())
                listed[ready.FieldByName("Order").AsInteger()] =
                    ListedStamps{ready.FieldByName("FORM1").AsBoolean(),
                                 xbTrimBoth(ready.FieldByName("LIEN").AsString()),
                                 xbTrimBoth(ready.FieldByName("DMV2").AsString())};
    return listed;
}

int UnmarkBatch(TXbDataSet& orders, const std::string& certNumber, TDateTime day) {
    std::vector<int> batch;
    {
        // The numbers are gathered inside this block, and the edits come after it closes, each
        // order found again by ORDER.
        const FilterScope number(orders, "DMV2 = " + xbTextLiteral(certNumber), true);
        for (orders.First(); !orders.Eof(); orders.Next())
            batch.push_back(rec::integer(orders, "ORDER"));
    }
    int taken = 0;
    const std::string number = xbTrimBoth(certNumber);
    for (const int orderNo : batch) {
        if (!orders.Locate("ORDER", Variant(orderNo), 0)) continue;
        // Read again under the record lock: an order another run stamped since it was listed,
        // or one whose number only begins with this one, keeps its stamps.
        orders.Edit();
        // Only the day parts are compared; a LIEN of 45000.6 matches a day of 45000.
        if (std::floor(rec::date(orders, "LIEN")) != std::floor(day) ||
            rec::trimmed(orders, "DMV2") != number) {
            orders.Cancel();
            continue;
        }
        rec::putDate(orders, "LIEN", 0);
        rec::putDate(orders, "SALE", 0);
        rec::putFlag(orders, "FORM1", false);
        rec::putText(orders, "DMV2", "");
        orders.Post();
        ++taken;
    }
    // Orders that are not found or that fail the check are not counted.
    return taken;
}
