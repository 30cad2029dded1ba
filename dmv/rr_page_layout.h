#pragma once

#include <string>
#include <string_view>

// The page layout of an RR answer: the tags a page may hold, in the order a page holds them,
// and which of them may come more than once. The merge reads every line by it, and reads each
// page against it as a whole, so that a page holding the lines of another answer is told from
// one answer.
namespace rrpage {

enum class Tag {
    Date,
    Seq,
    Fc,
    Exp,
    Vin,
    Engine,
    Sold,
    Type,
    OwnerIssued,
    Ro,
    Ro1,
    Ro2,
    Ro3,
    RoCity,
    Lo,
    Lo1,
    Lo2,
    Lo3,
    LoCity,
    Message,
    Status,
    G1,
    G2,
    G3,
    J0,
    Receipt,
    Buyer,
    BuyerCity,
    W1,
    Fee,
    More,
    Done,
    Other
};

struct Entry {
    std::string_view tag;  // at column 1
    Tag id;
    // Where the line stands in its page: a line never comes after one of a later place. 0: a
    // line the page may hold anywhere after its header.
    int place;
    bool repeats;  // a page may hold it more than once
    // The first line of the line's block, which the page holds before it (Other: none).
    Tag leader = Tag::Other;
    // For the first line of a block that has a last line: that line, which ends the block
    // before any line of another block and before the page ends (Other: none).
    Tag closer = Tag::Other;
};

// The entry of the first tag the line begins with, in the layout's order; Other for a line
// without one (a fee line, an unknown tag).
const Entry& entryOf(std::string_view line);

// One page read line by line against the layout.
class PageReader {
  public:
    enum class Verdict {
        Fits,
        NextHeader,  // a header line the page is past: the next answer begins
        Repeated,    // a second line of a tag that comes once
        OutOfOrder,  // a line of an earlier place than one before it
        Headless,    // a line of a page that has not had its header lines
        Leaderless,  // a further line of a block whose first line the page lacks
        Unclosed,    // a line of another block, or the page's end, before the open block's last
    };

    // Whether the line of `entry` may stand next in the page; a line that fits is taken in.
    Verdict take(const Entry& entry);
    void clear() { *this = PageReader{}; }
    // Whether the page holds a line of the tag.
    bool has(Tag tag) const { return seen_ & bitOf(tag); }
    // The tag of the line of the latest place taken, for the reason of a refusal.
    std::string_view latest() const { return latest_; }
    // The block the last Unclosed verdict found open.
    Tag unclosed() const { return unclosed_; }

  private:
    static unsigned long long bitOf(Tag tag) { return 1ull << static_cast<int>(tag); }

    int place_ = 0;
    std::string_view latest_;
    unsigned long long seen_ = 0;  // one bit per tag
    Tag open_ = Tag::Other;        // the block whose last line has not come
    Tag unclosed_ = Tag::Other;
};

// Why a page is refused, with the line that showed it.
std::string refusalReason(PageReader::Verdict verdict, const Entry& entry, int line,
                          const PageReader& page);

}  // namespace rrpage
