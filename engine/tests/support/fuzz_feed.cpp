/*
 * Drives fuzz input through the engine's table, index and expression readers, counting only the
 * engine's own exceptions as refusals. Each feed writes the bytes under fixed names in the
 * caller's folder, opens them through the engine, then reaches every part a reader could touch:
 * every field of every record, every tag in both directions, or an expression evaluated on up to
 * three records. Refusals of single steps are collected so the later steps still run, and the
 * result is true only when no step was refused. Other exceptions, EndlessWalk among them, go up to
 * the caller.
 */
#include "support/fuzz_feed.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <type_traits>

#include "xb_cdx.h"
#include "xb_error.h"
#include "xb_expr_handler.h"
#include "xb_field.h"
#include "xb_mdx.h"
#include "xb_ndx.h"
#include "xb_ntx.h"

namespace {

// Replaces the file's contents with exactly `size` bytes; a size of zero leaves an empty file.
void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Runs `work`; an engine message counts as a refusal, any other exception goes up.
template <typename Work>
bool engineRefuses(Work&& work) {
    // Only the three engine exception types are caught here, and each of them gives true.
    try {
        work();
        return false;
    } catch (const EXbError&) {
    } catch (const EXbEncryption&) {
    } catch (const EXbExpression&) {
    }
    return true;
}

// Expressions also refuse a text that is no date (CTOD, date literals) with the date
// converter's own error, as the program's filters expect.
template <typename Work>
bool expressionRefuses(Work&& work) {
    try {
        // engineRefuses lets EConvertError through, so it is caught one level up here.
        return engineRefuses(work);
    } catch (const EConvertError&) {
        return true;
    }
}

// The typed getter parses N, F, D and L fields; every field is then also read as memo text and
// size or as plain text. The results are dropped because only the reading is under test.
void readField(GSO_dBaseFld& table, int n) {
    switch (table.FieldTypeAt(n)) {
        case 'N':
        case 'F':
            table.GetNumberAt(n);
            break;
        case 'D':
            table.GetDateAt(n);
            break;
        case 'L':
            table.GetLogicalAt(n);
            break;
        default:
            break;
    }
    if (table.IsMemoField(n)) {
        table.MemoTextAt(n);
        table.MemoSizeAt(n);
    } else {
        table.GetTextAt(n);
    }
}

// Every key of a tag once in each direction; a walk longer than the file has room for keys is
// a loop.
void walkTag(GSobjIndexTag& tag, size_t fileSize) {
    // The bound is the file size rounded up to the next multiple of 512. For example, 1000 bytes
    // gives (1 + 1) * 512 = 1024 and an empty file gives 512. A walk meeting more keys than this
    // is thrown as EndlessWalk.
    const size_t bound = (fileSize / 512 + 1) * 512;
    for (XbMove step : {xbgo::kNext, xbgo::kPrior}) {
        size_t keys = 0;
        // The forward pass starts at the first key and the backward pass at the last; a zero from
        // Navigate ends the pass.
        int32_t r = tag.Navigate(step == xbgo::kNext ? xbgo::kFirst : xbgo::kLast);
        GSobjIndexKeyData first;
        bool haveFirst = false;
        for (; r != 0; r = tag.Navigate(step)) {
            if (!haveFirst) {
                // Keeps a copy of the first key met in each pass: the lowest key going forward and
                // the highest going backward.
                first.CloneFrom(tag.CurrentKeyData());
                haveFirst = true;
            }
            if (++keys > bound) throw EndlessWalk{tag.Name()};
        }
        if (haveFirst) {
            // After each pass that met a key, that key is sought again, with its link_ set to -1.
            first.link_ = -1;
            tag.SeekKey(first);
        }
    }
}

}  // namespace

