#include "xb_dbfobject.h"

#include "xb_dataset.h"

DBFObject::DBFObject(const std::string& fileName, TXbDataSet* dataSet, bool shared, bool readWrite,
                     const std::string& key)
    : GSO_dBHandler(fileName, shared, readWrite, key), dataSet_(dataSet) {}

bool DBFObject::PassesFilter() {
    if (dataSet_ && !dataSet_->filterAccepts()) return false;
    return GSO_dBHandler::PassesFilter();
}

void DBFObject::ReportProgress(int stat1, int stat2, int stat3) {
    if (!dataSet_) {
        GSO_dBHandler::ReportProgress(stat1, stat2, stat3);
        return;
    }
    if (dataSet_->OnStatus) dataSet_->OnStatus(stat1, stat2, stat3);
}
