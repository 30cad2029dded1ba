#include "platform/print/pdf_join.h"

#include <QCryptographicHash>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/print/locked_file.h"
#include "platform/print/pdf_syntax.h"
#include "platform/print/print_backend.h"

using namespace pdf;

namespace {

// Kids of an inner page tree node: the tree over N jobs is log32(N) deep, and an addition
// writes one node of each level again.
constexpr size_t kFanOut = 32;
constexpr qint64 kSearchChunk = 64 * 1024;
constexpr qint64 kTrailerSearch = 1024;
constexpr int kMaxDepth = 32;

// The last complete version of a file: where it ends and its latest cross-reference section.
struct Version {
    qint64 end = 0;
    qint64 xrefAt = 0;
    Xref x;
};

std::optional<Version> versionEndingAt(const LockedFile& f, qint64 eof) {
    const qint64 from = std::max<qint64>(0, eof - kTrailerSearch);
    const QByteArray before = f.read(from, eof - from);
    const qint64 start = before.lastIndexOf("startxref");
    if (start < 0) return std::nullopt;
    qint64 p = start + 9;
    const auto at = readNumber(before, p);
    if (!at || *at >= from + start) return std::nullopt;
    Version v;
    v.xrefAt = *at;
    try {
        v.x = readSection(f.read(v.xrefAt, from + start - v.xrefAt));
    } catch (const SyntaxError&) {
        return std::nullopt;
    }
    for (const auto& [n, e] : v.x.entries)
        if (e.used && e.offset >= v.xrefAt) return std::nullopt;
    const QByteArray eol = f.read(eof + 5, 2);
    v.end = eof + 5 + (eol.startsWith("\r\n") ? 2 : eol.startsWith('\n') || eol.startsWith('\r'));
    return v;
}

// Searched from the end: whatever follows the last complete trailer is an addition that did
// not finish.
std::optional<Version> lastVersion(const LockedFile& f) {
    const qint64 size = f.size();
    for (qint64 hi = size; hi > 0;) {
        const qint64 lo = std::max<qint64>(0, hi - kSearchChunk);
        const QByteArray chunk = f.read(lo, std::min(size, hi + 4) - lo);
        for (qint64 at = chunk.lastIndexOf("%%EOF"); at >= 0;
             at = at > 0 ? chunk.lastIndexOf("%%EOF", at - 1) : -1) {
            if (lo + at >= hi) continue;  // seen with the chunk after
            if (auto v = versionEndingAt(f, lo + at)) return v;
        }
        hi = lo;
    }
    return std::nullopt;
}

// The text of object `n` of the version's latest section, between "obj" and "endobj".
QByteArray objectAt(const LockedFile& f, const Version& v, int n) {
    const auto it = v.x.entries.find(n);
    if (it == v.x.entries.end() || !it->second.used) throw SyntaxError();
    const qint64 offset = it->second.offset;
    QByteArray text;
    for (qint64 want = 4096;; want *= 4) {
        text = f.read(offset, std::min(want, v.xrefAt - offset));
        const qint64 close = text.indexOf("endobj");
        if (close >= 0) {
            qint64 at = 0;
            if (number(text, at) != n) throw SyntaxError();
            number(text, at);
            at = skipSpace(text, at);
            if (text.mid(at, 3) != "obj") throw SyntaxError();
            return text.mid(at + 3, close - at - 3);
        }
        if (offset + want >= v.xrefAt) throw SyntaxError();
    }
}

struct Node {
    int number = 0;
    int parent = 0;
    std::vector<int> kids;
    qint64 count = 0;
};

QByteArray nodeText(const Node& n) {
    QByteArray kids;
    for (int k : n.kids) kids += QByteArray::number(k) + " 0 R\n";
    QByteArray t = "<<\n/Type /Pages\n";
    if (n.parent) t += "/Parent " + QByteArray::number(n.parent) + " 0 R\n";
    return t + "/Kids [\n" + kids + "]\n/Count " + QByteArray::number(n.count) + "\n>>";
}

// The right edge of the page tree, root first: every node there was written by the version's
// own addition. The last holds pages; those before it hold nodes.
struct Tree {
    std::vector<Node> edge;
};

Tree readTree(const LockedFile& f, const Version& v) {
    const auto pages = keyValue(objectAt(f, v, v.x.root), "Pages");
    if (!pages) throw SyntaxError();
    Tree t;
    for (int at = static_cast<int>(*pages), parent = 0;;
         parent = at, at = t.edge.back().kids.back()) {
        const QByteArray body = objectAt(f, v, at);
        if (typeOf(body) != "Pages" || t.edge.size() >= kMaxDepth) throw SyntaxError();
        Node n{at, parent, kidsOf(body), keyValue(body, "Count").value_or(-1)};
        if (n.kids.empty() || n.count < 0) throw SyntaxError();
        t.edge.push_back(std::move(n));
        const QByteArray last = typeOf(objectAt(f, v, t.edge.back().kids.back()));
        if (last == "Page") return t;
        if (last != "Pages") throw SyntaxError();
    }
}

QByteArray digestOf(const QByteArray& head, const QByteArray& stream) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(head);
    hash.addData(stream);
    return hash.result();
}

