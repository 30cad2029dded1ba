#include "dmv/rr_merge.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "data/company.h"
#include "data/data_module.h"
#include "data/ksr.h"
#include "data/record_fields.h"
#include "data/text_helpers.h"
#include "dmv/answer_file.h"
#include "dmv/dmv_record_layout.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

namespace {

using dmvrec::Columns;

std::string cols(const std::string& line, int first, int last) {
    return dmvrec::take(line, Columns{first, last});
}

std::string trim(const std::string& s) { return xbTrimBoth(s); }

bool startsWith(const std::string& s, std::string_view tag) {
    return s.compare(0, tag.size(), tag) == 0;
}

const std::string kCrLf = "\r\n";

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? kCrLf : "") + lines[i];
    return text;
}

}  // namespace

RrMerge::RrMerge(TMyDataModule& dm, RrMergeOptions options, MergeProgress progress)
    : tables_(dm), options_(std::move(options)), progress_(std::move(progress)) {}

bool RrMerge::Empty(const std::string& text) { return IsBlank(text); }

namespace {

// Whether the tag of a line (up to its colon, or its first four bytes) holds a byte outside
// the printable range: a line whose tag lost its meaning.
bool damagedTag(const std::string& line) {
    const size_t colon = line.find(':');
    const size_t end = colon != std::string::npos && colon < 17 ? colon + 1 : 4;
    for (size_t i = 0; i < end && i < line.size(); ++i) {
        const auto b = static_cast<unsigned char>(line[i]);
        if (b < 0x20 || b > 0x7E) return true;
    }
    return false;
}

}  // namespace

int RrMerge::Run() {
    now_ = options_.Clock();
    stored_ = already_ = 0;
    heldBack_ = false;
    toRequest_ = {};
    lineNo_ = 0;
    ClearVars(true);
    shown_ = options_.Shown.empty() ? paths::windowsForm(options_.ResponseFile) : options_.Shown;
    const std::optional<dmvmerge::AnswerFile> file =
        dmvmerge::readAnswerFile(options_.ResponseFile, shown_);
    if (!file || dmvmerge::refusedAsRequests(file->bytes, shown_)) return 0;
    if (progress_.reading) progress_.reading(shown_ + " Opened.");
    const std::vector<std::string> lines = dmvrec::splitRawLines(file->bytes);
    MergeOutcome outcome;
    outcome.shown = shown_;
    for (const std::string& l : lines) outcome.answers += startsWith(l, "DONE") ? 1 : 0;
    progress_.starting(outcome.answers);
    for (const std::string& raw : lines) {
        // Asked between answers only: what merged stays merged, the rest waits.
        if (!answerOpen_ && progress_.stopping()) {
            outcome.stopped = true;
            break;
        }
        ++lineNo_;
        // A line whose tag lost its meaning: its answer is refused.
        if (answerOpen_ && damagedTag(raw)) cut("line " + std::to_string(lineNo_) + " is damaged");
        if (startsWith(raw, "DONE")) ++outcome.reached;
        handleLine(dmvrec::blankControls(raw));
    }
    if (!outcome.stopped) {
        // An answer the file cuts off before its "DONE" is not written.
        if (answerOpen_) reportFailure("the file cuts it before its DONE");
        reportStray();
    }
    ClearVars(true);
    progress_.ended();
    if (!outcome.stopped) {
        outcome.requestAgain = toRequest_.list(tables_, now_, errors_);
        // Taken by another workstation's merge of it: it neither stays nor needs a move.
        outcome.gone = !folderFileStamp(options_.ResponseFile);
        if (!outcome.gone) outcome.movedTo = moveResponse(*file);
    }
    outcome.stored = stored_;
    outcome.already = already_;
    dmvmerge::showEnd(errors_, outcome);
    return stored_;
}

std::string RrMerge::moveResponse(const dmvmerge::AnswerFile& file) {
    const std::string& path = options_.ResponseFile;
    if (dmvmerge::staysInPlace(errors_, heldBack_, file, path, shown_)) return "";
    const std::string stamp = dmvx::timeStamp(now_);
    const auto moved = dmvx::moveUnique(path, options_.ArchiveFolder, stamp, ".qor");
    if (!moved) {
        errors_.note(dmvx::moveFailureText(shown_));
        return "";
    }
    // Written to between the look and the move: it goes back for another merge.
    if (!file.unchanged(*moved)) {
        errors_.note(dmvmerge::changedText(shown_));
        if (!dmvx::moveInto(*moved, std::filesystem::path(path).parent_path().string()) ||
            !folderFileStamp(path))
            errors_.note(dmvx::moveFailureText(*moved));
        return "";
    }
    return paths::windowsForm(*moved);
}

