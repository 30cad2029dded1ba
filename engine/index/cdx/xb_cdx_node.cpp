/*
 * Packs and unpacks the node pages of a compound index. Both node kinds start with the 12-byte
 * header; interior nodes then hold fixed slots of key, big-endian record number and big-endian
 * child page, while a leaf holds bit-packed entries growing up from its header and key bytes
 * growing down from the page's end. A leaf entry stores a record number, how many leading bytes
 * the key shares with the key before it and how many trailing pad bytes are left out, so only the
 * middle of each key is stored. Decoding rebuilds each key in one running buffer; encoding
 * computes the shared prefixes and strips GENERAL marks.
 */
#include "xb_cdx_node.h"

#include <bit>
#include <cstring>

namespace cdx {

namespace {

// Leaf header after the node header: free byte count (16 bits), record-number mask (32 bits), then
// one byte each for the duplicate and trail masks, the three bit widths and the entry size.
constexpr int kFreeAt = 12;
constexpr int kRecnoMaskAt = 14;
constexpr int kDupMaskAt = 18;
constexpr int kTrailMaskAt = 19;
constexpr int kRecnoBitsAt = 20;
constexpr int kDupBitsAt = 21;
constexpr int kTrailBitsAt = 22;
constexpr int kEntryBytesAt = 23;

// Shifting a 32-bit one by 32 is undefined, so a full width is special-cased; bitMask(5) gives 31.
uint32_t bitMask(int bits) { return bits >= 32 ? 0xFFFFFFFFu : (uint32_t{1} << bits) - 1; }

uint8_t padByte(const KeyForm& form) { return form.character ? ' ' : 0; }

// The numbers of leaf entry i: its record number, the bytes it shares with the key before and
// its trailing bytes left out.
struct LeafEntry {
    int32_t recno;
    int dup, trail;
};

// Entry i is read from its bytesPerEntry bytes, lowest byte first, with the record number in the
// low bits, then dup, then trail. With 16, 4 and 4 bits, the bytes 05 00 32 make 0x320005: record
// 5, dup 2, trail 3.
LeafEntry leafEntryAt(const uint8_t* area, int i, const LeafLayout& l) {
    uint64_t entry = 0;
    for (int k = l.bytesPerEntry - 1; k >= 0; --k)
        entry = (entry << 8) | area[i * l.bytesPerEntry + k];
    return {static_cast<int32_t>(entry & l.recnoMask),
            static_cast<int>((entry >> l.recnoBits) & l.dupMask),
            static_cast<int>((entry >> (l.recnoBits + l.dupBits)) & l.trailMask)};
}

// The in-memory form of a stored key: character keys up to their first zero byte without
// trailing blanks, numeric and date keys without trailing zero bytes.
int memoryLength(const uint8_t* key, int length, const KeyForm& form) {
    if (form.character) {
        const void* zero = std::memchr(key, 0, static_cast<size_t>(length));
        if (zero != nullptr) length = static_cast<int>(static_cast<const uint8_t*>(zero) - key);
        while (length > 0 && key[length - 1] == ' ') --length;
        return length;
    }
    while (length > 0 && key[length - 1] == 0) --length;
    return length;
}

}  // namespace

// Dup and trail each get bit_width(keyLength) bits, enough to count up to the key length; the
// record number gets the rest, and the entry widens a byte at a time until its mask reaches
// highest, at most 32 bits. A 10-byte key gives 4 bits each, so a build entry has 16 record bits
// (mask 65535); with highest 100000 it grows to 4 bytes and 24 bits.
LeafLayout LeafLayout::For(int keyLength, uint32_t highest, bool build) {
    LeafLayout l;
    const int b = std::bit_width(static_cast<unsigned>(keyLength));
    l.dupBits = l.trailBits = b;
    l.bytesPerEntry = build ? 3 : 2;
    l.recnoBits = 8 * l.bytesPerEntry - 2 * b;
    l.recnoMask = bitMask(l.recnoBits);
    while (l.recnoMask < highest && l.recnoBits < 32) {
        ++l.bytesPerEntry;
        l.recnoBits += 8;
        l.recnoMask = bitMask(l.recnoBits);
    }
    l.dupMask = static_cast<uint8_t>(bitMask(b));
    l.trailMask = static_cast<uint8_t>(bitMask(b));
    return l;
}

// The count is read as signed 16 bits, so a stored count of 0x8000 or more comes out negative,
// which both node decoders reject.
NodeHeader DecodeNodeHeader(const uint8_t* page) {
    NodeHeader h;
    h.attributes = Get16(page);
    h.count = static_cast<int16_t>(Get16(page + 2));
    h.left = static_cast<int32_t>(Get32(page + 4));
    h.right = static_cast<int32_t>(Get32(page + 8));
    return h;
}

void EncodeNodeHeader(const NodeHeader& h, uint8_t* page) {
    Put16(page, static_cast<uint16_t>(h.attributes));
    Put16(page + 2, static_cast<uint16_t>(h.count));
    Put32(page + 4, static_cast<uint32_t>(h.left));
    Put32(page + 8, static_cast<uint32_t>(h.right));
}

// Compares eight bytes at a time; in the XOR of the first unequal words, the first nonzero byte in
// memory order is the first differing byte, at the low end on little-endian and the high end on
// big-endian. If bytes 0 to 2 match and byte 3 differs, countr_zero lies in 24..31 and gives 3.
// The tail is compared byte by byte.
int CommonPrefixLength(const uint8_t* a, int la, const uint8_t* b, int lb) {
    const int n = la < lb ? la : lb;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x == y) continue;
        const uint64_t diff = x ^ y;
        if constexpr (std::endian::native == std::endian::little)
            return i + std::countr_zero(diff) / 8;
        else
            return i + std::countl_zero(diff) / 8;
    }
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// The layout is read from the page rather than computed, so leaves packed with other widths
// decode. On false, out may already hold the keys decoded before the bad entry.
bool DecodeLeaf(const uint8_t* page, const NodeHeader& header, const KeyForm& form, NodeKeys& out) {
    out.Clear();
    LeafLayout& l = out.layout;
    l.recnoMask = Get32(page + kRecnoMaskAt);
    l.dupMask = page[kDupMaskAt];
    l.trailMask = page[kTrailMaskAt];
    l.recnoBits = page[kRecnoBitsAt];
    l.dupBits = page[kDupBitsAt];
    l.trailBits = page[kTrailBitsAt];
    l.bytesPerEntry = page[kEntryBytesAt];
    const int L = form.keyLength, E = l.bytesPerEntry, n = header.count;
    if (n < 0 || L < 1 || L > kMaxKeyLength) return false;
    if (n == 0) return true;
    // The three widths must fill the entry exactly and the entries must fit the leaf area; E of at
    // most 8 keeps an entry within the uint64 that leafEntryAt builds.
    if (E < 2 || E > 8 || l.recnoBits + l.dupBits + l.trailBits != 8 * E || l.recnoBits > 32 ||
        n * E > kLeafArea)
        return false;
    uint8_t buffer[kMaxKeyLength];
    std::memset(buffer, padByte(form), sizeof buffer);
    out.bytes.reserve(static_cast<size_t>(n) * static_cast<size_t>(L) / 2);
    out.items.reserve(static_cast<size_t>(n));
    const uint8_t* area = page + kLeafHeaderSize;
    int p = kLeafArea;
    for (int i = 0; i < n; ++i) {
        const auto [recno, d, t] = leafEntryAt(area, i, l);
        const int stored = L - d - t;
        if (stored < 0) return false;
        p -= stored;
        // Key bytes, taken downwards from the page's end, must not reach into the entry array.
        if (p < n * E) return false;
        // The buffer is filled once and never cleared, because bytes 0 to d - 1 are the ones the
        // previous key left there; only bytes d to L - t - 1 come from the page.
        if (stored > 0) std::memcpy(buffer + d, area + p, static_cast<size_t>(stored));
        // Trailing bytes read as the pad byte: other writers count duplicates against the
        // previous key with its trailing blanks.
        std::memset(buffer + L - t, padByte(form), static_cast<size_t>(t));
        int length = L - t;
        const uint8_t* key = buffer;
        uint8_t restored[kMaxKeyLength];
        // Marks are restored in a copy, because the next key's shared prefix refers to the
        // stripped bytes as stored.
        if (form.character && form.general) {
            std::memcpy(restored, buffer, static_cast<size_t>(length));
            RestoreGeneralMarks(restored, length);
            key = restored;
        }
        length = memoryLength(key, length, form);
        // A leaf item carries its record number as both record number and child.
        out.items.push_back({static_cast<uint32_t>(out.bytes.size()), length, recno, recno});
        out.bytes.append(reinterpret_cast<const char*>(key), static_cast<size_t>(length));
    }
    return true;
}

