#pragma once

#include <string>

class TDataSet;

namespace rec {

// The caption of the box that shows a column of the dataset's table, as showColumnsAs set it;
// empty when none is set.
std::string shownCaption(const TDataSet& ds, const std::string& column);

}  // namespace rec
