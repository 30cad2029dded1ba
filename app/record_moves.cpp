/*
 * Moves a dataset cursor for the navigation buttons, and puts it back on a remembered record
 * number without failing when that record is gone.
 */
#include "app/record_moves.h"

#include <exception>

#include "platform/dataset/dataset.h"

void moveRecord(TDataSet& ds, RecordMove move) {
    switch (move) {
        case RecordMove::First:
            ds.First();
            break;
        case RecordMove::Prior:
            ds.Prior();
            break;
        case RecordMove::Next:
            ds.Next();
            break;
        case RecordMove::Last:
            ds.Last();
            break;
    }
}

void goToShownRow(TDataSet& ds, int recNo) {
    // Zero or less, a closed dataset, or the cursor already on that row: no move is made.
    if (recNo <= 0 || !ds.Active() || ds.RecNo() == recNo) return;
    try {
        ds.SetRecNo(recNo);
    } catch (const std::exception&) {
        // The row is gone: the cursor stays where it was.
    }
}