// Each slot is L + 8 bytes from the node header on; bounding the count by InteriorCapacity(L)
// keeps every slot inside the interior area.
bool DecodeInterior(const uint8_t* page, const NodeHeader& header, const KeyForm& form,
                    NodeKeys& out) {
    out.Clear();
    const int L = form.keyLength, n = header.count;
    if (n < 0 || L < 1 || L > kMaxKeyLength || n > InteriorCapacity(L)) return false;
    out.items.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const uint8_t* entry = page + kNodeHeaderSize + i * (L + 8);
        uint8_t key[kMaxKeyLength];
        std::memcpy(key, entry, static_cast<size_t>(L));
        int length = L;
        // Pad blanks are trimmed first, since they would stop RestoreGeneralMarks before it
        // reaches the stripped marks at the end of the real key.
        if (form.character && form.general) {
            while (length > 0 && key[length - 1] == ' ') --length;
            RestoreGeneralMarks(key, length);
        }
        length = memoryLength(key, length, form);
        const auto recno = static_cast<int32_t>(GetBig32(entry + L));
        const auto child = static_cast<int32_t>(GetBig32(entry + L + 4));
        out.items.push_back({static_cast<uint32_t>(out.bytes.size()), length, recno, child});
        out.bytes.append(reinterpret_cast<const char*>(key), static_cast<size_t>(length));
    }
    return true;
}

