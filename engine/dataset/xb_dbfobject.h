#pragma once

#include <string>

#include "xb_dbsy.h"

class TXbDataSet;

// The table handler a dataset creates: a GSO_dBHandler given two hooks of its dataset, the
// record filter test (OnFilterRecord, in the dataset's filter state) and the progress reports
// (OnStatus). Without a dataset it behaves as a plain handler.
class DBFObject : public GSO_dBHandler {
  public:
    DBFObject(const std::string& fileName, TXbDataSet* dataSet, bool shared, bool readWrite,
              const std::string& key);

    // After an insert the table stands at its end: EOF on, BOF off.
    void MarkAtEnd() { setEndFlags(true, false); }
};
