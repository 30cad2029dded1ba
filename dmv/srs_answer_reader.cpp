#include "dmv/srs_answer_reader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_set>

#include "data/text_helpers.h"
#include "dmv/dmv_record_layout.h"
#include "dmv/vendor_exchange.h"
#include "platform/core/date_format.h"
#include "xb_text.h"

namespace srsread {

namespace {

using namespace dmvrec;

bool isDigit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

// Digits in every column of the field.
bool digits(std::string_view record, Columns c) {
    const std::string t = take(record, c);
    return t.size() == static_cast<size_t>(c.last - c.first + 1) &&
           std::all_of(t.begin(), t.end(), isDigit);
}

// Digits and blanks only, up to where the record ends.
bool digitsOrBlanks(std::string_view record, Columns c) {
    const std::string t = take(record, c);
    return std::all_of(t.begin(), t.end(), [](char ch) { return ch == ' ' || isDigit(ch); });
}

bool filled(std::string_view record, int column) {
    const std::string t = take(record, column);
    return !t.empty() && t[0] != ' ';
}

bool blankOrDigits(std::string_view record, Columns c) {
    return IsBlank(take(record, c)) || digits(record, c);
}

// Whether six characters are an answer date MMDDYY.
bool answerDate(std::string_view record, Columns c) {
    const std::string t = take(record, c);
    if (t.size() != 6) return false;  // a line that ends before the date holds none
    const auto m = dmvx::twoDigits(t.substr(0, 2)), d = dmvx::twoDigits(t.substr(2, 2)),
               y = dmvx::twoDigits(t.substr(4, 2));
    TDateTime date = 0;
    return m && d && y && dates::TryEncodeDate(2000 + *y, *m, *d, date);
}

// The fields a record holds in their places, by code: what a joined record must show.
bool headerFields(std::string_view r) {
    return answerDate(r, ir::AsOf) && r.size() >= static_cast<size_t>(ir::Reference.first) &&
           dmvx::wholeNumber(xbTrimBoth(take(r, ir::Reference))).has_value();
}
// A header whose columns outside its fields are blank, up to the line's end.
bool bareHeader(std::string_view r) {
    return IsBlank(take(r, Columns{9, 14})) &&
           (r.size() <= static_cast<size_t>(ir::Reference.last) ||
            IsBlank(std::string(r.substr(ir::Reference.last))));
}
bool vehicleFields(std::string_view r) { return digits(r, a1::Expiry) && digits(r, a1::Year); }
bool regOwnerFields(std::string_view r) { return filled(r, a2::Name.first); }
bool weightFields(std::string_view r) {
    return digits(r, Columns{b1::Axles, b1::Axles}) && digitsOrBlanks(r, b1::Weight);
}
bool engineFields(std::string_view r) {
    return filled(r, c1::Engine.first) || filled(r, c1::Address3.first);
}
bool legalOwnerFields(std::string_view r) { return filled(r, d1::Name.first); }
bool legalAddressFields(std::string_view r) {
    const std::string form = take(r, d2::Form);
    return filled(r, d2::Address1.first) &&
           (form.empty() || form[0] == ' ' || form[0] == d2::kCityForm);
}
bool statusFields(std::string_view r) { return digits(r, e1::Code) && blankOrDigits(r, e1::Date); }
bool releaseFields(std::string_view r) {
    return digits(r, j1::DmvDate) && blankOrDigits(r, j1::Sold) && filled(r, j1::Name.first);
}
bool messageFields(std::string_view r) { return answerDate(r, xx::Date); }

// The record order of an answer. A record of a lower rank never follows one of a higher rank;
// a once-only record comes at most once; a record with a leader follows that record, the one
// that starts its party (a legal owner's address without its name would go to the registered
// owner). Codes the table lacks stand anywhere and are passed over.
struct Row {
    std::string_view code;
    int rank;
    bool once;
    std::string_view leader;
    bool (*fields)(std::string_view record);
};

constexpr Row kOrder[] = {
    {kHeader, 0, true, "", headerFields},
    {kVehicle, 1, true, "", vehicleFields},
    {kRegOwner, 2, true, "", regOwnerFields},
    {kWeight, 3, true, "", weightFields},
    {kEngine, 4, true, "", engineFields},
    {kLegalOwner, 5, true, "", legalOwnerFields},
    {kLegalAddress, 6, true, kLegalOwner, legalAddressFields},
    {kStatus, 7, false, "", statusFields},
    {kRelease, 7, false, "", releaseFields},
    {kMessage, 7, false, "", messageFields},
};

const Row* rowOf(std::string_view code) {
    for (const Row& r : kOrder)
        if (r.code == code) return &r;
    return nullptr;
}

// A record code: two capital letters or digits. Codes the layout does not name are kept in the
// stored text and passed over by every reader.
bool recordCode(const std::string& line) {
    const std::string code = take(line, kCode);
    if (code.size() != 2) return false;
    for (char c : code)
        if (!std::isupper(static_cast<unsigned char>(c)) &&
            !std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Whether two control numbers have one form: a digit where the other has a digit, a capital
// letter where it has one.
bool sameForm(std::string_view a, std::string_view b) {
    auto kind = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isdigit(u) ? 1 : std::isupper(u) ? 2 : 0;
    };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (kind(a[i]) == 0 || kind(a[i]) != kind(b[i])) return false;
    return true;
}

const std::string kCutGuess = "the file cuts it before its end";

}  // namespace

std::string RecordWalk::why(std::string_view code, size_t line) const {
    const Row* row = rowOf(code);
    if (!row) return "";
    const std::string where = "line " + std::to_string(line) + " (" + std::string(code) + ")";
    if (row->once && std::find(seen_.begin(), seen_.end(), code) != seen_.end())
        return where + " is a second " + std::string(code) + " record of it";
    if (row->rank < rank_) return where + " stands after its " + latest_ + " record";
    if (!row->leader.empty() && std::find(seen_.begin(), seen_.end(), row->leader) == seen_.end())
        return where + " comes without its " + std::string(row->leader) + " record before it";
    return "";
}

bool RecordWalk::mayTake(std::string_view code) const {
    return rowOf(code) && why(code, 0).empty();
}

std::string RecordWalk::take(std::string_view code, size_t line) {
    std::string reason = why(code, line);
    const Row* row = rowOf(code);
    if (!reason.empty() || !row) return reason;
    seen_.emplace_back(code);
    if (row->rank > rank_) {
        rank_ = row->rank;
        latest_ = std::string(code);
    }
    return "";
}

size_t joinedRecordAt(std::string_view line, const RecordWalk& walk, std::string_view next) {
    const std::string_view own = line.substr(0, 6);
    if (own.size() < 6) return std::string_view::npos;
    for (size_t at = 8; at + 8 <= line.size(); ++at) {
        const std::string_view record = line.substr(at), control = record.substr(0, 6),
                               code = record.substr(6, 2);
        const Row* row = rowOf(code);
        if (!row) continue;
        // A header opens the next answer: this one's control number (another order's answer
        // under it) or that of the lines after it; or, standing alone with blanks where the
        // layout has no field, the header of an answer the file holds nothing more of.
        const bool header = code == kHeader;
        const bool ours = control == own && (header || walk.mayTake(code));
        const bool otherHeader =
            header && sameForm(control, own) && (control == next || bareHeader(record));
        if ((ours || otherHeader) && row->fields(record)) return at;
    }
    return std::string_view::npos;
}

namespace {

// One answer as it is read: where it stands and how far its records got.
struct Reading {
    Answer answer;
    size_t headerLine = 0;  // its first line
    RecordWalk walk;
    bool stray = false;  // lines of it stand inside another answer: refused for that alone

