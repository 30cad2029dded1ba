#pragma once

class TDataSet;

// The four moves of a screen's navigation buttons.
enum class RecordMove { First, Prior, Next, Last };

// Moves `ds` one of the four ways; Prior at the first row and Next at the last stay there.
void moveRecord(TDataSet& ds, RecordMove move);

// Puts `ds` back on record `recNo`, the row a tab shows, which other work may have moved it
// from; a row no longer there (0, or packed away) leaves the cursor where it is.
void goToShownRow(TDataSet& ds, int recNo);
