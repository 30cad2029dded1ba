#pragma once

#include <QByteArray>
#include <map>
#include <optional>
#include <vector>

// Reading the plain PDF files the PDF writer makes (classic cross-reference tables, no object
// streams) and the updates this program appends to them.
namespace pdf {

// The text is not a PDF file of the kind read here.
struct SyntaxError {};

bool isSpace(char c);
bool isDigit(char c);
bool isDelimiter(char c);
qint64 skipSpace(const QByteArray& b, qint64 at);
// A whole number at `at` (after blanks); `at` moves past it.
std::optional<qint64> readNumber(const QByteArray& b, qint64& at);
// The same, or SyntaxError.
qint64 number(const QByteArray& b, qint64& at);
// The value after `/key` in a dictionary text: a reference "N G R" or a number (its first
// number either way); nothing when the key is absent.
std::optional<qint64> keyValue(const QByteArray& dict, const char* key);
// The name after `/Type` ("Page", "Pages", "Catalog"); empty when there is none.
QByteArray typeOf(const QByteArray& dict);

struct XrefEntry {
    qint64 offset = 0;
    int generation = 0;
    bool used = false;
};

// A cross-reference: its entries (the latest section wins), the trailer's objects, and where
// each section starts (an object ends before the next object or section).
struct Xref {
    std::map<int, XrefEntry> entries;
    int size = 0;
    int root = 0;
    int info = 0;
    std::optional<qint64> prev;
    std::vector<qint64> sections;
    std::vector<qint64> starts;  // every object and section, in file order
};

// The whole cross-reference of a file held in memory, every section through /Prev.
Xref readXref(const QByteArray& b);
// One section alone, `text` beginning with "xref" and running at least past its trailer.
Xref readSection(const QByteArray& text);
// The text of object `n` between "n G obj" and its "endobj".
QByteArray objectBody(const QByteArray& b, const Xref& x, int n);

// Calls `ref` for each reference "N G R" in `text` outside strings; writes the text with each
// reference replaced by what `ref` gives (an object number) into `out` when it is given.
template <typename Ref>
void eachReference(const QByteArray& text, Ref ref, QByteArray* out);
std::vector<int> referencesIn(const QByteArray& text);

// An object of a job: its dictionary or whole text, and the data of its stream if it has one.
// A stream length held in an object of its own is written into the dictionary.
struct JobObject {
    QByteArray head;
    std::optional<QByteArray> stream;
    bool image = false;
};
JobObject splitObject(const QByteArray& b, const Xref& x, int n);

// The references in a page tree node's /Kids.
std::vector<int> kidsOf(const QByteArray& pages);
// The page tree root a catalog names.
int pagesOf(const QByteArray& b, const Xref& x);
// One 20-byte line of a cross-reference section.
QByteArray xrefLine(qint64 offset, int generation, bool used);

template <typename Ref>
void eachReference(const QByteArray& text, Ref ref, QByteArray* out) {
    const qint64 size = text.size();
    qint64 copied = 0;
    for (qint64 i = 0; i < size;) {
        const char c = text[i];
        if (c == '(') {  // a literal string, nested brackets and escapes
            int depth = 0;
            for (; i < size; ++i) {
                if (text[i] == '\\') {
                    ++i;
                } else if (text[i] == '(') {
                    ++depth;
                } else if (text[i] == ')' && --depth == 0) {
                    ++i;
                    break;
                }
            }
            continue;
        }
        if (c == '<') {
            if (i + 1 < size && text[i + 1] == '<') {  // a dictionary opens
                i += 2;
                continue;
            }
            const qint64 close = text.indexOf('>', i);  // a hex string
            i = close < 0 ? size : close + 1;
            continue;
        }
        if (isDigit(c) && (i == 0 || isDelimiter(text[i - 1]))) {
            qint64 p = i;
            const auto n = readNumber(text, p);
            qint64 q = p;
            const auto g = readNumber(text, q);
            if (n && g && q > p && isSpace(text[p])) {
                const qint64 r = skipSpace(text, q);
                if (r > q && r < size && text[r] == 'R' &&
                    (r + 1 == size || isDelimiter(text[r + 1]))) {
                    const int to = ref(static_cast<int>(*n));
                    if (out) {
                        out->append(text.mid(copied, i - copied));
                        out->append(QByteArray::number(to) + " 0 R");
                        copied = r + 1;
                    }
                    i = r + 1;
                    continue;
                }
            }
            i = p;
            continue;
        }
        ++i;
    }
    if (out) out->append(text.mid(copied));
}

}  // namespace pdf
