// Finding records by field values: a seek through a tag whose key begins with the given
// fields, else a physical scan comparing display texts. The values go into a scratch record
// through the field layer; no expression text is ever built from them.
#include <cstring>

#include "xb_dbsy.h"
#include "xb_error.h"
#include "xb_expr_handler.h"
#include "xb_key_fields.h"
#include "xb_scope.h"
#include "xb_text.h"

namespace {

// The field list as tags are matched against it: upper case, no blanks, a final ";".
std::string normalFieldList(const std::string& fields) {
    std::string list;
    for (char c : fields)
        if (c != ' ') list += c;
    list = xbUpperCase(list);
    if (list.empty() || list.back() != ';') list += ';';
    return list;
}

// The fields a tag's key reads, in the form of normalFieldList.
std::string keyFieldList(GSO_dBaseFld& table, const GSobjIndexTag& tag) {
    std::string list;
    for (const std::string& name : xbKeyFieldNames(table, tag.KeyExprText())) list += name + ';';
    return list;
}

// One search: the named fields with the texts a matching record shows.
struct FieldSearch {
    std::vector<int> fields;
    std::vector<std::string> wanted;  // display texts, upper-cased when case is ignored
    bool partial = false;
    bool caseInsensitive = false;

    // Whether the table's current record shows the wanted texts.
    bool matches(GSO_dBaseFld& table) const {
        for (size_t i = 0; i < fields.size(); ++i) {
            std::string have = table.GetTextAt(fields[i]);
            if (caseInsensitive) have = xbUpperCase(have);
            if (partial && i + 1 == fields.size() && have.size() > wanted[i].size())
                have.resize(wanted[i].size());
            if (have != wanted[i]) return false;
        }
        return true;
    }
};

}  // namespace

// Cuts a key evaluated on the scratch record to the part the searched fields make (the rest
// comes from fields left blank); false when the key cannot be cut so that its stored form
// begins with the cut form.
bool GSO_dBHandler::cutToFields(GSobjIndexTag& tag, const std::string& fieldList,
                                GSobjIndexKeyData& key) {
    if (tag.KeyType() != 'C') return false;
    std::vector<std::string> names;
    for (size_t pos = 1; pos <= fieldList.size();) {
        const std::string name = NextListItem(fieldList, pos);
        if (!name.empty()) names.push_back(name);
    }
    const std::string prefix = xbKeyPrefixExpression(*this, tag.KeyExprText(), names);
    if (prefix.empty()) return false;
    TxbExpHandler part(expressionLink(), prefix);
    part.Evaluate();
    GSobjIndexKeyData cut, whole;
    cut.SetText(part.Value().AsText());
    whole.CloneFrom(key);
    GSobjIndexKeyData encodedCut;
    encodedCut.CloneFrom(cut);
    tag.EncodeKey(encodedCut, true);
    tag.EncodeKey(whole, false);
    // A collation that sorts by the whole text first (GENERAL) keeps no prefixes.
    const int n = encodedCut.IsEmpty() ? 0 : encodedCut.Length();
    if (n > (whole.IsEmpty() ? 0 : whole.Length()) ||
        std::memcmp(encodedCut.Data(), whole.Data(), static_cast<size_t>(n)) != 0)
        return false;
    key.CloneFrom(cut);
    return true;
}

