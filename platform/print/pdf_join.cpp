#include "platform/print/pdf_join.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/print/print_backend.h"

namespace {

constexpr qint64 kCopyChunk = 1 << 20;
constexpr qint64 kTailSearch = 1024;

class NotExtendable {};

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isDelimiter(char c) {
    return isSpace(c) || c == '/' || c == '[' || c == ']' || c == '<' || c == '>' || c == '(' ||
           c == ')' || c == '%';
}

struct XrefEntry {
    qint64 offset = 0;
    int generation = 0;
    bool used = false;
};

// The cross-reference of a file: its entries (the latest section wins), the trailer's objects,
// and where each section starts (an object ends before the next object or section).
struct Xref {
    std::map<int, XrefEntry> entries;
    int size = 0;
    int root = 0;
    int info = 0;
    std::vector<qint64> sections;
    std::vector<qint64> starts;  // every object and section, in file order
};

qint64 skipSpace(const QByteArray& b, qint64 at) {
    while (at < b.size() && isSpace(b[at])) ++at;
    return at;
}

// A whole number at `at` (after blanks); `at` moves past it.
std::optional<qint64> readNumber(const QByteArray& b, qint64& at) {
    at = skipSpace(b, at);
    const qint64 start = at;
    while (at < b.size() && isDigit(b[at])) ++at;
    if (at == start || at - start > 18) return std::nullopt;
    return b.mid(start, at - start).toLongLong();
}

qint64 number(const QByteArray& b, qint64& at) {
    const auto n = readNumber(b, at);
    if (!n) throw NotExtendable();
    return *n;
}

// The value after `/key` in a dictionary text: a reference "N G R" or a number (its first
// number either way); nothing when the key is absent.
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

void readSection(const QByteArray& b, qint64 at, Xref& x, int depth) {
    if (depth > 64 || at < 0 || at >= b.size()) throw NotExtendable();
    at = skipSpace(b, at);
    if (!b.mid(at, 4).startsWith("xref")) throw NotExtendable();  // a stream table: not ours
    x.sections.push_back(at);
    at += 4;
    for (;;) {
        at = skipSpace(b, at);
        if (b.mid(at, 7) == "trailer") break;
        const qint64 first = number(b, at);
        const qint64 count = number(b, at);
        if (first < 0 || count < 0 || first + count > 10'000'000) throw NotExtendable();
        for (qint64 i = 0; i < count; ++i) {
            const qint64 offset = number(b, at);
            const qint64 generation = number(b, at);
            at = skipSpace(b, at);
            if (at >= b.size() || (b[at] != 'n' && b[at] != 'f')) throw NotExtendable();
            const bool used = b[at++] == 'n';
            // The latest section read first: older entries do not replace it.
            x.entries.emplace(static_cast<int>(first + i),
                              XrefEntry{offset, static_cast<int>(generation), used});
        }
    }
    const qint64 dictEnd = b.indexOf(">>", at);
    if (dictEnd < 0) throw NotExtendable();
    const QByteArray trailer = b.mid(at, dictEnd - at + 2);
    if (depth == 0) {
        x.size = static_cast<int>(keyValue(trailer, "Size").value_or(0));
        x.root = static_cast<int>(keyValue(trailer, "Root").value_or(0));
        x.info = static_cast<int>(keyValue(trailer, "Info").value_or(0));
        if (x.size <= 0 || x.root <= 0 || trailer.contains("/Encrypt")) throw NotExtendable();
    }
    if (const auto prev = keyValue(trailer, "Prev")) readSection(b, *prev, x, depth + 1);
}

Xref readXref(const QByteArray& b) {
    const qint64 from = std::max<qint64>(0, b.size() - kTailSearch);
    const qint64 at = b.lastIndexOf("startxref", -1);
    if (at < from) throw NotExtendable();
    qint64 p = at + 9;
    Xref x;
    readSection(b, number(b, p), x, 0);
    for (const auto& [n, e] : x.entries) {
        if (!e.used) continue;
        if (e.offset <= 0 || e.offset >= b.size()) throw NotExtendable();
        x.starts.push_back(e.offset);
    }
    x.starts.insert(x.starts.end(), x.sections.begin(), x.sections.end());
    std::sort(x.starts.begin(), x.starts.end());
    return x;
}

// The text of object `n` between "n G obj" and its "endobj".
QByteArray objectBody(const QByteArray& b, const Xref& x, int n) {
    const auto it = x.entries.find(n);
    if (it == x.entries.end() || !it->second.used) throw NotExtendable();
    // The object ends where the next thing in the file begins.
    const auto later = std::upper_bound(x.starts.begin(), x.starts.end(), it->second.offset);
    const qint64 end = later == x.starts.end() ? b.size() : *later;
    qint64 at = it->second.offset;
    if (number(b, at) != n) throw NotExtendable();
    number(b, at);
    at = skipSpace(b, at);
    if (b.mid(at, 3) != "obj") throw NotExtendable();
    at += 3;
    const qint64 close = b.lastIndexOf("endobj", end - 6);
    if (close < at) throw NotExtendable();
    return b.mid(at, close - at);
}

// Calls `ref` for each reference "N G R" in `text` outside strings; writes the text with each
// reference replaced by what `ref` gives (an object number) into `out` when it is given.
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

// An object of a job: its dictionary or whole text, and the data of its stream if it has one.
struct JobObject {
    QByteArray head;
    std::optional<QByteArray> stream;
    bool image = false;
};

JobObject splitObject(const QByteArray& b, const Xref& x, int n) {
    const QByteArray body = objectBody(b, x, n);
    JobObject o;
    for (qint64 at = body.indexOf("stream"); at >= 0; at = body.indexOf("stream", at + 1)) {
        const QByteArray before = body.left(at).trimmed();
        qint64 data = at + 6;
        if (data < body.size() && body[data] == '\r') ++data;
        if (!before.endsWith(">>") || data >= body.size() || body[data] != '\n') continue;
        ++data;
        o.head = before;
        // The length is given directly or by an object of its own.
        qint64 length = 0;
        qint64 key = before.indexOf("/Length");
        while (key >= 0 && key + 7 < before.size() && !isDelimiter(before[key + 7]))
            key = before.indexOf("/Length", key + 1);
        if (key < 0) throw NotExtendable();
        qint64 p = key + 7;
        const qint64 value = number(before, p);
        qint64 q = p;
        const auto generation = readNumber(before, q);
        q = skipSpace(before, q);
        if (generation && q < before.size() && before[q] == 'R') {
            qint64 r = 0;
            length = number(objectBody(b, x, static_cast<int>(value)), r);
            o.head = before.left(key) + "/Length " + QByteArray::number(length) + before.mid(q + 1);
        } else {
            length = value;
        }
        if (length < 0 || data + length > body.size()) throw NotExtendable();
        o.stream = body.mid(data, length);
        o.image = o.head.contains("/Subtype /Image");
        return o;
    }
    o.head = body.trimmed();
    return o;
}

QByteArray digestOf(const QByteArray& head, const QByteArray& stream) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(head);
    hash.addData(stream);
    return hash.result();
}

