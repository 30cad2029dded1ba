#pragma once

#include <string>

#include "xb_dataset.h"

// A shared dataset seen whole for a while: its filter switched off and `tag` selected (the
// current tag when empty); the tag and the filter switch are put back when the view goes, also
// after a failure, and with `keepRecord` the record it stood on.
class DatasetView {
  public:
    DatasetView(TXbDataSet& dataset, const std::string& tag, bool keepRecord = false)
        : dataset_(dataset),
          tag_(dataset.IndexName()),
          filtered_(dataset.Filtered()),
          recNo_(keepRecord && !(dataset.Eof() && dataset.Bof()) ? dataset.RecNo() : 0) {
        dataset_.SetFiltered(false);
        if (!tag.empty()) dataset_.SetIndexName(tag);
    }
    ~DatasetView() {
        try {
            if (!dataset_.Active()) return;
            dataset_.SetIndexName(tag_);
            dataset_.SetFiltered(filtered_);
            if (recNo_ > 0) dataset_.SetRecNo(recNo_);
        } catch (...) {
            // A destructor never throws.
        }
    }
    DatasetView(const DatasetView&) = delete;
    DatasetView& operator=(const DatasetView&) = delete;

  private:
    TXbDataSet& dataset_;
    std::string tag_;
    bool filtered_;
    int recNo_;
};
