#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace comm {

// Data triggers: texts looked for in what arrives on the line, without regard to letter case
// and wherever they stand. A text split over two reads fires once, when its last byte comes.
class TriggerMatcher {
  public:
    // Adds a trigger and gives its handle (1, 2, ...).
    int add(const std::string& text);
    // Removes every trigger.
    void clear();
    // The handles of the triggers that the bytes complete, in the order their texts end.
    std::vector<int> feed(std::string_view bytes);
    // Off: bytes are ignored and a text begun before is forgotten.
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

  private:
    std::vector<std::string> texts_;  // lower case
    std::string tail_;                // the last bytes seen, lower case
    size_t longest_ = 0;
    bool enabled_ = true;
};

}  // namespace comm