// A job read back: its pages and the objects they use (its own catalog, page tree root and
// stream lengths are not among them), and its information dictionary.
struct Job {
    Xref x;
    int root = 0;
    std::vector<int> pages;
    std::map<int, JobObject> objects;
    std::optional<JobObject> info;
    QByteArray header;
};

Job readJob(const QByteArray& b) {
    Job j;
    j.x = readXref(b);
    j.root = pagesOf(b, j.x);
    j.pages = kidsOf(objectBody(b, j.x, j.root));
    std::vector<int> todo(j.pages.begin(), j.pages.end());
    while (!todo.empty()) {
        const int n = todo.back();
        todo.pop_back();
        if (n == j.root || n == j.x.root || j.objects.count(n)) continue;
        const JobObject& o = j.objects[n] = splitObject(b, j.x, n);
        for (int r : referencesIn(o.head)) todo.push_back(r);
    }
    if (j.x.info) j.info = splitObject(b, j.x, j.x.info);
    j.header = b.left(j.x.starts.empty() ? 0 : j.x.starts.front());
    if (!j.header.startsWith("%PDF-") || j.pages.empty()) throw SyntaxError();
    return j;
}

// Consecutive numbers in one subsection each.
QByteArray xrefSection(const std::map<int, qint64>& offsets, bool first) {
    QByteArray out = "xref\n";
    if (first) out += "0 1\n" + xrefLine(0, 65535, false);
    for (auto it = offsets.begin(); it != offsets.end();) {
        auto end = it;
        int n = it->first;
        while (end != offsets.end() && end->first == n) ++end, ++n;
        out += QByteArray::number(it->first) + ' ' + QByteArray::number(n - it->first) + '\n';
        for (; it != end; ++it) out += xrefLine(it->second, 0, true);
    }
    return out;
}

}  // namespace

bool PdfJoinedFile::extendable() const {
    const LockedFile f(file_, LockedFile::Mode::Read);
    if (!f.isOpen()) return false;
    if (f.size() == 0) return true;  // made by a program that stopped before its first job
    try {
        const auto v = lastVersion(f);
        return v && !readTree(f, *v).edge.empty();
    } catch (const SyntaxError&) {
        return false;
    }
}

