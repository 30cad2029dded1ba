/*
 * Fills PartyLines with the parties to notify. BuildNames reads the order's party rows of tbRLI,
 * in tag RPI order, into the entries from `first` on. CollectNames clears the list, builds it,
 * appends the state's DMV office for an out-of-state order, and records PartyCount and
 * PartiesLeftOut. CountNotifiedParties runs CollectNames on the current order, and PartyEntry
 * reads one entry with its index checked.
 */
#include "documents/parties.h"

#include <vector>

#include "data/data_module.h"
#include "data/order.h"
#include "data/rli.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "platform/core/exception.h"
#include "xb_text.h"

namespace {

bool isPartyType(const std::string& type) {
    return type == "R" || type == "L" || type == "I" || type == "B";
}

std::string cityLine(const std::string& city, const std::string& state, const std::string& zip) {
    // Only the city is trimmed, so the result reads like "Reno, NV 89501".
    return xbTrimSpaces(city) + ", " + state + " " + zip;
}

// The record numbers of the party rows of `orderNo`, in the order of tag RPI (which keeps the
// rows of one order together). False when the order has no row at all.
bool collectRows(TXbDataSet& parties, int orderNo, std::vector<int>& rows) {
    if (!parties.Locate("ORDER", Variant(orderNo), 0)) return false;
    // A locate that scanned the file may stop on any row of the order: go back to its first.
    for (parties.Prior(); !parties.Bof(); parties.Prior())
        if (parties.FieldByName("ORDER").AsInteger() != orderNo) break;
    // At the start of the file the walk may have left the cursor off a row, so it returns to the
    // first row.
    if (parties.Bof()) parties.First();
    // When the walk stopped on a row of the previous order, this steps forward onto the order's
    // first row.
    if (parties.FieldByName("ORDER").AsInteger() != orderNo) parties.Next();
    // Record numbers are kept so the rows can be reloaded after the tag is restored.
    for (; !parties.Eof() && parties.FieldByName("ORDER").AsInteger() == orderNo; parties.Next())
        if (isPartyType(parties.FieldByName("TYPE").AsString())) rows.push_back(parties.RecNo());
    return true;
}

// Keeps tag RPI on the party dataset for the walk and gives the caller's tag back afterwards.
class PartyOrder {
  public:
    // The tag is switched only when it differs, which avoids an index change when RPI is already
    // set.
    explicit PartyOrder(TXbDataSet& parties) : parties_(parties), saved_(parties.IndexName()) {
        if (saved_ != "RPI") parties_.SetIndexName("RPI");
    }
    ~PartyOrder() {
        try {
            // Any error while restoring is dropped, since a destructor that throws during
            // unwinding ends the program.
            if (parties_.IndexName() != saved_) parties_.SetIndexName(saved_);
        } catch (...) {
        }
    }
    // Copies are deleted because each copy would restore the tag on its own.
    PartyOrder(const PartyOrder&) = delete;
    PartyOrder& operator=(const PartyOrder&) = delete;

  private:
    TXbDataSet& parties_;
    std::string saved_;
};

}  // namespace