    static Reading of(const std::string& key, const std::string& order, const std::string& fault,
                      size_t line) {
        Reading r;
        r.answer = {key, "", order, fault};
        r.headerLine = line;
        return r;
    }
};

void refuse(Answer& a, const std::string& why) {
    if (a.fault.empty()) a.fault = why;
}

// The answers of one control number: copies of one answer are one answer; answers that differ
// (two orders, or one order answered twice differently) are all refused, since nothing tells
// which of them is the order's.
void settleKey(std::vector<Reading>& read, const std::vector<size_t>& ofKey,
               std::vector<bool>& dropped) {
    std::vector<size_t> distinct;
    std::unordered_set<std::string> seen;
    for (size_t i : ofKey) {
        if (seen.insert(read[i].answer.fault + '\n' + read[i].answer.text).second)
            distinct.push_back(i);
        else
            dropped[i] = true;
    }
    if (distinct.size() < 2) return;
    for (size_t n = 0; n < distinct.size(); ++n) {
        Answer& a = read[distinct[n]].answer;
        const Reading& other = read[distinct[n == 0 ? 1 : 0]];
        const std::string line = " (line " + std::to_string(other.headerLine) + ")";
        const std::string &mine = a.order, &theirs = other.answer.order;
        if (mine.empty() || theirs.empty())
            refuse(a, "its control number heads a second, different answer" + line);
        else if (mine != theirs)
            refuse(a, "its control number also heads the answer of order " + theirs + line);
        else
            refuse(a, "its control number heads a second, different answer of its order" + line);
    }
}

}  // namespace

std::vector<Answer> answersOf(const std::vector<std::string>& lines,
                              const std::function<std::string(const std::string&)>& keyOf) {
    std::vector<Reading> read;
    std::map<std::string, size_t> latestOfKey;  // the answer each key's lines go to
    size_t current = 0;                         // the answer of the line before, when any
    auto nextControl = [&](size_t n) {
        for (size_t m = n + 1; m < lines.size(); ++m)
            if (!IsBlank(lines[m])) return take(lines[m], kControl);
        return std::string();
    };
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (IsBlank(line)) continue;  // a blank line belongs to no answer and ends none
        const size_t lineNo = n + 1;
        const bool header = take(line, kCode) == kHeader;
        const std::string key = keyOf(line);
        const bool newKey = read.empty() || key != read[current].answer.key;
        if (header) {
            read.push_back(Reading::of(key, xbTrimBoth(take(line, ir::Reference)), "", lineNo));
            current = latestOfKey[key] = read.size() - 1;
        } else if (newKey) {
            const auto earlier = latestOfKey.find(key);
            if (earlier != latestOfKey.end()) {
                // The rest of an earlier answer of this key: the lines between stand inside it.
                Reading& before = read[current];
                Answer& own = read[earlier->second].answer;
                before.stray = true;
                if (before.answer.fault.empty() || before.answer.fault == kCutGuess)
                    before.answer.fault = "it stands inside the answer of control " +
                                          xbTrimBoth(own.key) +
                                          (own.order.empty() ? "" : ", order " + own.order) +
                                          " (line " + std::to_string(lineNo) + ")";
                if (own.fault.empty() || own.fault == kCutGuess)
                    own.fault = "line " + std::to_string(read[current].headerLine) +
                                " of another answer stands inside it";
                current = earlier->second;
            } else {
                // A line of another key without its header: the file lost the end of this
                // answer and the start of the next.
                if (!read.empty()) refuse(read[current].answer, kCutGuess);
                read.push_back(Reading::of(key, "", "its header is missing", lineNo));
                current = latestOfKey[key] = read.size() - 1;
            }
        }
        Reading& r = read[current];
        const std::string where = "line " + std::to_string(lineNo);
        if (xbTrimRight(line).size() > static_cast<size_t>(kLineWidth))
            refuse(r.answer, where + " is longer than a record");
        if (!recordCode(line)) refuse(r.answer, where + " does not begin with a record code");
        if (!header) refuse(r.answer, r.walk.take(take(line, kCode), lineNo));
        if (joinedRecordAt(line, r.walk, nextControl(n)) != std::string::npos)
            refuse(r.answer, where + " holds a second record (a line end is missing)");
        std::string padded = line;
        padded.resize(kLineWidth, ' ');
        r.answer.text += padded + "\r\n";
    }
    std::vector<bool> dropped(read.size(), false);
    std::map<std::string, std::vector<size_t>> byKey;
    for (size_t i = 0; i < read.size(); ++i)
        if (!read[i].stray) byKey[read[i].answer.key].push_back(i);
    for (const auto& [key, ofKey] : byKey) settleKey(read, ofKey, dropped);
    std::vector<Answer> answers;
    for (size_t i = 0; i < read.size(); ++i)
        if (!dropped[i]) answers.push_back(std::move(read[i].answer));
    return answers;
}

}  // namespace srsread