namespace {

// What keys[i] (cut to the key length) shares with the key before it.
int duplicateOf(const KeyForm& form, const KeyRef* keys, int i) {
    if (i == 0) return 0;
    const int length = keys[i].length < form.keyLength ? keys[i].length : form.keyLength;
    return CommonPrefixLength(keys[i].bytes, length, keys[i - 1].bytes, keys[i - 1].length);
}

}  // namespace

int LeafFreeBytes(const uint8_t* page) { return Get16(page + kFreeAt); }

// A key costs its entry plus the bytes after the shared prefix; trailing pad bytes cost nothing.
// With 3-byte entries, a 6-byte key sharing 2 bytes takes 3 + 6 - 2 = 7.
int LeafEntryBytes(const LeafLayout& layout, const KeyForm& form, const KeyRef& key, int dup) {
    const int length = key.length < form.keyLength ? key.length : form.keyLength;
    return layout.bytesPerEntry + length - dup;
}

int LeafBytesNeeded(const LeafLayout& layout, const KeyForm& form, const KeyRef* keys, int count) {
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += LeafEntryBytes(layout, form, keys[i], duplicateOf(form, keys, i));
    return total;
}

void LeafDuplicates(const KeyForm& form, const KeyRef* keys, int count, uint16_t* dups) {
    for (int i = 0; i < count; ++i) dups[i] = static_cast<uint16_t>(duplicateOf(form, keys, i));
}

namespace {

// Packs keys[from, to) after the keys before `from`, whose bytes end (downwards) at `p`; gives
// where the bytes of keys[to - 1] begin. The keys must fit.
int packKeys(uint8_t* area, const LeafLayout& l, const KeyForm& form, const KeyRef* keys, int from,
             int to, const uint16_t* dups, int p) {
    const int L = form.keyLength, E = l.bytesPerEntry;
    for (int i = from; i < to; ++i) {
        const int length = keys[i].length < L ? keys[i].length : L;
        // The first key of a page never shares bytes, whatever dups[0] holds.
        const int d = i == 0 ? 0 : (dups != nullptr ? dups[i] : duplicateOf(form, keys, i));
        // Bytes past the key's own length up to L count as trail and are left out; decoding fills
        // them with the pad byte.
        const int t = L - length;
        const uint64_t entry =
            (static_cast<uint64_t>(static_cast<uint32_t>(keys[i].recordNumber)) & l.recnoMask) |
            (static_cast<uint64_t>(d) << l.recnoBits) |
            (static_cast<uint64_t>(t) << (l.recnoBits + l.dupBits));
        for (int k = 0; k < E; ++k) area[i * E + k] = static_cast<uint8_t>(entry >> (8 * k));
        const int stored = length - d;
        p -= stored;
        if (stored > 0) std::memcpy(area + p, keys[i].bytes + d, static_cast<size_t>(stored));
        if (form.character && form.general) StripGeneralMarks(area + p, stored);
    }
    return p;
}

// Writes the layout fields; EncodeLeafFrom also writes them to a scratch header to compare layouts
// byte for byte.
void putLayout(uint8_t* page, const LeafLayout& l) {
    Put32(page + kRecnoMaskAt, l.recnoMask);
    page[kDupMaskAt] = l.dupMask;
    page[kTrailMaskAt] = l.trailMask;
    page[kRecnoBitsAt] = static_cast<uint8_t>(l.recnoBits);
    page[kDupBitsAt] = static_cast<uint8_t>(l.dupBits);
    page[kTrailBitsAt] = static_cast<uint8_t>(l.trailBits);
    page[kEntryBytesAt] = static_cast<uint8_t>(l.bytesPerEntry);
}

}  // namespace