bool GSO_dBHandler::FindByFields(const std::string& fieldList,
                                 const std::vector<std::optional<std::string>>& values,
                                 int32_t start, bool partial, bool caseInsensitive, bool inOrder) {
    GotoRecord(xbgo::kFirst);
    if (IsBOF() || IsEOF()) return false;

    // The fields and their values. A memo's text is compared as given: writing it into the
    // scratch record would write a block into the memo file.
    FieldSearch search;
    search.partial = partial;
    search.caseInsensitive = caseInsensitive;
    std::string fillNames;
    std::vector<std::optional<std::string>> fillValues;
    std::vector<std::optional<std::string>> memoTexts;
    bool tooWide = false;
    size_t pos = 1;
    for (size_t i = 0; pos <= fieldList.size(); ++i) {
        const std::string name = NextListItem(fieldList, pos);
        if (name.empty()) continue;
        const int n = LocateFieldDesc(name);
        if (n == 0) FieldDescByName(name);  // raises "There is no field name %s"
        const std::optional<std::string> value = i < values.size() ? values[i] : std::nullopt;
        search.fields.push_back(n);
        memoTexts.push_back(IsMemoField(n) ? std::optional<std::string>(value.value_or(""))
                                           : std::nullopt);
        if (!IsMemoField(n)) {
            fillNames += name + ";";
            fillValues.push_back(value);
        }
        // The field would cut such a text, and the cut text must not be what is found.
        if (value && FieldTypeAt(n) == 'C' &&
            xbTrimRight(*value).size() > static_cast<size_t>(FieldWidthAt(n)))
            tooWide = true;
    }
    if (search.fields.empty() || tooWide) return false;

    std::vector<char> scratch(RecordLength(), ' ');
    const bool modified = RecordModified();
    FillFromValues(scratch.data(), fillNames, fillValues);
    {
        XbRecordView view(*this, scratch.data());
        for (size_t i = 0; i < search.fields.size(); ++i) {
            std::string text = memoTexts[i] ? *memoTexts[i] : GetTextAt(search.fields[i]);
            search.wanted.push_back(caseInsensitive ? xbUpperCase(text) : text);
        }
    }
    SetRecordModified(modified);

    GSobjIndexTag* const active = activeTag_;
    const bool readAhead = readAheadOn_;
    const bool exact = exact_;
    XbOnExit restore([this, active, readAhead, exact] {
        activeTag_ = active;
        exact_ = exact;
        restoreReadAhead(readAhead);
    });

    // A tag fits when its key begins with exactly the given fields in the given order.
    GSobjIndexTag* chosen = nullptr;
    bool keyHasMoreFields = false;
    if (start == 0 && (!active || !active->RangeActive())) {
        const std::string list = normalFieldList(fieldList);
        auto fits = [&](GSobjIndexTag* tag) {
            const std::string names = keyFieldList(*this, *tag);
            if (names.substr(0, list.size()) != list) return false;
            chosen = tag;
            keyHasMoreFields = names.size() > list.size();
            return true;
        };
        if (!active || !fits(active))
            for (int t = 1; GSobjIndexTag* tag = TagByNumber(t); ++t)
                if (!tag->HasFor() && fits(tag)) break;
    }

    // Scans in physical order over the visible records after `from` (0: from the first).
    auto scanFrom = [&](int32_t from) -> int32_t {
        activeTag_ = nullptr;
        SetReadAhead(true);
        bool more = true;
        if (from > 0) {
            GotoRecord(from);
            more = landed_;
            if (more) GotoRecord(xbgo::kNext);
        } else {
            GotoRecord(xbgo::kFirst);
        }
        for (; more && !IsEOF() && !IsBOF(); GotoRecord(xbgo::kNext))
            if (search.matches(*this)) return RecordNumber();
        return 0;
    };

    int32_t found = 0;
    GSobjIndexKeyData sought;
    if (chosen) {
        XbRecordView view(*this, scratch.data());
        if (!chosen->EvaluateKey(sought) ||
            (keyHasMoreFields && !cutToFields(*chosen, fieldList, sought)))
            chosen = nullptr;
    }
    if (chosen) {
        // A key of more fields than given is sought by its beginning. A key expression may
        // fold case or cut a value, so the tag's candidates are checked like scanned records.
        activeTag_ = chosen;
        exact_ = !partial && !keyHasMoreFields;
        for (bool hit = seekKey(sought); hit; hit = !IsEOF() && soughtAtCursor(sought)) {
            if (search.matches(*this)) {
                found = RecordNumber();
                break;
            }
            Skip(1);
        }
        exact_ = exact;
    } else {
        found = scanFrom(start);
    }

    // A dataset can only show a record of the active order: a match that the active tag's
    // FOR condition or range leaves out is passed over.
    bool scanned = !chosen;
    while (found > 0) {
        activeTag_ = active;
        restoreReadAhead(readAhead);
        GotoRecord(found);
        if (!inOrder || !active || !outOfOrder_) break;
        found = scanFrom(scanned ? found : start);
        scanned = true;
    }
    activeTag_ = active;
    restoreReadAhead(readAhead);
    found_ = found > 0;
    return found_;
}