// Whether a line outside any answer carries data (a tag with a value).
bool RrMerge::strayData(const std::string& l) {
    if (startsWith(l, "EXP:"))
        fail("Unable to Post Order. Line " + std::to_string(lineNo_) + " in " +
             dmvmerge::fileNameOf(shown_) + ": EXP: comes before any SEQ: line.");
    const size_t colon = l.find(':');
    return !IsBlank(colon == std::string::npos ? l : l.substr(colon + 1));
}

void RrMerge::reportStray() {
    if (strayLine_)
        fail(dmvmerge::refusalText("line " + std::to_string(strayLine_), "", shown_,
                                   "its header is missing"));
    strayLine_ = 0;
}

void RrMerge::cut(const std::string& why) {
    reportFailure(refusal_.empty() ? why : refusal_);
    ClearVars(true);
}

void RrMerge::refuseAtDone(const std::string& why) {
    if (refusal_.empty()) refusal_ = why;
}

void RrMerge::checkFirstPage() {
    using rrpage::Tag;
    // A first page holds the vehicle or the registered owner, or else the message of an
    // answer without a record; a page that follows another answer's MORE and holds neither
    // the vehicle nor the owner is a later page of its answer.
    const bool first = layout_.has(Tag::Exp) || layout_.has(Tag::Ro);
    // A later page that holds them is another first page: a second vehicle or owner.
    if (pageNo_ > 1 && first)
        refuseAtDone("its page " + std::to_string(pageNo_) +
                     " is a second first page: it holds an EXP: or R/O: line (line " +
                     std::to_string(lineNo_) + ")");
    if (pageNo_ != 1 || first) return;
    if (afterMore_)
        refuseAtDone(
            "its first page is missing: its page follows another answer's MORE and "
            "holds no EXP: or R/O: line");
    else if (!layout_.has(Tag::Message))
        refuseAtDone("its first page is missing: its page holds no EXP: or R/O: line");
}

void RrMerge::readAgainstLayout(const rrpage::Entry& e) {
    using Verdict = rrpage::PageReader::Verdict;
    const Verdict verdict = layout_.take(e);
    if (verdict == Verdict::Fits) return;
    if (verdict == Verdict::NextHeader) {
        // The next answer's header: this one lost its end.
        cut("the file cuts it before its DONE");
        return;
    }
    if (verdict == Verdict::Leaderless || verdict == Verdict::Unclosed) {
        // A block that lost its first or last line: the rest of the answer is still its own.
        refuseAtDone(rrpage::refusalReason(verdict, e, lineNo_, layout_));
        return;
    }
    cut(rrpage::refusalReason(verdict, e, lineNo_, layout_));
    skipping_ = false;
    strayLine_ = lineNo_;  // the rest of another answer, without its header
}

bool RrMerge::repeatsPage(const std::string& l) {
    if (pageNo_ < 2) return false;
    if (pageLines_ == pages_.front()) {
        std::vector<std::string> page = std::move(pageLines_);
        cut("its first page comes again");
        for (const std::string& line : page) handleLine(line);
        handleLine(l);
        return true;
    }
    if (std::find(pages_.begin() + 1, pages_.end(), pageLines_) == pages_.end()) return false;
    // A later page sent again byte for byte: its remarks and buyers are stored once.
    parties_.resize(partiesBeforePage_);
    if (rrpage::entryOf(l).id == rrpage::Tag::More) {
        ClearVars(false);
        return true;
    }
    // The answer ends with the page before: its "MORE" becomes the report's "END".
    reportLines_.back() = asReadLines_.back() = "END";
    endAnswer();
    return true;
}

void RrMerge::endAnswer() {
    PostKsr();
    ClearVars(true);
    progress_.stepped();
}