std::vector<int> kidsOf(const QByteArray& pages) {
    const qint64 kids = pages.indexOf("/Kids");
    const qint64 open = pages.indexOf('[', kids);
    const qint64 close = pages.indexOf(']', open);
    if (kids < 0 || open < 0 || close < 0) throw NotExtendable();
    return referencesIn(pages.mid(open + 1, close - open - 1));
}

// The page tree root a catalog names.
int pagesOf(const QByteArray& b, const Xref& x) {
    const auto pages = keyValue(objectBody(b, x, x.root), "Pages");
    if (!pages) throw NotExtendable();
    return static_cast<int>(*pages);
}

QByteArray readAll(const std::string& file) {
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly))
        throw EPrintError("Cannot read file " + file + ". " + f.errorString().toStdString());
    return f.readAll();
}

QByteArray xrefLine(qint64 offset, int generation, bool used) {
    return QByteArray::number(offset).rightJustified(10, '0') + ' ' +
           QByteArray::number(generation).rightJustified(5, '0') + (used ? " n \n" : " f \n");
}

}  // namespace

bool PdfJoinedFile::extendable() const {
    QFile f(QString::fromStdString(file_));
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = f.readAll();
    try {
        const Xref x = readXref(b);
        kidsOf(objectBody(b, x, pagesOf(b, x)));
        return true;
    } catch (const NotExtendable&) {
        return false;
    }
}

