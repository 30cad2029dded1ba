/*
 * Tests how CollectNames turns an order's party rows into numbered entries in the print state,
 * including the cap on entries. They also cover BuildNames and CountNotifiedParties. Each test
 * builds a DocumentKit, adds rows or loads a prepared order, and takes a context from the kit. It
 * then reads PartyLines, PartyCount and PartiesLeftOut. The helpers flatten each entry into one
 * string so a whole list can be compared at once.
 */
#include "documents/parties.h"

#include <gtest/gtest.h>

#include "data/data_module.h"
#include "support/document_kit.h"

namespace parties_test {

namespace {

// An entry as "type|cert|line1|line2|line3|line4".
std::string entry(const Lines& l) {
    // Empty fields still leave their bars, so "TOW YARD" with no second line reads "I||TOW
    // YARD||Vallejo, CA 94590|".
    return l.PartyType + "|" + l.CertNo + "|" + l.Line1 + "|" + l.Line2 + "|" + l.Line3 + "|" +
           l.Line4;
}

// Entries start at slot 1, so only slots 1 through PartyCount are read and slot 0 never shows up.
std::vector<std::string> listed(const TPrintState& s) {
    std::vector<std::string> out;
    for (int i = 1; i <= s.PartyCount; ++i) out.push_back(entry(s.PartyLines[i]));
    return out;
}

// The order is loaded first so kit.order holds its row; the hold code is passed without its first
// character, so "SL" becomes "L".
int collect(DocumentKit& kit, int orderNo) {
    kit.loadOrder(orderNo);
    DocumentContext c = kit.context();
    return CollectNames(c, orderNo, kit.order.Hold.substr(1), kit.order.TowType, kit.order.State,
                        kit.order.Letter);
}

// Only the first owner ("R") and the first lender ("L") keep their type; later ones, like BOB REG
// and SECOND BANK, are listed as "I".
TEST(Parties, AddressFormsAndTheFirstOwnerOfEachKindKeepingItsType) {
    DocumentKit kit;
    const int order = 1500;
    kit.addRow("tbOrders", {{"ORDER", "1500"}, {"HOLD", "SL"}, {"STATE", "CA"}});
    // In table order, but tag RPI keeps the order's rows together after another order's row.
    kit.addParty(order, "R", "ANN REG", "", "1 Elm St", "San Mateo ", "CA", "944011234", "CERT-A");
    // This row belongs to another order; it checks that the RPI tag still reads this order's rows
    // as one run.
    kit.addParty(DocumentKit::kShortVehicle, "I", "SOMEONE ELSE", "", "x", "y", "CA", "90000");
    kit.addParty(order, "L", "FIRST BANK", "AUTO LOANS", "PO Box 9", "Reno", "NV", "89501");
    kit.addParty(order, "L", "SECOND BANK", "CARE OF TRUSTEE", "", "Napa", "CA", "94558");
    // Type "D" rows are not listed at all.
    kit.addParty(order, "D", "DROPPED BY A MERGE", "", "2 Oak St", "Napa", "CA", "94558");
    kit.addParty(order, "I", "TOW YARD", "", "", "Vallejo", "CA", "94590");
    kit.addParty(order, "R", "BOB REG", "", "3 Ash St", "Davis", "CA", "95616");
    kit.addParty(order, "B", "DOCK CLUB", "", "4 Pier", "Napa", "CA", "94559");

    // Seven rows of this order minus the dropped "D" row gives 6.
    EXPECT_EQ(collect(kit, order), 6);
    EXPECT_EQ(listed(kit.state), (std::vector<std::string>{
                                     "R|CERT-A|ANN REG|1 Elm St|San Mateo, CA 94401|",
                                     "L||FIRST BANK|AUTO LOANS|PO Box 9|Reno, NV 89501",
                                     "I||SECOND BANK|CARE OF TRUSTEE|Napa, CA 94558|",
                                     "I||TOW YARD||Vallejo, CA 94590|",
                                     "I||BOB REG|3 Ash St|Davis, CA 95616|",
                                     "B||DOCK CLUB||4 Pier|Napa, CA 94559",
                                 }));
    EXPECT_EQ(kit.state.PartyCount, 6);
    EXPECT_EQ(kit.state.PartiesLeftOut, 0);
    // Slot 0 and the slot after the last entry keep their default value.
    EXPECT_EQ(kit.state.PartyLines[0], Lines{});
    EXPECT_EQ(kit.state.PartyLines[7], Lines{});
}

// For another state, the DMV office is added after the order's parties unless the order suppresses
// it; California adds none.
TEST(Parties, TheDmvOfficeOfAnotherStateComesLast) {
    struct Case {
        int order;
        std::vector<std::string> last;  // the entries after the owner and the lender
    } cases[] = {
        {DocumentKit::kOutOfState,
         {"I|DMV|Nevada DMV Records|555 Wright Way|Carson City, NV 89711-0250|"}},
        {DocumentKit::kLongBoatOutOfState,
         {"I|DMV|Arizona MVD|Title and Registration|P.O. Box 2100|Phoenix, AZ 85001"}},
        {DocumentKit::kSuppressedOutOfState, {}},  // "Suppress OS DMV" ticked
        {DocumentKit::kShortVehicle,
         {"I||STORAGE CLAIMANT|77 Yard Ave|Hayward, CA 94541|"}},  // California: no office
    };
    for (const Case& k : cases) {
        DocumentKit kit;
        const int n = collect(kit, k.order);
        const auto all = listed(kit.state);
        // Each prepared order lists its owner and lender first, so the count is 2 plus any office.
        ASSERT_EQ(n, 2 + static_cast<int>(k.last.size())) << k.order;
        EXPECT_EQ(std::vector<std::string>(all.begin() + 2, all.end()), k.last) << k.order;
    }
    // A state without an office, and an order without parties in a state with one.
    DocumentKit kit;
    DocumentContext c = kit.context();
    // Texas has no office, so only the short vehicle's three parties are counted.
    EXPECT_EQ(CollectNames(c, DocumentKit::kShortVehicle, "L", "", "TX", false), 3);
    // An order with no parties in Nevada still lists the office, as its only and first entry.
    EXPECT_EQ(CollectNames(c, 4242, "L", "", "NV", false), 1);
    EXPECT_EQ(listed(kit.state).front(),
              "I|DMV|Nevada DMV Records|555 Wright Way|Carson City, NV 89711-0250|");
    // With no parties and no office, nothing is listed.
    EXPECT_EQ(CollectNames(c, 4242, "L", "", "CA", false), 0);
}

TEST(Parties, ABoatTowingATrailerListsTheTrailersPartiesToo) {
    DocumentKit kit;
    DocumentContext c = kit.context();
    // The boat's own owner and lender come first, then the parties of order 1021 and the trailer
    // owner, all typed "I".
    EXPECT_EQ(collect(kit, DocumentKit::kTowedBoat), 5);
    EXPECT_EQ(listed(kit.state), (std::vector<std::string>{
                                     "R||OWNER 1020|1020 Main St|San Jose, CA 95112|",
                                     "L||LENDER 1020|LOAN DEPT|PO Box 1020|Fresno, CA 93706",
                                     "I||OWNER 1021|1021 Main St|San Jose, CA 95112|",
                                     "I||LENDER 1021|LOAN DEPT|PO Box 1021|Fresno, CA 93706",
                                     "I||TRAILER OWNER|8 Hitch Ct|Modesto, CA 95350|",
                                 }));
    // A vehicle with the same tow type lists its own parties only.
    EXPECT_EQ(CollectNames(c, DocumentKit::kTowedBoat, "L", "T", "CA", false), 2);
    // An order without parties of its own does not look at the next number.
    EXPECT_EQ(BuildNames(c, 1, 0, 0, 1019, 1), 0);
}

// The list stops at 15 entries, and anything that does not fit, the office included, is counted in
// PartiesLeftOut.
TEST(Parties, NeverMoreThanFifteenEntriesAndTheRestCounted) {
    struct Case {
        int parties;
        const char* state;
        int listed, leftOut;
    } cases[] = {
        {14, "NV", 15, 0},  // the office fills the last entry
        {15, "CA", 15, 0},
        {15, "NV", 15, 1},  // no room for the office
        {17, "NV", 15, 3},
    };
    for (const Case& k : cases) {
        DocumentKit kit;
        const int order = 1600;
        kit.addRow("tbOrders", {{"ORDER", "1600"}, {"HOLD", "SV"}, {"STATE", k.state}});
        for (int i = 1; i <= k.parties; ++i)
            kit.addParty(order, "I", "PARTY " + std::to_string(i), "", "Street", "City", "CA",
                         "90001");
        // For 17 parties in Nevada: 15 are listed, and the 2 extra parties plus the office make 3
        // left out.
        EXPECT_EQ(collect(kit, order), k.listed) << k.parties << k.state;
        EXPECT_EQ(kit.state.PartiesLeftOut, k.leftOut) << k.parties << k.state;
        EXPECT_EQ(kit.state.PartyLines[1].Line1, "PARTY 1");
        // With 14 parties the office takes slot 15; with 15 or more a party fills it.
        EXPECT_EQ(kit.state.PartyLines[15].Line1,
                  k.parties >= 15 ? "PARTY 15" : "Nevada DMV Records");
    }
    EXPECT_EQ(partiesLeftOutMessage(1600, 3),
              "Order# 1600 has 3 parties to notify beyond the 15 that print; they were left out.");
}

TEST(Parties, CountingSkipsBlankNamesAndCollectsForTheCurrentOrder) {
    DocumentKit kit;
    // A name of only spaces counts as blank.
    kit.addParty(DocumentKit::kOutOfState, "I", "   ", "", "No name", "Elko", "NV", "89801");
    kit.loadOrder(DocumentKit::kOutOfState);
    DocumentContext c = kit.context();
    // Owner, lender and the office have names; the blank one is listed but not counted.
    EXPECT_EQ(CountNotifiedParties(c), 3);
    EXPECT_EQ(c.state.PartyCount, 4);
    // The office is the fourth entry, marked by "DMV" in the cert field.
    EXPECT_EQ(c.state.PartyLines[4].CertNo, "DMV");
    // The party dataset keeps the tag it had.
    kit.data->tbRLI.SetIndexName("");
    CountNotifiedParties(c);
    EXPECT_EQ(kit.data->tbRLI.IndexName(), "");
}

}  // namespace

}  // namespace parties_test