void RrMerge::handleLine(const std::string& l) {
    using rrpage::Tag;
    const rrpage::Entry& e = rrpage::entryOf(l);
    const bool header = e.id == Tag::Date || e.id == Tag::Seq;
    if (answerOpen_)
        readAgainstLayout(e);
    else if (e.id == Tag::Date)
        layout_.clear();
    if (header) skipping_ = false;
    if (!answerOpen_ && !header) {
        // Lines before any "SEQ:" header, or after a "DONE" without a new one, belong to an
        // answer whose header is missing: nothing of them is written, and it is reported.
        if (e.id == Tag::Done) {
            if (!skipping_) reportStray();
            skipping_ = false;
        } else if (!skipping_ && e.id != Tag::More && !strayLine_ && strayData(l)) {
            strayLine_ = lineNo_;
        }
        return;
    }
    if (!answerOpen_) layout_.take(e);
    const bool ends = e.id == Tag::More || e.id == Tag::Done;
    if (ends && repeatsPage(l)) return;
    if (!ends) {
        if (!answerOpen_ && (e.id == Tag::Date || !pageDate_)) pageLines_.clear();
        pageLines_.push_back(l);
    }
    KsrReportPage& p = page_;
    switch (e.id) {
        case Tag::Date:
            pageDate_ = true;
            p.AsOf = cols(l, 18, 25);
            p.Inquiry = cols(l, 35, 51);
            break;
        case Tag::Seq:
            seq(l);
            break;
        case Tag::Exp:
            exp(l);
            break;
        case Tag::Vin:
            p.Vin = cols(l, 5, 21);
            break;
        case Tag::Engine:
            p.Engine = cols(l, 6, 22);
            break;
        case Tag::Sold:
            p.Sold = cols(l, 6, 13);
            p.Class = cols(l, 21, 22);
            if (cols(l, 24, 28) == "AXLE:")
                p.Axles = cols(l, 29, 30);
            else
                p.StarYear = cols(l, 29, 30);
            break;
        case Tag::Type:
            p.Typ = cols(l, 6, 7);
            p.Veh = cols(l, 13, 14);
            p.TypeBody = cols(l, 21, 21);
            p.Locd = cols(l, 28, 28);
            p.Pwr = cols(l, 35, 35);
            p.Cc = cols(l, 40, 41);
            p.Hull = cols(l, 48, 54);
            break;
        case Tag::OwnerIssued:
            p.Ocid = cols(l, 11, 18);
            p.Rcid = cols(l, 28, 35);
            break;
        case Tag::Ro:
        case Tag::Ro1:
        case Tag::Ro2:
        case Tag::Ro3:
        case Tag::RoCity:
        case Tag::Lo:
        case Tag::Lo1:
        case Tag::Lo2:
        case Tag::Lo3:
        case Tag::LoCity:
        case Tag::Buyer:
        case Tag::BuyerCity:
            ownerLine(e.id, l);
            break;
        case Tag::Message:
            p.Message = cols(l, 4, 33);
            pending_ = false;  // a registered owner begun and not written is dropped
            break;
        case Tag::Status:
            writePending();
            p.Status += trim(cols(l, 4, 80)) + kCrLf;
            break;
        case Tag::G1:
            p.G1 = cols(l, 4, 80);
            break;
        case Tag::G2:
            p.G2 = cols(l, 4, 80);
            break;
        case Tag::G3:
            p.G3 += cols(l, 4, 80) + kCrLf;
            break;
        case Tag::J0:
            writePending();
            p.J0 = cols(l, 4, 80);
            break;
        case Tag::Receipt:
            p.Release += cols(l, 4, 80) + kCrLf;
            break;
        case Tag::W1:
            p.W1 = cols(l, 4, 80);
            break;
        case Tag::Fee:
            feeOpen_ = true;
            p.Fee = l + kCrLf;
            break;
        case Tag::More:
            feeOpen_ = false;
            checkFirstPage();
            UpdateKsr();
            addReportLines({"", "MORE"});
            pages_.push_back(pageLines_);
            ++pageNo_;
            ClearVars(false);
            partiesBeforePage_ = parties_.size();
            break;
        case Tag::Done:
            feeOpen_ = false;
            checkFirstPage();
            writePending();
            UpdateKsr();
            addReportLines({"", "END"});
            endAnswer();
            break;
        case Tag::Fc:
            break;
        case Tag::Other:
            if (feeOpen_) p.Fee += l + kCrLf;
            break;
    }
}

