/*
 * Turns the DATA text of a KSR row into numbered parties and report lines, and those into the text
 * the parties view shows. The row's D_Lines picks the decoder for one of two layouts. Both
 * decoders walk the lines in order with a party counter p and a line counter n. Heading or owner
 * lines move p on, and the lines after them fill slots.party(p), so the order of lines in DATA
 * decides which party gets each field. loadKsrRow finds the row with the dataset's filter off and
 * its index switched, and restores both even on an exception; ShowKsrParties chains the lookup,
 * the decoding and the formatting.
 */
#include "dmv/ksr_decoding.h"

#include <algorithm>

#include "data/data_module.h"
#include "data/ksr.h"
#include "data/text_helpers.h"
#include "dmv/dmv_record_layout.h"
#include "dmv/dmv_report_text.h"
#include "dmv/ksr_status.h"
#include "xb_text.h"

namespace {

using namespace dmvrec;

const std::string kSeparator(94, '-');
const std::string kFrame(111, '-');

std::string trim(const std::string& s) { return xbTrimBoth(s); }

std::string chars(const std::string& text, int first, int last) {
    return take(text, Columns{first, last});
}

bool startsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Parties and lines numbered from 1 as the decoders count them. Number 0 (a line or a party
// before the record's first heading) lands in a slot of its own that is never shown.
class Slots {
  public:
    // A number below 1 reaches the stray slot. For example, a vehicle line before any header has p
    // == 0, so its owner fields land in strayParty_ and never in the result.
    MyRli& party(int p) { return p < 1 ? strayParty_ : grow(result_.KsrParties, p); }
    std::string& line(int n) { return n < 1 ? strayLine_ : grow(result_.KsrLines, n); }
    KsrDecoded take() { return std::move(result_); }

  private:
    template <class T>
    static T& grow(std::vector<T>& items, int number) {
        // Growing fills the skipped numbers with empty values. party(3) on an empty vector gives
        // three slots, and parties 1 and 2 stay blank, which partiesText skips.
        if (items.size() < static_cast<size_t>(number)) items.resize(static_cast<size_t>(number));
        return items[static_cast<size_t>(number) - 1];
    }

    KsrDecoded result_;
    MyRli strayParty_;
    std::string strayLine_;
};

// An owner's names and city from their columns.
void readNames(MyRli& owner, const std::string& l, Columns name, Columns name2, Columns city) {
    owner.Name = take(l, name);
    owner.Name2 = take(l, name2);
    owner.City = take(l, city);
}

// An interested party: every text but the county code set anew.
void setInterested(MyRli& slot, std::string name, std::string address, std::string city) {
    // Built fresh, so any name, address, state or zip already in the slot is dropped; only County
    // carries over.
    MyRli party;
    party.Type = "I";
    party.Name = std::move(name);
    party.Address1 = std::move(address);
    party.City = std::move(city);
    party.County = slot.County;
    slot = std::move(party);
}

// An owner line of the KSR report layout: the name from `nameStart` up to the first comma, then
// pieces up to each next comma by the count of commas, the city last; state and zip from the
// end of the line.
void decodeOwnerLine(const std::string& l, MyRli& slot, const char* type, size_t nameStart,
                     bool stateAlways) {
    // Example with nameStart 5: "RO: SMITH JOHN,JANE,123 MAIN,AUSTIN,TX 78701" has 4 commas. That
    // gives Name "SMITH JOHN", Name2 "JANE", Address1 "123 MAIN" and City "AUSTIN", and the
    // remaining "TX 78701" is read by the fixed offsets from the end. With one comma, City is
    // everything after it.
    const int commas = static_cast<int>(std::count(l.begin(), l.end(), ','));
    const size_t comma = l.find(',');
    slot.Type = type;
    std::string rest;
    if (comma == std::string::npos) {
        // Without a comma, the name runs to the end of the line; a line shorter than nameStart
        // gives an empty name.
        slot.Name = l.size() >= nameStart ? l.substr(nameStart - 1) : std::string();
    } else {
        // The guard keeps the substring count positive when the comma falls before nameStart.
        slot.Name = comma + 1 > nameStart ? l.substr(nameStart - 1, comma + 1 - nameStart) : "";
        rest = l.substr(comma + 1);
    }
    auto piece = [&rest] {
        const size_t k = rest.find(',');
        std::string p = rest.substr(0, k);
        rest = k == std::string::npos ? std::string() : rest.substr(k + 1);
        return p;
    };
    if (commas >= 3) slot.Name2 = piece();
    if (commas >= 4) slot.Address1 = piece();
    if (commas >= 5) slot.Address2 = piece();
    slot.City = piece();
    if (commas >= 3 || stateAlways) {
        const std::string t = trim(l);
        const int length = static_cast<int>(t.size());
        slot.State = chars(t, length - 8, length - 7);
        slot.Zip = Right(t, 5);
    }
}

// A "CITY:" line of the KSR report layout.
void decodeCityLine(const std::string& l, MyRli& slot) {
    // With a comma, "CITY: AUSTIN, TX" yields City " AUSTIN" (the space after the colon is kept),
    // and the state is read from the columns just after the comma.
    const size_t comma = l.find(',');
    if (comma != std::string::npos) {
        slot.City = comma >= 5 ? l.substr(5, comma - 5) : std::string();
        slot.State = chars(l, static_cast<int>(comma) + 3, static_cast<int>(comma) + 4);
        return;
    }
    // Without a comma, the city length comes from the trimmed text in columns 6 to 20; three
    // characters or fewer give an empty city.
    const int length = static_cast<int>(trim(chars(l, 6, 20)).size());
    slot.City = length > 3 ? chars(l, 6, 6 + length - 4) : std::string();
    slot.State = chars(l, length + 4, length + 5);
}

}  // namespace

ConditionText conditionsOf(TXbDataSet& conditions) {
    // The lambda holds the dataset by reference, so the dataset must outlive the returned
    // ConditionText.
    return [&conditions](const std::string& code) {
        const Variant found = conditions.Lookup("CODE", {Variant(code)}, "CONDITION");
        return found.IsNull() ? std::string() : trim(found.AsString());
    };
}

void ClearKsrSlots(KsrDecoded& decoded) {
    decoded.KsrParties.clear();
    decoded.KsrLines.clear();
}

std::string PullDate1(const std::string& text) { return YymmddToText(text); }
std::string PullDate2(const std::string& text) { return MmddyyToText(text); }

// Each line's code column picks a branch, and lines with other codes are ignored. kLegalOwner and
// kRelease open a new party, and the other owner codes fill the current one.
KsrDecoded DecodeDmvRecord(const TKsr& row, const ConditionText& conditions) {
    Slots slots;
    int p = 0, n = 0;
    for (const std::string& l : splitLines(row.Data)) {
        const std::string code = take(l, kCode);
        if (code == kHeader) {
            ++p;
        } else if (code == kVehicle) {
            if (n > 1) slots.line(++n) = kSeparator;
            slots.line(++n) = "YEAR: " + take(l, a1::Year) + " MAKE: " + take(l, a1::Make) +
                              " BODY: " + take(l, a1::BodyType) + " LIC#: " + take(l, a1::Plate) +
                              " VIN#: " + take(l, a1::Vin) +
                              " EXP: " + PullDate1(take(l, a1::Expiry));
            slots.line(++n) = kSeparator;
            MyRli& owner = slots.party(p);
            owner.Type = "R";
            owner.Zip = take(l, a1::Zip);
        } else if (code == kRegOwner) {
            readNames(slots.party(p), l, a2::Name, a2::Name2, a2::City);
        } else if (code == kWeight) {
            slots.party(p).Address1 = take(l, b1::Address1);
            slots.party(p).Address2 = take(l, b1::Address2);
        } else if (code == kEngine) {
            slots.party(p).Address3 = take(l, c1::Address3);
        } else if (code == kLegalOwner) {
            // The legal owner gets the next party number, and the kLegalAddress line after it
            // fills that same slot.
            MyRli& owner = slots.party(++p);
            owner.Type = "L";
            readNames(owner, l, d1::Name, d1::Name2, d1::City);
        } else if (code == kLegalAddress) {
            MyRli& owner = slots.party(p);
            owner.Address1 = take(l, d2::Address1);
            owner.Address2 = take(l, d2::Address2);
            owner.Zip = take(l, d2::Zip);
        } else if (code == kStatus) {
            const std::string status = take(l, e1::Code);
            slots.line(++n) = statusLine(l, conditions(status), StatusReader::Decoder);
        } else if (code == kRelease) {
            setInterested(slots.party(++p), take(l, j1::Name), take(l, j1::Address),
                          take(l, j1::City));
        }
    }
    return slots.take();
}

// Lines are matched by prefix, not by column code. "LEGAL OWNER SAME AS REG OWNER" starts with
// none of the tested prefixes, so it adds no party.
KsrDecoded DecodeKsrReport(const TKsr& row) {
    Slots slots;
    int p = 0, n = 0;
    bool copy = false;
    for (const std::string& l : splitLines(row.Data)) {
        // A blank line stops copying before the prefix tests, so the blank line itself is never
        // copied.
        if (IsBlank(l)) copy = false;
        if (startsWith(l, "CTRL")) {
            slots.line(++n) = kSeparator;
        } else if (startsWith(l, "YR")) {
            slots.line(n) = "YEAR: " + chars(l, 5, 6) + " MAKE: " + chars(l, 14, 25) +
                            " BODY: " + chars(l, 30, 41) + " LIC#: " + chars(l, 38, 44) +
                            " VIN#: " + chars(l, 51, 80) + " ";
        } else if (startsWith(l, "EXP")) {
            slots.line(n) += "EXP: " + chars(l, 6, 13);
            slots.line(++n) = kSeparator;
        } else if (startsWith(l, "RO")) {
            decodeOwnerLine(l, slots.party(++p), "R", 5, false);
        } else if (startsWith(l, "L/O")) {
            decodeOwnerLine(l, slots.party(++p), "L", 6, true);
        } else if (startsWith(l, "BUYER")) {
            setInterested(slots.party(++p), chars(l, 7, 36), chars(l, 37, 66), "");
        } else if (startsWith(l, "CITY:")) {
            decodeCityLine(l, slots.party(p));
        } else if (startsWith(l, "REC ")) {
            // Copying starts with the REC line itself, because the copy test below runs after the
            // prefix tests.
            copy = true;
        } else if (startsWith(l, "REL") || startsWith(l, "END")) {
            copy = false;
        }
        if (copy) {
            if (n == 0)
                n = 1;
            else
                slots.line(++n) = l;
        }
    }
    return slots.take();
}

// Only the tag and the filter are put back; the cursor stays where the search left it.
bool loadKsrRow(TMyDataModule& dm, TKsr& ksr, const std::string& control, int order) {
    TXbDataSet& ds = dm.tbKSRs;
    const std::string tag = ds.IndexName();
    const bool filtered = ds.Filtered();
    auto restore = [&] {
        ds.SetIndexName(tag);
        // The filter is switched on again only if it was on, because it was turned off in every
        // case.
        if (filtered) ds.SetFiltered(true);
    };
    bool found = false;
    try {
        // A filter or an order's range on the dataset must not hide the row.
        ds.SetFiltered(false);
        ds.SetIndexName("KCTRL");
        // The tag finds the control number's rows together; among them the order's.
        const std::string wanted = trim(control);
        // The walk stops at end of file or at the first row whose trimmed control differs, because
        // the KCTRL tag keeps one control's rows together.
        bool more = ds.Locate("CONTROL", Variant(wanted), 0);
        while (more && !found) {
            found = ds.FieldByName("ORDER").AsInteger() == order;
            if (!found) {
                ds.Next();
                more = !ds.Eof() && trim(ds.FieldByName("CONTROL").AsString()) == wanted;
            }
        }
        // The record number is read before restore changes the tag.
        if (found) ksr.LoadByRecNo(ds.RecNo());
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return found;
}

KsrPartiesText partiesText(const KsrDecoded& decoded) {
    KsrPartiesText text;
    text.parties.push_back(kFrame);
    // Only the first 15 slots are looked at, and blank ones still use up a place. For 20 parties
    // with party 3 blank, 14 party lines are shown between the frames.
    const size_t parties = std::min<size_t>(decoded.KsrParties.size(), kShownSlots);
    for (size_t i = 0; i < parties; ++i) {
        const MyRli& r = decoded.KsrParties[i];
        if (IsBlank(r.Name)) continue;
        std::string line = r.Type + ": " + trim(r.Name);
        for (const std::string* part : {&r.Name2, &r.Address1, &r.Address2, &r.Address3})
            if (!IsBlank(*part)) line += ", " + trim(*part);
        // The city is trimmed but state and zip are not, e.g. "R: SMITH, JANE, 123 MAIN, AUSTIN,TX
        // 78701".
        text.parties.push_back(line + ", " + trim(r.City) + "," + r.State + " " + r.Zip);
    }
    text.parties.push_back(kFrame);
    const size_t lines = std::min<size_t>(decoded.KsrLines.size(), kShownSlots);
    for (size_t i = 0; i < lines; ++i)
        if (!IsBlank(decoded.KsrLines[i])) text.lines.push_back(decoded.KsrLines[i]);
    return text;
}

KsrPartiesText ShowKsrParties(TMyDataModule& dm, TKsr& ksr, const std::string& control, int order,
                              KsrDecoded& decoded) {
    ClearKsrSlots(decoded);
    // A negative D_Lines selects the report layout. A row not found leaves `decoded` empty, which
    // gives only the two frame lines.
    if (loadKsrRow(dm, ksr, control, order))
        decoded = ksr.D_Lines < 0 ? DecodeKsrReport(ksr)
                                  : DecodeDmvRecord(ksr, conditionsOf(dm.tbCondition));
    return partiesText(decoded);
}