// Clears everything from the free count on but keeps the first 12 header bytes, then overwrites
// the count. The free count is the gap between the entries and the key bytes: with no keys it is
// kLeafArea.
int EncodeLeaf(uint8_t* page, const LeafLayout& l, const KeyForm& form, const KeyRef* keys,
               int count, const uint16_t* dups) {
    std::memset(page + kFreeAt, 0, kPageSize - kFreeAt);
    putLayout(page, l);
    uint8_t* area = page + kLeafHeaderSize;
    const int p = packKeys(area, l, form, keys, 0, count, dups, kLeafArea);
    const int free = p - count * l.bytesPerEntry;
    Put16(page + 2, static_cast<uint16_t>(count));
    Put16(page + kFreeAt, static_cast<uint16_t>(free));
    return free;
}

// Keeps the entries and bytes of keys[0, first) where they lie and repacks from first on, so an
// insertion near the end rewrites little. keys[first - 1] is read only by duplicateOf, for the
// shared prefix of keys[first].
int EncodeLeafFrom(uint8_t* page, const LeafLayout& l, const KeyForm& form, const KeyRef* keys,
                   int count, int first) {
    const int L = form.keyLength, E = l.bytesPerEntry;
    if (first < 0 || first >= count || E < 2 || E > 8) return -1;
    uint8_t header[kLeafHeaderSize];
    putLayout(header, l);
    if (std::memcmp(header + kRecnoMaskAt, page + kRecnoMaskAt, kLeafHeaderSize - kRecnoMaskAt) !=
        0)
        return -1;
    uint8_t* area = page + kLeafHeaderSize;
    // Where the bytes of the keys kept in place end, from their entries.
    int p = kLeafArea;
    for (int i = 0; i < first; ++i) {
        const LeafEntry e = leafEntryAt(area, i, l);
        if (e.dup + e.trail > L) return -1;
        p -= L - e.dup - e.trail;
    }
    // The kept entries must not overlap the kept key bytes, or the page is not one this layout
    // packed.
    if (p < first * E) return -1;
    // Whether the rest fits, before anything is written.
    int need = 0;
    for (int i = first; i < count; ++i)
        need += LeafEntryBytes(l, form, keys[i], duplicateOf(form, keys, i));
    // With p at 400, five kept 3-byte entries and 20 bytes needed, free is 400 - 15 - 20 = 365.
    const int free = p - first * E - need;
    if (free < 0) return -1;
    // Zeroing the gap removes the old entries and bytes of the keys being repacked.
    std::memset(area + first * E, 0, static_cast<size_t>(p - first * E));
    packKeys(area, l, form, keys, first, count, nullptr, p);
    Put16(page + 2, static_cast<uint16_t>(count));
    Put16(page + kFreeAt, static_cast<uint16_t>(free));
    return free;
}

// The whole interior area is filled with the pad byte first, so short keys and unused slots read
// back as padding; marks are stripped only within each key's own bytes.
void EncodeInterior(uint8_t* page, const KeyForm& form, const KeyRef* keys, int count) {
    const int L = form.keyLength;
    std::memset(page + kNodeHeaderSize, padByte(form), kInteriorArea);
    for (int i = 0; i < count; ++i) {
        uint8_t* entry = page + kNodeHeaderSize + i * (L + 8);
        const int length = keys[i].length < L ? keys[i].length : L;
        std::memset(entry, padByte(form), static_cast<size_t>(L));
        if (length > 0) std::memcpy(entry, keys[i].bytes, static_cast<size_t>(length));
        if (form.character && form.general) StripGeneralMarks(entry, length);
        PutBig32(entry + L, static_cast<uint32_t>(keys[i].recordNumber));
        PutBig32(entry + L + 4, static_cast<uint32_t>(keys[i].child));
    }
    Put16(page + 2, static_cast<uint16_t>(count));
}

}  // namespace cdx