void RrMerge::seq(const std::string& l) {
    const std::string control = cols(l, 5, 11);
    const std::string text = trim(cols(l, 17, 23));
    if (answerOpen_) {
        // A further page carries the same control and order; any other header means the file
        // lost the rest of the open answer.
        if (control == answerControl_ && text == orderNoText_) {
            page_.Control = control;
            page_.Reference = cols(l, 17, 30);
            return;
        }
        // The page's own date line stays with the answer that this header opens.
        const std::string asOf = page_.AsOf, inquiry = page_.Inquiry;
        const bool dated = pageDate_;
        std::vector<std::string> lines = pageLines_;
        const rrpage::PageReader layout = layout_;
        cut("the file cuts it before its DONE");
        // The page began after the other answer's MORE: it may be a later page of this one.
        afterMore_ = true;
        page_.AsOf = asOf;
        page_.Inquiry = inquiry;
        pageDate_ = dated;
        pageLines_ = std::move(lines);
        layout_ = layout;
    }
    skipping_ = false;
    reportStray();
    answerOpen_ = true;
    answerControl_ = control;
    page_.Control = control;
    page_.Reference = cols(l, 17, 30);
    orderNoText_ = text;
    const auto number = dmvx::wholeNumber(text);
    orderReadable_ = number.has_value();
    orderNo_ = number.value_or(0);
    orderFound_ = orderReadable_ && tables_.orderExists(orderNo_);
    if (orderFound_) order_.LoadByOrderNo(orderNo_);
    if (progress_.merging) progress_.merging("Merging + " + text);
}

void RrMerge::exp(const std::string& l) {
    KsrReportPage& p = page_;
    p.Expiry = cols(l, 5, 12);
    // "00/00/yy" reads as 1 January of its year whatever the order holds, so that one answer
    // always gives one report; the text as the answer gives it is kept for the comparison with
    // records stored before. Anything but two digits after "00/00/" stays as the answer holds
    // it, and the order gets no expiry from it.
    if (startsWith(p.Expiry, "00/00") && p.Expiry != "00/00/00" &&
        dmvx::twoDigits(cols(p.Expiry, 7, 8))) {
        readExpiry_ = p.Expiry;
        p.Expiry = "01/01/" + cols(p.Expiry, 7, 8);
    }
    p.Plate = cols(l, 19, 25);
    p.ModelYear = cols(l, 33, 34);
    p.Make = cols(l, 41, 50);
    p.Body = cols(l, 58, 59);
    if (p.Body == "VE") p.VesselLength = cols(l, 65, 66) + " " + cols(l, 68, 69);
    vehicle_ = {p.Make, p.Plate, p.Body, p.ModelYear, true};
    if (!orderFound_) return;
    if (p.Body == "VE") order_.TStatus = p.VesselLength;
    if (order_.Exp < 1.0 && p.Expiry != "00/00/00")
        if (const auto date = dmvx::readAnswerDate(p.Expiry, now_)) order_.Exp = *date;
    if (IsBlank(order_.Body)) order_.Body = dmvmerge::fitted(p.Body, 5);
}

