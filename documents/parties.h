#pragma once

#include <string>

struct DocumentContext;

// The parties to notify of one order: its owners and interested parties (RPI.DBF rows of type
// R, L, I and B, in the order of tag RPI, then those of the second unit of a towed boat) and,
// for a vehicle registered outside California, the DMV office of its state (DMV.DBF). The list
// goes into the print state's PartyLines, at most 15 entries; parties beyond them are counted
// in PartiesLeftOut, and the run that prints the order tells the user once
// (partiesLeftOutMessage).

// Builds the list for order `orderNo`. `vehicleKind` is the last letter of the order's HOLD
// ("B" a boat), `towType` its TOWTYPE, `state` its registration STATE and `suppress` its
// LETTER flag ("Suppress OS DMV"). Returns the number of entries, also left in PartyCount.
int CollectNames(DocumentContext& c, int orderNo, const std::string& vehicleKind,
                 const std::string& towType, const std::string& state, bool suppress);

// Fills entries from `first` on with the party rows of `orderNo` and, when `offset` is not 0,
// of `orderNo` + `offset` after them. The first registered and the first legal owner keep
// their type, later ones become "I"; `legalSeen` and `registeredSeen` count those listed
// before. Returns the number of rows found (0 when `orderNo` has none, without looking at the
// second number), which may exceed the entries that fit.
int BuildNames(DocumentContext& c, int first, int legalSeen, int registeredSeen, int orderNo,
               int offset);

// The number of parties with a name of the current order (c.order), collected afresh.
int CountNotifiedParties(DocumentContext& c);

// "Order# %d has %d parties to notify beyond the 15 that print; they were left out."
std::string partiesLeftOutMessage(int orderNo, int leftOut);

struct Lines;
struct TPrintState;
// Entry `index` (1 to 15) of PartyLines; any other index is refused before anything prints.
const Lines& PartyEntry(const TPrintState& state, int index);
