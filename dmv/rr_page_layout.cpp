#include "dmv/rr_page_layout.h"

#include <string>

namespace rrpage {

namespace {

// The tags in the order a page holds them: the header, vehicle, registered owner and legal
// owner blocks, each in its own order and led by its first line, then the remarks (statuses,
// remark lines, releases, fee) in any order among themselves, a buyer's city after its buyer.
// An owner's block ends with its city line and a buyer's with its city line: a party is whole
// only with it. The message line's place is left open.
constexpr Entry kLayout[] = {
    {"DATE OF RESPONSE:", Tag::Date, 1, false},
    {"SEQ:", Tag::Seq, 2, false},
    {"FC:", Tag::Fc, 3, false},
    {"EXP:", Tag::Exp, 4, false},
    {"VIN:", Tag::Vin, 5, false, Tag::Exp},
    {"ENG#:", Tag::Engine, 6, false, Tag::Exp},
    {"SOLD:", Tag::Sold, 7, false, Tag::Exp},
    {"TYPE:", Tag::Type, 8, false, Tag::Exp},
    {"OWNER ISS:", Tag::OwnerIssued, 9, false, Tag::Exp},
    {"R/O:", Tag::Ro, 10, false, Tag::Other, Tag::RoCity},
    {"R/O1:", Tag::Ro1, 11, false, Tag::Ro},
    {"R/O2:", Tag::Ro2, 12, false, Tag::Ro},
    {"R/O3:", Tag::Ro3, 13, false, Tag::Ro},
    {"R/OCITY:", Tag::RoCity, 14, false, Tag::Ro},
    {"L/O:", Tag::Lo, 15, false, Tag::Other, Tag::LoCity},
    {"L/O1:", Tag::Lo1, 16, false, Tag::Lo},
    {"L/O2:", Tag::Lo2, 17, false, Tag::Lo},
    {"L/O3:", Tag::Lo3, 18, false, Tag::Lo},
    {"L/OCITY:", Tag::LoCity, 19, false, Tag::Lo},
    {"B1:", Tag::Message, 0, false},
    {"E1:", Tag::Status, 20, true},
    {"G1:", Tag::G1, 20, false},
    {"G2:", Tag::G2, 20, false},
    {"G3:", Tag::G3, 20, true},
    {"J0:", Tag::J0, 20, false},
    {"J1:RECEIPT DATE:", Tag::Receipt, 20, true},
    {"J1:BUYER:", Tag::Buyer, 20, true, Tag::Other, Tag::BuyerCity},
    {"J5:", Tag::BuyerCity, 20, true, Tag::Buyer},
    {"W1:", Tag::W1, 20, false},
    {"FEE CALC:", Tag::Fee, 20, false},
    {"MORE", Tag::More, 0, true},
    {"DONE", Tag::Done, 0, true},
};

constexpr Entry kOther{"", Tag::Other, 0, true};

bool header(const Entry& e) { return e.id == Tag::Date || e.id == Tag::Seq; }

}  // namespace

const Entry& entryOf(std::string_view line) {
    for (const Entry& e : kLayout)
        if (line.starts_with(e.tag)) return e;
    return kOther;
}

namespace {

const Entry* entryOf(Tag tag) {
    for (const Entry& e : kLayout)
        if (e.id == tag) return &e;
    return nullptr;
}

// Whether a further line of the block led by `leader` must stand inside it while it is open.
bool closes(Tag leader) {
    const Entry* e = entryOf(leader);
    return e && e->closer != Tag::Other;
}

}  // namespace

PageReader::Verdict PageReader::take(const Entry& e) {
    if (e.id == Tag::Other) return Verdict::Fits;
    if (e.id == Tag::More || e.id == Tag::Done) {
        unclosed_ = open_;
        open_ = Tag::Other;
        return unclosed_ == Tag::Other ? Verdict::Fits : Verdict::Unclosed;
    }
    const unsigned long long bit = bitOf(e.id);
    if (header(e) && place_ >= e.place) return Verdict::NextHeader;
    if (!header(e) && !has(Tag::Seq)) return Verdict::Headless;
    if ((seen_ & bit) && !e.repeats) return Verdict::Repeated;
    if (e.place != 0 && e.place < place_) return Verdict::OutOfOrder;
    if (e.leader != Tag::Other && (closes(e.leader) ? open_ != e.leader : !has(e.leader)))
        return Verdict::Leaderless;
    // A line of another place while a block waits for its last line: that block is cut.
    const bool unclosed = open_ != Tag::Other && e.place != 0 && e.leader != open_;
    unclosed_ = unclosed ? open_ : Tag::Other;
    seen_ |= bit;
    if (e.place != 0) {
        place_ = e.place;
        latest_ = e.tag;
    }
    if (e.closer != Tag::Other)
        open_ = e.id;  // a block opens
    else if (unclosed || (open_ != Tag::Other && entryOf(open_)->closer == e.id))
        open_ = Tag::Other;  // its last line came, or it was cut
    return unclosed ? Verdict::Unclosed : Verdict::Fits;
}

std::string refusalReason(PageReader::Verdict verdict, const Entry& entry, int line,
                          const PageReader& page) {
    const std::string where = "line " + std::to_string(line);
    const std::string tag(entry.tag);
    if (verdict == PageReader::Verdict::Unclosed) {
        const Entry* open = entryOf(page.unclosed());
        const Entry* last = open ? entryOf(open->closer) : nullptr;
        if (!open || !last) return where + " (" + tag + ") cuts a block";
        return where + " (" + tag + ") comes before the " + std::string(last->tag) +
               " line that ends the block of " + std::string(open->tag);
    }
    if (verdict == PageReader::Verdict::Repeated)
        return "its page holds a second " + tag + " line (" + where + ")";
    if (verdict == PageReader::Verdict::Headless)
        return where + " (" + tag + ") begins a page without its DATE OF RESPONSE: and SEQ: lines";
    if (verdict == PageReader::Verdict::Leaderless) {
        const Entry* leader = entryOf(entry.leader);
        return where + " (" + tag + ") comes without the first line of its block, " +
               std::string(leader ? leader->tag : "") + ", before it in its page";
    }
    return where + " (" + std::string(entry.tag) + ") stands after " + std::string(page.latest()) +
           " in its page";
}

}  // namespace rrpage