void RrMerge::ownerLine(rrpage::Tag tag, const std::string& l) {
    OwnerLines& ro = page_.Registered;
    OwnerLines& lo = page_.Legal;
    RLIDataType& r = party_;
    // The first line names the party; the first further line is its address until more follow.
    auto first = [&](OwnerLines& o, RLIDataType::Kind kind) {
        o.First = cols(l, 5, 34);
        r.kind = kind;
        r.Name = o.First;
    };
    auto further1 = [&](OwnerLines& o) {
        o.Further1 = cols(l, 6, 35);
        r.Address = o.Further1;
    };
    if (tag == rrpage::Tag::Ro) {
        pending_ = true;
        first(ro, RLIDataType::Registered);
    } else if (tag == rrpage::Tag::Ro1) {
        further1(ro);
    } else if (tag == rrpage::Tag::Ro2) {
        ro.Further2 = trim(cols(l, 6, 35));
        r.Name2 = ro.Further1;
        r.Address = ro.Further2;
    } else if (tag == rrpage::Tag::Ro3) {
        ro.Further3 = trim(cols(l, 6, 35));
        r.Name = trim(ro.First) + trim(ro.Further1);
        r.Name2 = ro.Further2;
        r.Address = ro.Further3;
    } else if (tag == rrpage::Tag::RoCity) {
        ro.City = trim(cols(l, 9, 38));
        const size_t comma = ro.City.find(',');
        if (comma != std::string::npos) {
            r.City = ro.City.substr(0, comma);
            r.State = cols(ro.City, static_cast<int>(comma) + 3, static_cast<int>(comma) + 4);
            r.Zip = Right(ro.City, 5);
        } else {
            r.City = IsBlank(ro.Further3) ? ro.Further2 : ro.Further3;
            r.Address.clear();
            r.State = cols(ro.City, 1, 2);
            r.Zip = cols(ro.City, 5, 9);
        }
        pending_ = false;
        UpdateRLI();
    } else if (tag == rrpage::Tag::Lo) {
        writePending();
        first(lo, RLIDataType::Legal);
    } else if (tag == rrpage::Tag::Lo1) {
        further1(lo);
    } else if (tag == rrpage::Tag::Lo2) {
        lo.Further2 = cols(l, 6, 35);
        r.Name2 = lo.Further1;
        r.Address = lo.Further2;
    } else if (tag == rrpage::Tag::Lo3) {
        lo.Further3 = cols(l, 6, 35);
        r.City = trim(lo.Further3);
    } else if (tag == rrpage::Tag::LoCity) {
        lo.City = trim(cols(l, 9, 38));
        const size_t comma = lo.City.find(',');
        if (comma != std::string::npos) {
            r.City = lo.City.substr(0, comma);
            r.State = trim(lo.City.substr(comma + 1, 3));
            r.Zip = Right(lo.City, 5);
        } else {
            if (IsBlank(lo.Further3) && IsBlank(lo.City))
                r.City = trim(lo.Further2);
            else if (IsBlank(lo.City))
                r.City = trim(lo.Further3);
            r.State = trim(cols(lo.City, 1, 3));
            r.Zip = Right(lo.City, 5);
        }
        UpdateRLI();
    } else if (tag == rrpage::Tag::Buyer) {
        page_.Release += cols(l, 4, 80) + kCrLf;
        r.kind = RLIDataType::Interested;
        r.Name = cols(l, 10, 39);
        r.Address = cols(l, 40, 69);
    } else if (tag == rrpage::Tag::BuyerCity) {
        page_.Release += cols(l, 4, 80) + kCrLf;
        const std::string city = trim(cols(l, 9, 38));
        r.City = city.size() > 3 ? city.substr(0, city.size() - 3) : "";
        r.State = Right(city, 2);
        r.Zip.clear();
        UpdateRLI();
    }
}

void RrMerge::writePending() {
    if (!pending_) return;
    pending_ = false;
    UpdateRLI();
}

void RrMerge::UpdateRLI() {
    static const char* const kTypes[] = {"I", "R", "L"};
    RLIDataType& r = party_;
    if (!IsBlank(r.Name)) {
        dmvmerge::MergedParty p;
        p.Type = kTypes[r.kind];
        p.Name = r.Name;
        p.Name2 = r.Name2;
        p.Address = r.Address;
        p.City = xbTrimRight(r.City);
        if (!p.City.empty() && p.City.back() == ',') p.City.pop_back();
        p.State = r.State;
        p.Zip = r.Zip;
        parties_.push_back(std::move(p));
    }
    const RLIDataType::Kind kind = r.kind;
    r = RLIDataType{};
    r.kind = kind;
}

void RrMerge::UpdateKsr() {
    if (page_.Status.find("DOJ ST") != std::string::npos) dojMark_ = true;
    for (std::string& line : ksrReportBlock(page_)) reportLines_.push_back(std::move(line));
    KsrReportPage asRead = page_;
    if (!readExpiry_.empty()) {
        asRead.Expiry = readExpiry_;
        expiryRead_ = true;
    }
    for (std::string& line : ksrReportBlock(asRead)) asReadLines_.push_back(std::move(line));
}

void RrMerge::addReportLines(std::initializer_list<const char*> lines) {
    for (const char* l : lines) {
        reportLines_.push_back(l);
        asReadLines_.push_back(l);
    }
}

void RrMerge::ClearVars(bool all) {
    const std::string control = page_.Control;
    page_ = KsrReportPage{};
    feeOpen_ = false;
    pending_ = false;
    pageDate_ = false;
    layout_.clear();
    pageLines_.clear();
    readExpiry_.clear();
    if (!all) {
        page_.Control = control;
        return;
    }
    orderNoText_.clear();
    answerControl_.clear();
    answerOpen_ = false;
    orderReadable_ = true;
    orderFound_ = false;
    orderNo_ = 0;
    dojMark_ = false;
    vehicle_ = Vehicle{};
    party_ = RLIDataType{};
    parties_.clear();
    reportLines_.clear();
    asReadLines_.clear();
    expiryRead_ = false;
    pageNo_ = 1;
    pages_.clear();
    partiesBeforePage_ = 0;
    refusal_.clear();
    afterMore_ = false;
}

void RrMerge::fail(const std::string& text) { errors_.add(text); }

