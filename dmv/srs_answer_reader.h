#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Reads an SRS answer file into its answers against the record order of the DMV record layout.
// An answer is the lines of one control number from its "IR" header on, up to the next header or
// a line of another control number; its records come in the layout's order, each of A1, A2, B1,
// C1, D1 and D2 at most once and after the record that starts its party, E1, J1 and XX any number
// of times after them. One table holds that order, and the reader walks it: an answer that does
// not read whole against it is refused whole, with the reason.
namespace srsread {

struct Answer {
    std::string key, text;
    std::string order;  // the reference of its header, trimmed
    std::string fault;  // why it cannot be stored whole; empty when whole
};

// The position reached in one answer's records.
class RecordWalk {
  public:
    // Takes the record of the line's code; the reason it cannot stand there (empty when it
    // can). `line` numbers the line for the reason.
    std::string take(std::string_view code, size_t line);
    // Whether a record of the code may come next.
    bool mayTake(std::string_view code) const;

  private:
    std::string why(std::string_view code, size_t line) const;

    int rank_ = 0;
    std::string latest_ = "IR";  // the code of the highest rank taken
    std::vector<std::string> seen_;
};

// Where a line holds a further record joined to it by a lost line end; npos when none. From
// that column on the line reads as a whole record: this answer's control number (or, for a
// header, the control number of the line after it), a code the answer may take next, and that
// record's fields in their places. Letters and digits in a name, an address or an engine number
// that only look like a control number and a code read so only by chance of their fields.
size_t joinedRecordAt(std::string_view line, const RecordWalk& walk, std::string_view next);

// The answers of a file's lines in file order; `keyOf` gives a line's answer key. Copies of one
// answer are one answer; answers of one key that differ are all refused.
std::vector<Answer> answersOf(const std::vector<std::string>& lines,
                              const std::function<std::string(const std::string&)>& keyOf);

}  // namespace srsread