int BuildNames(DocumentContext& c, int first, int legalSeen, int registeredSeen, int orderNo,
               int offset) {
    TXbDataSet& parties = c.data.tbRLI;
    std::vector<int> rows;
    {
        // The block ends the guard, restoring the caller's tag before the rows are loaded by
        // record number.
        PartyOrder order(parties);
        // An order with no row gives 0, and the offset order is then not read either.
        if (!collectRows(parties, orderNo, rows)) return 0;
        // The rows of order orderNo + offset follow the order's own rows; CollectNames uses an
        // offset of 1 for a boat with tow type "T".
        if (offset != 0) collectRows(parties, orderNo + offset, rows);
    }
    const int found = static_cast<int>(rows.size());
    TRli& rli = c.rli;
    // Filling stops at entry kMaxParties, but `found` still counts every row, so the caller can
    // tell how many were left out.
    for (int k = 0; k < found && first + k <= kMaxParties; ++k) {
        Lines& entry = c.state.PartyLines[first + k];
        rli.LoadByRecNo(rows[k]);
        entry.CertNo = rli.CertNo;
        entry.Line1 = rli.Name;
        const std::string city = cityLine(rli.City, rli.State, rli.Zip5);
        if (IsBlank(rli.Address)) {
            entry.Line2 = rli.Name2;
            entry.Line3 = city;
        } else if (IsBlank(rli.Name2) && rli.Type != "B") {
            entry.Line2 = rli.Address;
            entry.Line3 = city;
        } else {
            entry.Line2 = rli.Name2;
            entry.Line3 = rli.Address;
            entry.Line4 = city;
        }
        // Only the first R and the first L keep their type; later ones become "I". A seen count
        // passed in as 1 makes even the first one "I".
        if (rli.Type == "R")
            entry.PartyType = registeredSeen++ == 0 ? "R" : "I";
        else if (rli.Type == "L")
            entry.PartyType = legalSeen++ == 0 ? "L" : "I";
        else
            entry.PartyType = rli.Type;
    }
    return found;
}

int CollectNames(DocumentContext& c, int orderNo, const std::string& vehicleKind,
                 const std::string& towType, const std::string& state, bool suppress) {
    TPrintState& s = c.state;
    // Clearing every entry first means lines left over from an earlier order cannot remain under a
    // shorter party list.
    s.PartyLines.fill(Lines{});
    const int offset = vehicleKind == "B" && towType == "T" ? 1 : 0;
    int qualifying = BuildNames(c, 1, 0, 0, orderNo, offset);
    // Example: 17 qualifying rows give 15 listed entries.
    int listed = std::min(qualifying, kMaxParties);

    TXbDataSet& offices = c.data.tbDMV;
    if (!suppress && state != "CA" && offices.Locate("STATE", Variant(state), 0)) {
        // The office is counted even when there is no room for it. With 15 rows already listed,
        // qualifying becomes 16 and PartiesLeftOut becomes 1.
        ++qualifying;
        if (listed < kMaxParties) {
            Lines& entry = s.PartyLines[++listed];
            entry.Line1 = offices.FieldByName("TITLE").AsString();
            entry.Line2 = offices.FieldByName("ADDRESS1").AsString();
            const std::string city = cityLine(offices.FieldByName("CITY").AsString(),
                                              offices.FieldByName("STATE").AsString(),
                                              offices.FieldByName("ZIP").AsString());
            const std::string address2 = offices.FieldByName("ADDRESS2").AsString();
            if (IsBlank(address2)) {
                entry.Line3 = city;
            } else {
                entry.Line3 = address2;
                entry.Line4 = city;
            }
            entry.PartyType = "I";
            entry.CertNo = "DMV";
        }
    }
    s.PartyCount = listed;
    s.PartiesLeftOut = qualifying - listed;
    return listed;
}

int CountNotifiedParties(DocumentContext& c) {
    const TOrder& o = c.order;
    // The vehicle kind is the last character of Hold, and o.Letter suppresses the DMV office.
    const int n = CollectNames(c, o.Order, Right(o.Hold, 1), o.TowType, o.State, o.Letter);
    int named = 0;
    // Only entries with a non-blank first line count, so an office whose TITLE is blank is not
    // counted.
    for (int i = 1; i <= n; ++i)
        if (!IsBlank(c.state.PartyLines[i].Line1)) ++named;
    return named;
}

std::string partiesLeftOutMessage(int orderNo, int leftOut) {
    return "Order# " + std::to_string(orderNo) + " has " + countOf(leftOut, "party", "parties") +
           " to notify beyond the " + std::to_string(kMaxParties) +
           " that print; they were left out.";
}

const Lines& PartyEntry(const TPrintState& state, int index) {
    // An index outside 1 to kMaxParties throws instead of reading outside PartyLines.
    if (index < 1 || index > kMaxParties)
        throw Exception("There is no party " + std::to_string(index) + " to address.");
    return state.PartyLines[index];
}