void RrMerge::reportFailure(const std::string& why, bool passing) {
    fail(dmvmerge::refusalText(trim(answerControl_), orderNoText_, shown_, why));
    if (passing)
        toRequest_.held(orderNoText_);
    else
        toRequest_.refused(orderNoText_);
    skipping_ = true;
}

bool RrMerge::storedAlready(const std::string& control, const std::string& text,
                            const std::string& asRead) {
    return tables_.ksrHolds(control, text) ||
           (!asRead.empty() && tables_.ksrHolds(control, asRead));
}

void RrMerge::PostKsr() {
    const std::string text = joined(reportLines_);
    if (text.size() <= 6) return;
    // A record stored before the expiry was read alike holds the answer's own expiry.
    const std::string asRead = expiryRead_ ? joined(asReadLines_) : "";
    // Checked before anything of the answer is written.
    const auto asOf = dmvx::readAnswerDate(page_.AsOf, now_);
    if (!orderReadable_ || orderNoText_.empty()) {
        reportFailure("its order number is not a number");
        return;
    }
    if (!asOf) {
        reportFailure("its as-of date cannot be read");
        return;
    }
    if (!refusal_.empty()) {
        reportFailure(refusal_);
        return;
    }
    const std::string control = trim(page_.Control);
    // Stored by an earlier merge of this response: a merge run again doubles nothing.
    toRequest_.answered(*asOf);
    if (storedAlready(control, text, asRead)) {
        ++already_;
        toRequest_.stored(orderNo_);
        return;
    }
    const int found = tables_.findKsr(control, orderNo_);
    // The DMV record is written last: an answer killed before it is merged whole again.
    const dmvmerge::OrderColumns before = dmvmerge::OrderColumns::of(tables_.dm, orderNo_);
    dmvmerge::PartyWrites parties(tables_.dm);
    bool stamped = false;
    try {
        const dmvmerge::KsrLock lock(tables_.dm.tbKSRs, found);
        // Looked for again under the lock: another workstation merging the same response
        // stored it between the first look and the lock.
        if (storedAlready(control, text, asRead)) {
            ++already_;
            toRequest_.stored(orderNo_);
            return;
        }
        if (orderNo_ > 0 && orderFound_) {
            // This stamp without its record was left by a merge killed before the record:
            // the answer is not counted twice.
            if (found || trim(order_.ReqNo) != control) ++order_.ReRun;
            order_.ExpDate = *asOf;
            order_.ReqNo = control;
            if (dojMark_) {
                TCompany company;
                company.Load();
                order_.Hold = company.AutoCancelBill ? "CB" : "HH";
            }
            if (options_.MergeDmvData && vehicle_.read) {
                order_.Make = dmvmerge::fitted(vehicle_.Make, 10);
                order_.Lic = dmvmerge::fitted(vehicle_.Plate, 7);
                order_.Body = dmvmerge::fitted(vehicle_.Body, 5);
                if (const auto yy = dmvx::twoDigits(vehicle_.ModelYear))
                    order_.Year = dmvx::fullModelYear(*yy, now_);
            }
            if (!order_.Save(orderNo_)) throw std::runtime_error("the order is no longer there");
            stamped = true;
        }
        parties.markDmvParties(orderNo_, control);
        for (const dmvmerge::MergedParty& p : parties_) parties.insertParty(orderNo_, control, p);
        TXbDataSet& ksrs = tables_.dm.tbKSRs;
        if (found) {
            ksrs.SetRecNo(found);
            rec::editAndPost(ksrs, false, [&] {
                rec::putDate(ksrs, "K_DATE", *asOf);
                rec::putText(ksrs, "DATA", text);
            });
        } else {
            TKsr ksr;
            ksr.Order = orderNo_;
            ksr.Control = control;
            ksr.K_Date = *asOf;
            ksr.First = true;
            ksr.Data = text;
            ksr.D_Lines = -1;
            ksr.InsertNew();
        }
    } catch (const std::exception& e) {
        // Taken back whole, so the order is not taken as answered and asks again.
        parties.undo();
        if (stamped && !before.restore(tables_.dm))
            fail("Unable to Update Record: " + std::to_string(orderNo_) +
                 dmvmerge::answerContext(control, shown_) + ": its stamp could not be taken back.");
        heldBack_ = true;
        reportFailure("it could not be stored: " + dmvmerge::reasonOf(e), true);
        return;
    }
    ++stored_;
    toRequest_.stored(orderNo_);
}