void PdfJoinedFile::append(const QByteArray& bytes) {
    Job job;
    try {
        job = readJob(bytes);
    } catch (const SyntaxError&) {
        throw EPrintError("The print job for " + file_ + " could not be read back");
    }

    LockedFile f(file_, LockedFile::Mode::Write);
    if (f.identity() != imagesFile_) {
        images_.clear();
        imagesFile_ = f.identity();
    }
    std::optional<Version> was;
    std::optional<Tree> tree;
    if (f.size() > 0) {
        try {
            was = lastVersion(f);
            if (was) tree = readTree(f, *was);
        } catch (const SyntaxError&) {
            tree.reset();
        }
        if (!tree)
            throw EPrintError("Cannot add to file " + file_ +
                              ": it is not a PDF file of this program");
    }

    int next = was ? was->x.size : 1;
    const int catalog = was ? was->x.root : next++;
    const qint64 base = was ? was->end : 0;
    QByteArray tail = was ? QByteArray() : job.header;
    std::map<int, qint64> offsets;
    const auto put = [&](int n, const QByteArray& head, const std::optional<QByteArray>& stream) {
        offsets[n] = base + tail.size();
        tail += QByteArray::number(n) + " 0 obj\n" + head + "\n";
        if (stream) tail += "stream\n" + *stream + "\nendstream\n";
        tail += "endobj\n";
    };

    // Numbers of the job's objects in the file, given out as they are first needed.
    std::map<int, int> number;
    const auto numberOf = [&](int n) {
        auto [it, fresh] = number.emplace(n, 0);
        if (fresh) it->second = next++;
        return it->second;
    };
    QHash<QByteArray, int> newImages;
    const auto putJobObject = [&](int n, const JobObject& o) {
        QByteArray head;
        eachReference(o.head, numberOf, &head);
        QByteArray digest;
        if (o.image) {
            digest = digestOf(head, *o.stream);
            const auto same = images_.constFind(digest);
            const int known = same != images_.cend() ? same.value() : newImages.value(digest);
            if (known) {
                if (!number.count(n)) number[n] = known;
                if (number[n] == known) return;
            }
        }
        const int to = numberOf(n);
        if (!digest.isEmpty()) newImages.insert(digest, to);
        put(to, head, o.stream);
    };
    // Images that name no other object first, so that an image repeated in this job or an
    // earlier one is found by its content before anything refers to it.
    for (const bool first : {true, false})
        for (const auto& [n, o] : job.objects)
            if ((o.image && referencesIn(o.head).empty()) == first) putJobObject(n, o);

    const qint64 pages = static_cast<qint64>(job.pages.size());
    Node jobNode{numberOf(job.root), 0, {}, pages};
    for (int p : job.pages) jobNode.kids.push_back(numberOf(p));

    // The job's node goes under the lowest node of the right edge with room; full levels get
    // a new node each, and a full root a new root above it. New nodes are written first and
    // the nodes written again after them, lowest first: a reader that rebuilds a file whose
    // addition was cut short finds no node naming one that is not there.
    std::vector<Node> fresh{jobNode};
    std::vector<Node> again;
    fresh.reserve(kMaxDepth + 2);
    const auto above = [&](int kid) {
        fresh.push_back(Node{next++, 0, {kid}, pages});
        return &fresh.back();
    };
    int root = 0;
    if (!tree) {
        fresh.front().parent = root = above(jobNode.number)->number;
    } else {
        std::vector<Node>& edge = tree->edge;
        Node* child = &fresh.front();
        int level = static_cast<int>(edge.size()) - 2;
        for (; level >= 0 && edge[level].kids.size() >= kFanOut; --level) {
            Node* node = above(child->number);
            child->parent = node->number;
            child = node;
        }
        if (level >= 0) {
            edge[level].kids.push_back(child->number);
            child->parent = edge[level].number;
            for (int i = level; i >= 0; --i) {
                edge[i].count += pages;
                again.push_back(edge[i]);
            }
            root = edge.front().number;
        } else {
            Node& top = edge.front();
            Node* node = above(top.number);
            node->kids.push_back(child->number);
            node->count = top.count + pages;
            child->parent = top.parent = root = node->number;
            again.push_back(top);
        }
    }
    for (const auto* nodes : {&fresh, &again})
        for (const Node& n : *nodes) put(n.number, nodeText(n), std::nullopt);
    put(catalog, "<<\n/Type /Catalog\n/Pages " + QByteArray::number(root) + " 0 R\n>>",
        std::nullopt);
    int info = was ? was->x.info : 0;
    if (!was && job.info) {
        info = next++;
        QByteArray head;
        eachReference(job.info->head, numberOf, &head);
        put(info, head, std::nullopt);
    }

    const qint64 xrefAt = base + tail.size();
    tail += xrefSection(offsets, !was);
    tail += "trailer\n<<\n/Size " + QByteArray::number(next) + "\n/Root " +
            QByteArray::number(catalog) + " 0 R\n";
    if (info) tail += "/Info " + QByteArray::number(info) + " 0 R\n";
    if (was) tail += "/Prev " + QByteArray::number(was->xrefAt) + "\n";
    tail += ">>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";

    try {
        f.truncate(base);  // an addition that did not finish goes
        f.write(base, tail);
        f.sync();
    } catch (const EPrintError&) {
        try {
            f.truncate(base);
        } catch (const EPrintError&) {
            // The next addition cuts the tail off.
        }
        throw;
    }
    for (auto it = newImages.cbegin(); it != newImages.cend(); ++it)
        images_.insert(it.key(), it.value());
}
