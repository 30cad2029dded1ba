#pragma once

#include <functional>

class TRli;
class TXbDataSet;

// The editing of an order's interested parties (rows of RPI.DBF) by hand.

// Edits party `recNo` in the dialog "RLI Records", or, when `adding`, a new party of order
// `orderNo` that starts empty. On OK an edit writes the row loaded (its physical record) and an
// add appends one, whose RECNO is the record number of its own append. False when nothing was
// written: Cancel, or a record that could not be loaded (its message shown, no dialog). A write
// that fails (a row another workstation holds) shows the engine's error, writes nothing and
// shows the dialog again with its boxes as typed. A box takes no more than its column holds.
bool EditParty(TRli& party, int recNo, bool adding, int orderNo);

// Sets RECNO of every row of `parties` to the row's physical record number, with the filter
// switched off meanwhile. `progress` hears the number of parts (the last row's record number)
// with the rows done, first with none done and then after every row. A row that cannot be written
// (held by another workstation) stops the repair with the engine's error; the rows after it keep
// their RECNO. The filter is switched back on every way out.
void FixRpiRecords(TXbDataSet& parties, const std::function<void(int total, int done)>& progress);
