#pragma once

#include <string>

#include "xb_dbsy.h"

class TXbDataSet;

// The table handler a dataset creates: a GSO_dBHandler that knows its dataset and forwards two
// hooks to it, the record filter test (OnFilterRecord) and the progress reports (OnStatus).
// Without a dataset it behaves as a plain handler.
class DBFObject : public GSO_dBHandler {
  public:
    DBFObject(const std::string& fileName, TXbDataSet* dataSet, bool shared, bool readWrite,
              const std::string& key);

    // OnFilterRecord first (in the dataset's filter state), then the filter record set.
    bool PassesFilter() override;
    void ReportProgress(int stat1, int stat2, int stat3) override;

    // After an insert the table stands at its end: EOF on, BOF off.
    void MarkAtEnd() { setEndFlags(true, false); }

  private:
    TXbDataSet* dataSet_;
};
