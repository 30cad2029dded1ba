#pragma once

#include <string>

#include "xb_dataset.h"

// A filter in force for one walk: set and switched on when made, its record set built afresh
// from the table as it stands (a text set once before would otherwise keep the rows it chose
// then); switched off when it goes, also after a failure. `clearText` empties the filter text
// as well, else the text stays for the next switch-on.
class FilterScope {
  public:
    FilterScope(TXbDataSet& dataset, const std::string& text, bool clearText)
        : dataset_(dataset), clear_(clearText) {
        dataset_.SetFilter(text);
        dataset_.SetFiltered(true);
        dataset_.Refresh();
        dataset_.First();
    }
    ~FilterScope() {
        try {
            dataset_.SetFiltered(false);
            if (clear_) dataset_.SetFilter("");
        } catch (...) {
            // A destructor never throws.
        }
    }
    FilterScope(const FilterScope&) = delete;
    FilterScope& operator=(const FilterScope&) = delete;

  private:
    TXbDataSet& dataset_;
    bool clear_;
};