bool FeedTableBytes(const uint8_t* data, size_t size, const std::string& folder) {
    // Fewer than four bytes cannot hold the length prefix.
    if (size < 4) return false;
    uint32_t dbfLength = 0;
    // The four prefix bytes are copied into dbfLength as they stand.
    std::memcpy(&dbfLength, data, 4);
    data += 4;
    size -= 4;
    // A length past the remaining bytes is cut to them, which leaves the memo part empty. For
    // example, 10 bytes after the prefix with a length of 50 gives a 10-byte table and no memo
    // bytes.
    if (dbfLength > size) dbfLength = static_cast<uint32_t>(size);
    const std::string table = folder + "/T.DBF";
    writeFile(table, data, dbfLength);
    // The same memo bytes are written under both names, so the memo file is there whichever
    // extension the table looks for.
    writeFile(folder + "/T.FPT", data + dbfLength, size - dbfLength);
    writeFile(folder + "/T.DBT", data + dbfLength, size - dbfLength);
    bool refused = false;
    std::unique_ptr<GSO_dBaseFld> t;
    // If the open is refused the feed ends at once, before t is ever used.
    if (engineRefuses([&] { t = std::make_unique<GSO_dBaseFld>(table, true, false); }))
        return false;
    const int32_t count = t->RecordCount();
    for (int32_t rec = 1; rec <= count; ++rec) {
        // A refused move skips that record's fields, but the walk goes on to the next record with
        // refused kept set.
        if (engineRefuses([&] { t->GotoRecord(rec); })) {
            refused = true;
            continue;
        }
        // Reads the deletion mark only to exercise it.
        t->RecordMarkedDeleted();
        // Each field is read in its own refusal check, so one bad field does not hide faults in
        // the others.
        for (int n = 1; n <= t->FieldCount(); ++n)
            refused |= engineRefuses([&] { readField(*t, n); });
    }
    return !refused;
}

bool FeedIndexBytes(const uint8_t* data, size_t size, const std::string& folder) {
    // Empty input has no selector byte.
    if (size < 1) return false;
    std::unique_ptr<GSobjIndexFile> file;
    // The pointer argument only names the index class to construct. The lambda writes the bytes
    // after the selector under the format's file name and constructs the file with a null table
    // link and all flags false.
    auto open = [&](auto* format, const char* name) {
        using File = std::remove_pointer_t<decltype(format)>;
        const std::string path = folder + "/" + name;
        writeFile(path, data + 1, size - 1);
        return engineRefuses(
            [&] { file = std::make_unique<File>(nullptr, path, false, false, false, false); });
    };
    bool refused;
    // An unknown selector is refused before any file is written.
    switch (data[0]) {
        case 'C':
            refused = open(static_cast<GSobjCDXFile*>(nullptr), "T.CDX");
            break;
        case 'N':
            refused = open(static_cast<GSobjNTXFile*>(nullptr), "T.NTX");
            break;
        case 'D':
            refused = open(static_cast<GSobjNDXFile*>(nullptr), "T.NDX");
            break;
        case 'M':
            refused = open(static_cast<GSobjMDXFile*>(nullptr), "T.MDX");
            break;
        default:
            return false;
    }
    // A file the engine opened but marks as corrupted counts as refused, and its tags are not
    // walked.
    if (refused || file->IsCorrupted()) return false;
    for (int i = 0; i < file->TagCount(); ++i) {
        GSobjIndexTag* tag = file->TagByIndex(i);
        // The walk's bound comes from size - 1, the byte count of the index file alone.
        refused |= engineRefuses([&] { walkTag(*tag, size - 1); });
    }
    // Because && stops at the first false, Close is called only when no walk was refused.
    return !refused && !engineRefuses([&] { file->Close(); });
}

bool FeedExpression(const uint8_t* data, size_t size, GSO_dBaseFld& table) {
    // The bytes are taken as they are, embedded zero bytes included.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<TxbExpHandler> expression;
    // If the text does not compile, nothing is evaluated.
    if (expressionRefuses(
            [&] { expression = std::make_unique<TxbExpHandler>(table.ExpressionLink(), text); }))
        return false;
    bool refused = false;
    // Evaluates on at most the first three records, so an empty table evaluates nothing and
    // returns true once the text compiles. GotoRecord is outside the refusal check.
    for (int32_t rec = 1; rec <= std::min<int32_t>(table.RecordCount(), 3); ++rec) {
        table.GotoRecord(rec);
        refused |= expressionRefuses([&] {
            expression->Evaluate();
            expression->ExpressionText();
        });
    }
    return !refused;
}
