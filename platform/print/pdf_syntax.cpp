/*
 * Reads the classic cross-reference tables and objects of a PDF file held whole in memory.
 * readXref finds the last startxref near the end, parses that section and follows each /Prev to
 * older ones, merging entries so the newest wins. It then sorts every used object offset and every
 * section start into one list. objectBody uses that list to bound an object, which ends before
 * whatever starts next in the file. splitObject, kidsOf and pagesOf build on objectBody to take a
 * job's objects apart, while eachReference and referencesIn find the references inside an object's
 * text.
 */
#include "platform/print/pdf_syntax.h"

#include <algorithm>

namespace pdf {
namespace {

// The last startxref must lie within the final 1024 bytes; readXref refuses a file whose last
// startxref is earlier than that.
constexpr qint64 kTailSearch = 1024;

// The entries of the section at `at` go into `x` (entries already there stay); the trailer's
// text is returned.
QByteArray parseSection(const QByteArray& b, qint64 at, Xref& x) {
    // An offset outside the text, such as a bad startxref or /Prev value, is refused before
    // anything is read.
    if (at < 0 || at >= b.size()) throw SyntaxError();
    at = skipSpace(b, at);
    if (!b.mid(at, 4).startsWith("xref")) throw SyntaxError();  // a stream table: not ours
    // The section's own start is recorded so that objectBody can end an object written just before
    // it.
    x.sections.push_back(at);
    at += 4;
    for (;;) {
        at = skipSpace(b, at);
        // Subsection headers "first count" repeat until the trailer keyword is reached.
        if (b.mid(at, 7) == "trailer") break;
        const qint64 first = number(b, at);
        const qint64 count = number(b, at);
        // Capping first + count at ten million keeps each object number within int range for the
        // casts below.
        if (first < 0 || count < 0 || first + count > 10'000'000) throw SyntaxError();
        for (qint64 i = 0; i < count; ++i) {
            const qint64 offset = number(b, at);
            const qint64 generation = number(b, at);
            at = skipSpace(b, at);
            if (at >= b.size() || (b[at] != 'n' && b[at] != 'f')) throw SyntaxError();
            const bool used = b[at++] == 'n';
            // emplace leaves an entry already present untouched, so the newest section, parsed
            // first, wins over older ones; each line holds offset, generation, then n for used or
            // f for free.
            x.entries.emplace(static_cast<int>(first + i),
                              XrefEntry{offset, static_cast<int>(generation), used});
        }
    }
    // The returned trailer text runs from the keyword through the first ">>" after it.
    const qint64 dictEnd = b.indexOf(">>", at);
    if (dictEnd < 0) throw SyntaxError();
    return b.mid(at, dictEnd - at + 2);
}

// A trailer without a positive /Size or /Root, or one naming /Encrypt, is refused; a missing /Info
// becomes 0.
void readTrailer(const QByteArray& trailer, Xref& x) {
    x.size = static_cast<int>(keyValue(trailer, "Size").value_or(0));
    x.root = static_cast<int>(keyValue(trailer, "Root").value_or(0));
    x.info = static_cast<int>(keyValue(trailer, "Info").value_or(0));
    // An absent /Prev leaves prev empty, which ends the chain readXref follows.
    x.prev = keyValue(trailer, "Prev");
    if (x.size <= 0 || x.root <= 0 || trailer.contains("/Encrypt")) throw SyntaxError();
}

}  // namespace

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// A name such as /Length counts as a whole only when the next character is one of these or the
// text ends.
bool isDelimiter(char c) {
    return isSpace(c) || c == '/' || c == '[' || c == ']' || c == '<' || c == '>' || c == '(' ||
           c == ')' || c == '%';
}

qint64 skipSpace(const QByteArray& b, qint64 at) {
    while (at < b.size() && isSpace(b[at])) ++at;
    return at;
}

// Only unsigned digit runs are read, with no sign or decimal point. More than 18 digits is refused
// so that toLongLong cannot overflow. On failure, at has still moved past the blanks and digits it
// skipped.
std::optional<qint64> readNumber(const QByteArray& b, qint64& at) {
    at = skipSpace(b, at);
    const qint64 start = at;
    while (at < b.size() && isDigit(b[at])) ++at;
    if (at == start || at - start > 18) return std::nullopt;
    return b.mid(start, at - start).toLongLong();
}

qint64 number(const QByteArray& b, qint64& at) {
    const auto n = readNumber(b, at);
    if (!n) throw SyntaxError();
    return *n;
}

// An occurrence that only starts a longer name, such as /Size inside /SizeX, is skipped. The first
// whole match decides, and for "12 0 R" it gives 12.
std::optional<qint64> keyValue(const QByteArray& dict, const char* key) {
    const QByteArray name = QByteArray("/") + key;
    for (qint64 at = dict.indexOf(name); at >= 0; at = dict.indexOf(name, at + 1)) {
        const qint64 after = at + name.size();
        if (after < dict.size() && !isDelimiter(dict[after])) continue;
        qint64 p = after;
        return readNumber(dict, p);
    }
    return std::nullopt;
}

// Only the first whole /Type is used; if its value is not a name, the result is empty and later
// occurrences are not tried.
QByteArray typeOf(const QByteArray& dict) {
    for (qint64 at = dict.indexOf("/Type"); at >= 0; at = dict.indexOf("/Type", at + 1)) {
        qint64 p = at + 5;
        if (p < dict.size() && !isDelimiter(dict[p])) continue;
        p = skipSpace(dict, p);
        if (p >= dict.size() || dict[p] != '/') return {};
        const qint64 start = ++p;
        while (p < dict.size() && !isDelimiter(dict[p])) ++p;
        return dict.mid(start, p - start);
    }
    return {};
}

Xref readXref(const QByteArray& b) {
    const qint64 from = std::max<qint64>(0, b.size() - kTailSearch);
    const qint64 at = b.lastIndexOf("startxref", -1);
    // This also covers a file with no startxref at all, where lastIndexOf gives -1.
    if (at < from) throw SyntaxError();
    qint64 p = at + 9;
    Xref x;
    // The latest section is read first: older entries do not replace its own.
    readTrailer(parseSection(b, number(b, p), x), x);
    // Each /Prev is followed in turn; more than 64 sections is refused, so a chain that loops back
    // still ends.
    for (auto prev = x.prev; prev;) {
        if (x.sections.size() > 64) throw SyntaxError();
        const QByteArray trailer = parseSection(b, *prev, x);
        prev = keyValue(trailer, "Prev");
    }
    // Free entries are skipped; a used offset of 0 or one at or past the end of the text is
    // refused.
    for (const auto& [n, e] : x.entries) {
        if (!e.used) continue;
        if (e.offset <= 0 || e.offset >= b.size()) throw SyntaxError();
        x.starts.push_back(e.offset);
    }
    // Section starts join the same sorted list, so the last object before an xref section ends
    // there.
    x.starts.insert(x.starts.end(), x.sections.begin(), x.sections.end());
    std::sort(x.starts.begin(), x.starts.end());
    return x;
}

// The text must begin with its single section at offset 0; /Prev is read into the result but not
// followed.
Xref readSection(const QByteArray& text) {
    Xref x;
    readTrailer(parseSection(text, 0, x), x);
    return x;
}

// Example: with starts {15, 120, 300}, the object at 120 searches backward for endobj from 294,
// finding the last one that ends by 300.
QByteArray objectBody(const QByteArray& b, const Xref& x, int n) {
    const auto it = x.entries.find(n);
    if (it == x.entries.end() || !it->second.used) throw SyntaxError();
    // The object ends where the next thing in the file begins.
    const auto later = std::upper_bound(x.starts.begin(), x.starts.end(), it->second.offset);
    const qint64 end = later == x.starts.end() ? b.size() : *later;
    qint64 at = it->second.offset;
    // The header must name n itself; its generation is read but not compared.
    if (number(b, at) != n) throw SyntaxError();
    number(b, at);
    at = skipSpace(b, at);
    if (b.mid(at, 3) != "obj") throw SyntaxError();
    at += 3;
    const qint64 close = b.lastIndexOf("endobj", end - 6);
    if (close < at) throw SyntaxError();
    // The body excludes "obj" and "endobj" and keeps the blanks around its content.
    return b.mid(at, close - at);
}

// Referenced numbers come out in text order with duplicates kept; the callback returns n unchanged
// and no rewritten text is built.
std::vector<int> referencesIn(const QByteArray& text) {
    std::vector<int> refs;
    eachReference(
        text,
        [&](int n) {
            refs.push_back(n);
            return n;
        },
        nullptr);
    return refs;
}

JobObject splitObject(const QByteArray& b, const Xref& x, int n) {
    const QByteArray body = objectBody(b, x, n);
    JobObject o;
    // Each "stream" keyword is tried until one directly follows a closing ">>" and is followed by
    // LF or CRLF.
    for (qint64 at = body.indexOf("stream"); at >= 0; at = body.indexOf("stream", at + 1)) {
        const QByteArray before = body.left(at).trimmed();
        qint64 data = at + 6;
        if (data < body.size() && body[data] == '\r') ++data;
        if (!before.endsWith(">>") || data >= body.size() || body[data] != '\n') continue;
        ++data;
        o.head = before;
        // The length is given directly or by an object of its own.
        qint64 length = 0;
        // Keys that continue past /Length, such as /Length1, are skipped.
        qint64 key = before.indexOf("/Length");
        while (key >= 0 && key + 7 < before.size() && !isDelimiter(before[key + 7]))
            key = before.indexOf("/Length", key + 1);
        if (key < 0) throw SyntaxError();
        qint64 p = key + 7;
        const qint64 value = number(before, p);
        qint64 q = p;
        const auto generation = readNumber(before, q);
        q = skipSpace(before, q);
        // A second number followed by R marks a reference; the length is then the first number in
        // that object's body.
        if (generation && q < before.size() && before[q] == 'R') {
            qint64 r = 0;
            length = number(objectBody(b, x, static_cast<int>(value)), r);
            // The head is rewritten with the length written in place of "N G R", so it no longer
            // depends on the length object.
            o.head = before.left(key) + "/Length " + QByteArray::number(length) + before.mid(q + 1);
        } else {
            length = value;
        }
        // A negative length, or one running past the body, is refused.
        if (length < 0 || data + length > body.size()) throw SyntaxError();
        o.stream = body.mid(data, length);
        // Only this exact spelling, with one space, marks an image.
        o.image = o.head.contains("/Subtype /Image");
        return o;
    }
    // With no stream, the whole trimmed body becomes the head and stream stays empty.
    o.head = body.trimmed();
    return o;
}

// Returns the references between the first '[' after /Kids and the next ']'.
std::vector<int> kidsOf(const QByteArray& pages) {
    const qint64 kids = pages.indexOf("/Kids");
    const qint64 open = pages.indexOf('[', kids);
    const qint64 close = pages.indexOf(']', open);
    if (kids < 0 || open < 0 || close < 0) throw SyntaxError();
    return referencesIn(pages.mid(open + 1, close - open - 1));
}

// Returns the object number of the catalog's /Pages reference.
int pagesOf(const QByteArray& b, const Xref& x) {
    const auto pages = keyValue(objectBody(b, x, x.root), "Pages");
    if (!pages) throw SyntaxError();
    return static_cast<int>(*pages);
}

// Example: offset 1234, generation 0, used gives "0000001234 00000 n" then a space and a newline,
// 10+1+5+4 = 20 bytes.
QByteArray xrefLine(qint64 offset, int generation, bool used) {
    return QByteArray::number(offset).rightJustified(10, '0') + ' ' +
           QByteArray::number(generation).rightJustified(5, '0') + (used ? " n \n" : " f \n");
}

}  // namespace pdf
