/*
 * Builds the dataset's table handler and, when given a dataset, wires the record test to its
 * filterAccepts and progress reports to OnStatus.
 */
#include "xb_dbfobject.h"

#include "xb_dataset.h"

DBFObject::DBFObject(const std::string& fileName, TXbDataSet* dataSet, bool shared, bool readWrite,
                     const std::string& key)
    : GSO_dBHandler(fileName, shared, readWrite, key) {
    if (!dataSet) return;
    SetRecordTest([dataSet] { return dataSet->filterAccepts(); });
    SetProgressHook([dataSet](int kind, int position, int total) {
        // Progress is dropped while OnStatus is unset.
        if (dataSet->OnStatus) dataSet->OnStatus(kind, position, total);
    });
}
