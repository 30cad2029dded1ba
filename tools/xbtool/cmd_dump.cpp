// xbtool dump: one line per record, "R <recno> <-|*> FIELD=value ...", in physical order or
// in the order of a tag of the production index, past a filter expression.
#include <cstdio>
#include <string>

#include "platform/core/exception.h"
#include "xb_error.h"
#include "xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool {

namespace {

// Memos longer than this are shown by their digest under --memomd5.
constexpr size_t kMemoShownWhole = 64;

std::string fieldValue(GSO_dBaseFld& t, int n, bool memoMd5) {
    if (t.IsMemoField(n)) {
        const std::string memo = t.MemoTextAt(n);
        std::string out = std::to_string(memo.size()) + ":";
        if (memoMd5 && memo.size() > kMemoShownWhole) return out + "md5:" + md5Hex(memo);
        return out + "\"" + escapeText(memo) + "\"";
    }
    switch (t.FieldTypeAt(n)) {
        case 'C':
            return "\"" + escapeText(t.GetRawAt(n)) + "\"";
        case 'D':
            return dateText(t.GetDateAt(n));
        case 'L':
            return t.GetLogicalAt(n) ? "T" : "F";
        case 'N':
        case 'F':
            t.GetNumberAt(n);  // a text that is no number is shown raw
            return t.GetTextAt(n);
        default:
            if (t.Version() == 0x30 &&
                std::string("BIYT").find(t.FieldTypeAt(n)) != std::string::npos)
                return t.GetTextAt(n);
            return "\"" + escapeText(t.GetRawAt(n)) + "\"";
    }
}

// A value the engine cannot convert is shown as its stored bytes, marked raw, so that one bad
// field never hides the rest of the table.
std::string shownValue(GSO_dBaseFld& t, int n, bool memoMd5, bool& bad) {
    try {
        return fieldValue(t, n, memoMd5);
    } catch (const EConvertError&) {
    } catch (const EXbError& e) {
        if (e.Code() != XbMsg::InvalidDateInField && e.Code() != XbMsg::InvalidNumericInField)
            throw;
    }
    bad = true;
    return "raw:\"" + escapeText(t.GetRawAt(n)) + "\"";
}

}  // namespace

int cmdDump(const Args& args) {
    bool memoMd5 = false;
    std::string name, tag, filter;
    bool hasFilter = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--memomd5") {
            memoMd5 = true;
        } else if (a == "--tag" || a == "--filter") {
            if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError{a + " needs a value"};
            if (a == "--tag") {
                tag = args[++i];
            } else {
                filter = args[++i];
                hasFilter = true;
            }
        } else if (!a.empty() && a[0] == '-') {
            throw UsageError{"unknown option " + a};
        } else if (name.empty()) {
            name = a;
        } else {
            throw UsageError{"one table only"};
        }
    }
    if (name.empty()) throw UsageError{"no table given"};
    auto table = openTable(name, true);
    if (!tag.empty()) {
        if (!table->OpenProductionIndex())
            throw UsageError{"the table has no production index for --tag"};
        table->SelectTag(tag, true);
    } else {
        table->SelectTag("", true);  // natural order, read ahead
    }
    if (hasFilter) {
        table->EnableFilter(true);
        table->SetFilter(filter, false, true);
    }
    std::string line, unreadable;
    for (table->GotoRecord(xbgo::kFirst); !table->IsEOF() && !table->IsBOF();
         table->GotoRecord(xbgo::kNext)) {
        line = "R " + std::to_string(table->RecordNumber()) +
               (table->RecordMarkedDeleted() ? " *" : " -");
        bool bad = false;
        for (int n = 1; n <= table->FieldCount(); ++n)
            line += " " + table->FieldNameAt(n) + "=" + shownValue(*table, n, memoMd5, bad);
        if (bad)
            unreadable += (unreadable.empty() ? "" : ", ") + std::to_string(table->RecordNumber());
        line += "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    if (unreadable.empty()) return 0;
    std::fflush(stdout);
    std::fprintf(stderr, "xbtool: values that cannot be read were shown raw in records %s\n",
                 unreadable.c_str());
    return 1;
}

}  // namespace xbtool
