// xbtool header: the facts of a table's header, its fields, its memo file and its index files
// with their tags.
#include <cstdio>

#include "xb_bytes.h"
#include "xb_memo.h"
#include "xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool {

// Index file options are taken out of the arguments first, so exactly one table name must remain;
// every fact is then printed as its own "name value" line.
int cmdHeader(const Args& args) {
    std::vector<std::string> positional;
    const std::vector<std::string> indexFiles = takeIndexFiles(args, positional);
    if (positional.size() != 1) throw UsageError{"one table expected"};
    auto t = openIndexedTable(positional[0], true, indexFiles);
    // The raw header bytes, read by offset below: byte 1 the year, bytes 2 and 3 the other date
    // parts, bytes 4 to 7 the stored record count, bytes 28 and 29 flags and code page.
    const uint8_t* h = t->Header();
    std::printf("file %s\n", t->FileName().c_str());
    std::printf("version 0x%02x\n", t->Version());
    // Writers keep the year as years since 1900 (126) or as its last two digits (26).
    const unsigned year = h[1] >= 100 ? 1900u + h[1] : h[1] < 80 ? 2000u + h[1] : 1900u + h[1];
    // A year byte under 80 is read as 2000 plus it, so 26 gives 2000 + 26 while 85 gives 1900 +
    // 85.
    std::printf("updated %02u/%02u/%04u\n", h[2], h[3], year);
    std::printf("reccount %d\n", t->RecordCount());
    // The count stored in the header, printed beside RecordCount so that the two can be compared.
    std::printf("header_reccount %u\n", xbbytes::getLE32(h + 4));
    std::printf("headerlen %u\n", t->HeaderLength());
    std::printf("reclen %u\n", t->RecordLength());
    std::printf("enciphered %s\n", t->IsEnciphered() ? "yes" : "no");
    std::printf("byte28_flags 0x%02x\n", h[28]);
    std::printf("byte29_codepage 0x%02x\n", h[29]);
    std::printf("filesize %u\n", t->SizeOfFile());
    std::printf("fields %d\n", t->FieldCount());
    for (int n = 1; n <= t->FieldCount(); ++n)
        std::printf("field %d %s %c %d %d offset=%d\n", n, t->FieldNameAt(n).c_str(),
                    t->FieldTypeAt(n), t->FieldWidthAt(n), t->FieldDecimalsAt(n),
                    t->FieldOffsetAt(n));
    // The memo lines appear only when the table has a memo file.
    if (GSobjMemo* memo = t->MemoFile()) {
        std::printf("memofile %s size=%u\n", memo->FileName().c_str(), memo->SizeOfFile());
        std::printf("memoblocksize %u\n", memo->BlockSize());
    }
    for (GSobjIndexFile* f : t->Indexes()) {
        std::printf("index %s tags=%d\n", f->FilePath().c_str(), f->TagCount());
        for (int i = 0; i < f->TagCount(); ++i) {
            const GSobjIndexTag& tag = *f->TagByIndex(i);
            // Key and FOR texts go through escapeText, as dump shows text values; a unique tag
            // adds " unique" after its order.
            std::printf("tag %s key=\"%s\" for=\"%s\" type=%c length=%d %s%s\n", tag.Name().c_str(),
                        escapeText(tag.KeyExprText()).c_str(),
                        escapeText(tag.ForExprText()).c_str(), tag.KeyType(), tag.KeyLength(),
                        tag.IsAscending() ? "ascending" : "descending",
                        tag.IsUnique() ? " unique" : "");
        }
    }
    return 0;
}

}  // namespace xbtool
