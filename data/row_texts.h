#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/currency.h"
#include "platform/core/date_format.h"

class TDataSet;

namespace rec {

// The columns of a row as the dataset shows them as text (a date in the short date format, a
// flag as "True" or "False"), taken when a record class loads the row: what a printed layout
// shows of the record, whatever row the dataset's cursor rests on afterwards.
class RowTexts {
  public:
    void take(TDataSet& ds);
    void clear() { values_.clear(); }
    bool empty() const { return values_.empty(); }
    // The text of a column (in any letter case) as taken; empty for one the row did not have.
    std::string valueOf(const std::string& column) const;

  private:
    std::vector<std::pair<std::string, std::string>> values_;  // column in upper case, text
};

// A record's value as a field of its type shows it as text.
inline std::string shownText(const std::string& value) { return value; }
inline std::string shownText(int value) { return std::to_string(value); }
std::string shownText(TDateTime value);  // empty for no date (below day 1)
std::string shownText(Currency value);
inline std::string shownText(bool value) { return value ? "True" : "False"; }

}  // namespace rec