void PdfJoinedFile::append(const QByteArray& job) {
    QSaveFile out(QString::fromStdString(file_));
    const auto cannotWrite = [&] {
        return EPrintError("Cannot write file " + file_ + ". " + out.errorString().toStdString());
    };
    if (!out.open(QIODevice::WriteOnly)) throw cannotWrite();
    if (!QFile::exists(QString::fromStdString(file_))) {
        if (out.write(job) != job.size() || !out.commit()) throw cannotWrite();
        // The job's images keep their numbers in the file: later jobs find them there.
        images_.clear();
        try {
            const Xref x = readXref(job);
            for (const auto& [n, e] : x.entries) {
                if (!e.used || n == 0) continue;
                const JobObject o = splitObject(job, x, n);
                if (o.image && referencesIn(o.head).empty())
                    images_.insert(digestOf(o.head, *o.stream), n);
            }
        } catch (const NotExtendable&) {
            images_.clear();
        }
        return;
    }
    QByteArray old;
    Xref was, add;
    int root = 0;
    std::vector<int> pages;
    try {
        old = readAll(file_);
        was = readXref(old);
        root = pagesOf(old, was);
        pages = kidsOf(objectBody(old, was, root));
        add = readXref(job);
    } catch (const NotExtendable&) {
        out.cancelWriting();
        throw EPrintError("Cannot add to file " + file_ + ": it is not a PDF file of this program");
    }

    // Numbers of the job's objects in the joined file, given out as they are first needed.
    std::map<int, int> number;
    int next = was.size;
    std::vector<int> jobPages;
    std::map<int, JobObject> objects;
    try {
        const int jobRoot = pagesOf(job, add);
        jobPages = kidsOf(objectBody(job, add, jobRoot));
        number[jobRoot] = root;
        number[add.root] = was.root;  // the job's catalog and information are left out
        if (add.info) number[add.info] = was.info ? was.info : was.root;
        for (const auto& [n, e] : add.entries)
            if (e.used && !number.count(n)) objects[n] = splitObject(job, add, n);
    } catch (const NotExtendable&) {
        out.cancelWriting();
        throw EPrintError("The print job for " + file_ + " could not be read back");
    }
    const auto numberOf = [&](int n) {
        auto [it, fresh] = number.emplace(n, 0);
        if (fresh) it->second = next++;
        return it->second;
    };

    // The new cross-reference lists every object, so the old one and its trailer give way to
    // it: kept, the file would carry one dead table of all its objects per job.
    // Only when the table is the file's last part: an object after it would go with it.
    const qint64 keep = was.sections.size() == 1 && was.starts.back() == was.sections.front()
                            ? was.sections.front()
                            : old.size();
    QByteArray tail = keep > 0 && old[keep - 1] == '\n' ? QByteArray() : QByteArray("\n");
    std::map<int, qint64> offsets;  // joined number -> offset of its new text
    const auto put = [&](int n, const JobObject& o) {
        QByteArray head;
        eachReference(o.head, numberOf, &head);
        QByteArray digest;
        if (o.image) {
            digest = digestOf(head, *o.stream);
            if (const auto same = images_.constFind(digest); same != images_.cend()) {
                if (!number.count(n)) number[n] = same.value();
                if (number[n] == same.value()) return;
            }
        }
        const int to = numberOf(n);
        if (!digest.isEmpty()) images_.insert(digest, to);
        offsets[to] = keep + tail.size();
        tail += QByteArray::number(to) + " 0 obj\n" + head + "\n";
        if (o.stream) tail += "stream\n" + *o.stream + "\nendstream\n";
        tail += "endobj\n";
    };
    // Images that name no other object first, so that an image repeated in this job or an
    // earlier one is found by its content before anything refers to it.
    for (const bool first : {true, false})
        for (const auto& [n, o] : objects)
            if ((o.image && referencesIn(o.head).empty()) == first) put(n, o);

    QByteArray kids;
    for (int p : pages) kids += QByteArray::number(p) + " 0 R\n";
    for (int p : jobPages) kids += QByteArray::number(numberOf(p)) + " 0 R\n";
    offsets[root] = keep + tail.size();
    tail += QByteArray::number(root) + " 0 obj\n<<\n/Type /Pages\n/Kids [\n" + kids + "]\n/Count " +
            QByteArray::number(static_cast<qint64>(pages.size() + jobPages.size())) +
            "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\nendobj\n";

    const qint64 xrefAt = keep + tail.size();
    tail += "xref\n0 " + QByteArray::number(next) + "\n";
    for (int n = 0; n < next; ++n) {
        if (const auto it = offsets.find(n); it != offsets.end()) {
            tail += xrefLine(it->second, 0, true);
        } else if (const auto e = was.entries.find(n); e != was.entries.end() && e->second.used) {
            tail += xrefLine(e->second.offset, e->second.generation, true);
        } else {
            tail += xrefLine(0, n == 0 ? 65535 : 0, false);
        }
    }
    tail += "trailer\n<<\n/Size " + QByteArray::number(next) + "\n/Root " +
            QByteArray::number(was.root) + " 0 R\n";
    if (was.info) tail += "/Info " + QByteArray::number(was.info) + " 0 R\n";
    tail += ">>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";

    for (qint64 at = 0; at < keep; at += kCopyChunk) {
        const qint64 n = std::min(kCopyChunk, keep - at);
        if (out.write(old.constData() + at, n) != n) throw cannotWrite();
    }
    if (out.write(tail) != tail.size() || !out.commit()) throw cannotWrite();
}
