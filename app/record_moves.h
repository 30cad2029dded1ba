#pragma once

class TDataSet;

// The four moves of a screen's navigation buttons.
enum class RecordMove { First, Prior, Next, Last };

// Moves `ds` one of the four ways; Prior at the first row and Next at the last stay there.
void moveRecord(TDataSet& ds, RecordMove move);
