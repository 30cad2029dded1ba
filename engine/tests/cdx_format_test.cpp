/*
 * Tests the CDX page codec: tag and node headers, leaf layouts, leaf and interior encoding and
 * decoding, numeric and general-collation key bytes, and the refusal of damaged pages. Reference
 * files are read through the directory tag at offset 0, whose leaf keys are tag names and whose
 * record numbers are the byte offsets of each tag header. Each tag's leaves are then walked left
 * to right and compared with a text dump. The other tests build pages in memory and require
 * packing done two different ways to give byte-identical pages, including EncodeLeafFrom against a
 * full EncodeLeaf.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/xbase_dump.h"
#include "xb_cdx_format.h"
#include "xb_cdx_node.h"
#include "xb_keycode.h"

namespace cdx_format_test {

using namespace cdx;

namespace {

// A file that cannot be opened gives an empty string, because the stream yields no characters.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// No bounds check: the offset must lie inside the file, with room for whatever page the caller
// decodes there.
const uint8_t* at(const std::string& file, int32_t offset) {
    return reinterpret_cast<const uint8_t*>(file.data()) + offset;
}

// Every key of a tag in stored order, found by going down the first entries to the leftmost
// leaf and then along the right links.
NodeKeys walkLeaves(const std::string& file, const TagHeader& h, const KeyForm& form) {
    // Page numbers here are byte offsets into the file, which at() adds to the data pointer.
    int32_t page = h.root;
    for (;;) {
        NodeHeader nh = DecodeNodeHeader(at(file, page));
        if (nh.IsLeaf()) break;
        NodeKeys interior;
        EXPECT_TRUE(DecodeInterior(at(file, page), nh, form, interior));
        // The first entry's child is the leftmost subtree; at(0) throws on an interior node with
        // no entries, so the test fails instead of reading past the items.
        page = interior.items.at(0).child;
    }
    NodeKeys all;
    // A right link of -1 ends the leaf chain.
    while (page != -1) {
        NodeHeader nh = DecodeNodeHeader(at(file, page));
        NodeKeys leaf;
        EXPECT_TRUE(DecodeLeaf(at(file, page), nh, form, leaf));
        for (size_t i = 0; i < leaf.items.size(); ++i) {
            auto item = leaf.items[i];
            // Each leaf's offsets point into that leaf's own bytes, so every key is appended to
            // one buffer and its offset is rewritten to its place there.
            item.offset = static_cast<uint32_t>(all.bytes.size());
            all.bytes.append(reinterpret_cast<const char*>(leaf.KeyAt(i)),
                             static_cast<size_t>(item.length));
            all.items.push_back(item);
        }
        page = nh.right;
    }
    return all;
}

std::map<std::string, int32_t> directory(const std::string& file) {
    TagHeader dir = DecodeTagHeader(at(file, 0));
    EXPECT_EQ(dir.options, kDirectoryOptions);
    KeyForm form{dir.keyLength, true, false};
    NodeKeys keys = walkLeaves(file, dir, form);
    std::map<std::string, int32_t> tags;
    for (size_t i = 0; i < keys.items.size(); ++i)
        tags[std::string(reinterpret_cast<const char*>(keys.KeyAt(i)), keys.items[i].length)] =
            keys.items[i].recordNumber;
    return tags;
}

// Pads a stored character key with spaces to the dump's width, e.g. "ABC" with length 3 and size
// 10 becomes "ABC" plus 7 blanks; a length above size is cut to size.
std::string padded(const uint8_t* key, int length, int size) {
    std::string s(reinterpret_cast<const char*>(key), static_cast<size_t>(length));
    s.resize(static_cast<size_t>(size), ' ');
    return s;
}

}  // namespace

// Every tag of every reference file decodes to the dump's keys in the dump's order (reversed
// for descending tags, which are stored ascending), and every leaf survives a re-encode.
TEST(CdxFormat, ReferenceFilesDecodeToTheirDumps) {
    for (const char* base : {"fox5", "fox5s", "fox1000", "fox1000b"}) {
        SCOPED_TRACE(base);
        const std::string file =
            readFile(std::string(CLAIMDESK_XBASE_FIXTURES) + "/" + base + ".cdx");
        const auto orders =
            ReadDumpOrders(std::string(CLAIMDESK_XBASE_FIXTURES) + "/" + base + ".dump.txt");
        const auto tags = directory(file);
        // The directory must name exactly as many tags as the dump lists.
        ASSERT_EQ(tags.size(), orders.size());
        for (const DumpOrder& o : orders) {
            SCOPED_TRACE(o.tag);
            ASSERT_TRUE(tags.count(o.tag));
            TagHeader h = DecodeTagHeader(at(file, tags.at(o.tag)));
            EXPECT_EQ(h.keyExpression, o.key);
            EXPECT_EQ(h.forExpression, o.forExpr);
            EXPECT_EQ(h.descending, o.descending);
            EXPECT_EQ((h.options & kOptUnique) != 0, o.unique);
            EXPECT_EQ(h.keyLength, o.keySize);
            KeyForm form{h.keyLength, o.keyType == 'C', false};
            NodeKeys keys = walkLeaves(file, h, form);
            ASSERT_EQ(keys.items.size(), o.keys.size());
            for (size_t i = 0; i < o.keys.size(); ++i) {
                // Keys are stored ascending, so for descending tags dump position i is read from
                // the other end: with 4 keys, i = 0 reads j = 3.
                const size_t j = o.descending ? o.keys.size() - 1 - i : i;
                const DumpKey& want = o.keys[i];
                ASSERT_EQ(keys.items[j].recordNumber, want.recno) << "position " << i + 1;
                const uint8_t* k = keys.KeyAt(j);
                const int len = keys.items[j].length;
                if (o.keyType == 'C') {
                    EXPECT_EQ(padded(k, len, o.keySize), want.text);
                } else if (o.keyType == 'N') {
                    // Numeric keys are compared as decoded doubles, so the dump's text form does
                    // not have to match byte for byte.
                    EXPECT_DOUBLE_EQ(xbkey::DecodeDouble(k, len), std::stod(want.text));
                } else {
                    // The remaining key type is compared exactly against the day number that
                    // DumpDateToDay gives, with no tolerance.
                    EXPECT_EQ(xbkey::DecodeDouble(k, len), DumpDateToDay(want.text));
                }
            }
        }
    }
}

TEST(CdxFormat, LeafRoundTripAndLayouts) {
    // Keys of a 10-byte character tag on 300 records: 3-byte entries whether built or rewritten.
    for (bool build : {false, true}) {
        // 16 record bits plus 4 duplicate bits plus 4 trailing bits make 24 bits, i.e. 3 bytes per
        // entry; 4 bits count up to 15, which covers the 10-byte key.
        LeafLayout l = LeafLayout::For(10, 300, build);
        EXPECT_EQ(l.bytesPerEntry, 3);
        EXPECT_EQ(l.recnoBits, 16);
        EXPECT_EQ(l.dupBits, 4);
        EXPECT_EQ(l.trailBits, 4);
        EXPECT_EQ(l.recnoMask, 0xFFFFu);
        EXPECT_EQ(l.dupMask, 0x0F);
    }
    // 100000 records with a 20-byte key need a fourth entry byte, while a 240-byte key on 5
    // records still fits in 3.
    EXPECT_EQ(LeafLayout::For(20, 100000, true).bytesPerEntry, 4);
    EXPECT_EQ(LeafLayout::For(240, 5, false).bytesPerEntry, 3);

    const std::string k1 = "ABCDEFGH", k2 = "ABCDE", k3 = "", k4 = "ZZZZZZZZZZ";
    // KeyRef fields are the key bytes, their length, the record number and the child offset; the
    // last two matter only in interior nodes.
    KeyRef keys[] = {{reinterpret_cast<const uint8_t*>(k1.data()), 8, 7, 7},
                     {reinterpret_cast<const uint8_t*>(k2.data()), 5, 300, 300},
                     {reinterpret_cast<const uint8_t*>(k3.data()), 0, 1, 1},
                     {reinterpret_cast<const uint8_t*>(k4.data()), 10, 2, 2}};
    KeyForm form{10, true, false};
    LeafLayout l = LeafLayout::For(10, 300, false);
    uint8_t page[kPageSize] = {};
    // EncodeLeaf returns the bytes left free in the leaf area.
    const int free = EncodeLeaf(page, l, form, keys, 4);
    EXPECT_EQ(free, kLeafArea - LeafBytesNeeded(l, form, keys, 4));
    // ABCDE repeats five bytes of the key before it and stores nothing: dup 5, trail 5.
    const uint32_t entry1 = page[24 + 3] | (page[24 + 4] << 8) | (page[24 + 5] << 16);
    EXPECT_EQ(entry1 & 0xFFFF, 300u);
    // Duplicate bits sit at 16..19 and trailing bits at 20..23: ABCDE shares 5 bytes with
    // ABCDEFGH, and 10 - 5 leaves 5 trailing bytes.
    EXPECT_EQ((entry1 >> 16) & 0xF, 5u);
    EXPECT_EQ((entry1 >> 20) & 0xF, 5u);
    // Stored key bytes: ABCDEFGH 8, ABCDE 0, the empty key 0, and ZZZZZZZZZZ 10 because it shares
    // nothing with the empty key before it; plus 4 entries of 3 bytes.
    EXPECT_EQ(free, kLeafArea - 4 * 3 - 8 - 0 - 0 - 10);

    NodeHeader h;
    // DecodeLeaf takes the attributes and entry count from the header it is given, so they are set
    // here by hand to match the four encoded keys.
    h.attributes = 3;
    h.count = 4;
    NodeKeys back;
    ASSERT_TRUE(DecodeLeaf(page, h, form, back));
    ASSERT_EQ(back.items.size(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.KeyAt(1)), back.items[1].length), k2);
    EXPECT_EQ(back.items[1].recordNumber, 300);
    // An empty key comes back with length 0, not padded.
    EXPECT_EQ(back.items[2].length, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(back.KeyAt(3)), back.items[3].length), k4);
}

TEST(CdxFormat, InteriorRoundTripForNumericKeys) {
    const std::string a = xbkey::EncodeDouble(-1.0), b = xbkey::EncodeDouble(0.0),
                      c = xbkey::EncodeDouble(1.0);
    // std::string compares by unsigned byte, so these check that the encoding sorts -1 < 0 < 1.
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // 0.0 encodes as 0x80 followed by zero bytes, so only one byte is significant.
    EXPECT_EQ(xbkey::LengthWithoutTrailingZeros(reinterpret_cast<const uint8_t*>(b.data()), 8), 1);
    EXPECT_EQ(static_cast<uint8_t>(b[0]), 0x80);
    const int lc = xbkey::LengthWithoutTrailingZeros(reinterpret_cast<const uint8_t*>(c.data()), 8);
    EXPECT_EQ(lc, 2);  // 0xBF 0xF0
    // Key a keeps all 8 bytes while c is cut to its 2 significant bytes; the fourth fields are the
    // child offsets 1024 and 2048.
    KeyRef keys[] = {{reinterpret_cast<const uint8_t*>(a.data()), 8, 4, 1024},
                     {reinterpret_cast<const uint8_t*>(c.data()), lc, 9, 2048}};
    KeyForm form{8, false, false};
    uint8_t page[kPageSize] = {};
    EncodeInterior(page, form, keys, 2);
    NodeHeader h = DecodeNodeHeader(page);
    NodeKeys back;
    ASSERT_TRUE(DecodeInterior(page, h, form, back));
    ASSERT_EQ(back.items.size(), 2u);
    // The decoded length is the cut length, not the 8-byte key length.
    EXPECT_EQ(back.items[1].length, 2);
    EXPECT_EQ(back.items[1].recordNumber, 9);
    EXPECT_EQ(back.items[1].child, 2048);
    EXPECT_EQ(xbkey::DecodeDouble(back.KeyAt(0), back.items[0].length), -1.0);
}

TEST(CdxFormat, DamagedLeavesAreRefused) {
    KeyForm form{10, true, false};
    uint8_t page[kPageSize] = {};
    LeafLayout l = LeafLayout::For(10, 300, false);
    const std::string k = "ABC";
    KeyRef key{reinterpret_cast<const uint8_t*>(k.data()), 3, 1, 1};
    EncodeLeaf(page, l, form, &key, 1);
    NodeKeys out;
    NodeHeader h;
    h.attributes = 3;
    h.count = 200;  // more entries than the area holds
    EXPECT_FALSE(DecodeLeaf(page, h, form, out));
    h.count = 1;
    page[23] = 9;  // bytes per entry no longer match the bit counts
    EXPECT_FALSE(DecodeLeaf(page, h, form, out));
    page[23] = 3;
    page[24 + 2] = 0x00;  // trail 0, dup 0: the key would take 10 bytes, fine
    EXPECT_TRUE(DecodeLeaf(page, h, form, out));
    page[24 + 2] = 0xFF;  // dup 15 + trail 15 exceed the key length
    EXPECT_FALSE(DecodeLeaf(page, h, form, out));
    h.count = 2;
    // DecodeInterior is also refused, here with count 2 and a form key length of 241 over a page
    // that holds a leaf.
    EXPECT_FALSE(DecodeInterior(page, h, KeyForm{241, true, false}, out));
}

TEST(CdxFormat, GeneralCollationWeights) {
    // 0xC6 sorts as the two letters A and E; 0xDF as two s; e and 0xE9 share the weight and
    // differ in the marks (0xF0 dropped at the end, 0xF1 kept).
    EXPECT_EQ(GeneralWeights("\xC6"), std::string("\x60\x66", 2));
    EXPECT_EQ(GeneralWeights("\xDF"), std::string("\x76\x76", 2));
    EXPECT_EQ(GeneralWeights("e"), std::string("\x66"));
    EXPECT_EQ(GeneralWeights("\xE9"), std::string("\x66\xF1"));
    EXPECT_EQ(GeneralWeights("\xE9"
                             "e"),
              std::string("\x66\x66\xF1", 3));
    // Stripping over 2 bytes turns the stored mark 0xF1 into 0x01, and restoring must give back
    // exactly the original weights.
    std::string stored = GeneralWeights("\xE9");
    StripGeneralMarks(reinterpret_cast<uint8_t*>(stored.data()), 2);
    EXPECT_EQ(stored, std::string("\x66\x01", 2));
    RestoreGeneralMarks(reinterpret_cast<uint8_t*>(stored.data()), 2);
    EXPECT_EQ(stored, GeneralWeights("\xE9"));
    EXPECT_EQ(CollationCodeOf("general"), kCollationGeneral);
    // Collation names are matched regardless of letter case.
    EXPECT_EQ(CollationCodeOf("Machine"), kCollationMachine);
    // An empty name gives kCollationNone.
    EXPECT_EQ(CollationCodeOf(""), kCollationNone);
}

TEST(CdxFormat, TagHeaderBytes) {
    TagHeader h;
    h.root = 1536;
    h.keyLength = 20;
    h.options = kTagOptions | kOptFor;
    h.descending = true;
    h.keyExpression = "UPPER(NAME)";
    h.forExpression = "QTY>50";
    uint8_t bytes[kHeaderSize];
    ASSERT_TRUE(EncodeTagHeader(h, bytes));
    // Expressions start at byte 512, each terminated by a zero byte: "UPPER(NAME)" is 11 + 1 = 12
    // bytes and "QTY>50" is 6 + 1 = 7.
    EXPECT_EQ(Get16(bytes + 502), 1);
    EXPECT_EQ(Get16(bytes + 504), 12);
    EXPECT_EQ(Get16(bytes + 506), 7);
    EXPECT_EQ(Get16(bytes + 510), 12);
    EXPECT_EQ(std::memcmp(bytes + 512, "UPPER(NAME)\0QTY>50\0", 19), 0);
    TagHeader back = DecodeTagHeader(bytes);
    EXPECT_EQ(back.forExpression, "QTY>50");
    EXPECT_EQ(back.root, 1536);
    EXPECT_TRUE(back.descending);
    // A 505-byte key expression is refused, and EncodeTagHeader returns false.
    h.keyExpression = std::string(505, 'X');
    EXPECT_FALSE(EncodeTagHeader(h, bytes));
}

// Shared leading bytes are found eight at a time: a difference at any position of keys of any
// length, and keys that stop short, must count as the byte-by-byte count does.
TEST(CdxFormat, SharedBytesAndPackedLeavesAgreeWithTheKeyByKeyCount) {
    // Byte-by-byte reference count that CommonPrefixLength must equal.
    auto slowCommon = [](const uint8_t* a, int la, const uint8_t* b, int lb) {
        int i = 0;
        while (i < la && i < lb && a[i] == b[i]) ++i;
        return i;
    };
    uint8_t a[40], b[40];
    // Every length of a against lengths of b on either side of the 8-byte boundaries.
    for (int la = 0; la <= 40; ++la)
        for (int lb : {0, 1, 7, 8, 9, 15, 16, 17, 31, 40}) {
            std::memset(a, 'K', sizeof a);
            std::memset(b, 'K', sizeof b);
            // at = -1 leaves the keys equal; otherwise exactly one byte of b differs.
            for (int at = -1; at < 40; ++at) {
                // Alternating 'L' and 0x80 also tests a differing byte with its high bit set.
                if (at >= 0) b[at] = static_cast<uint8_t>(at % 2 == 0 ? 'L' : 0x80);
                ASSERT_EQ(CommonPrefixLength(a, la, b, lb), slowCommon(a, la, b, lb))
                    << la << " " << lb << " " << at;
                // Restores the byte so that the next position starts from equal keys.
                if (at >= 0) b[at] = 'K';
            }
        }

    // Packing with the shared bytes counted once gives the page that counting them per key
    // gives, also from a key in the middle (the right part of a split).
    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Key lengths 1..30; two rounds in three use character keys.
        const KeyForm form{1 + static_cast<int>(rng() % 30), round % 3 != 0, false};
        std::vector<std::string> texts;
        // A run of A or B followed by a run of bytes 0..2 gives long shared prefixes, low and zero
        // trailing bytes, and keys longer than the key length.
        for (int i = 0, n = static_cast<int>(rng() % 30); i < n; ++i)
            texts.push_back(std::string(rng() % 20, static_cast<char>('A' + rng() % 2)) +
                            std::string(rng() % 12, static_cast<char>(rng() % 3)));
        std::sort(texts.begin(), texts.end());
        std::vector<KeyRef> keys;
        for (size_t i = 0; i < texts.size(); ++i)
            keys.push_back({reinterpret_cast<const uint8_t*>(texts[i].data()),
                            static_cast<int>(texts[i].size()), static_cast<int32_t>(i + 1),
                            static_cast<int32_t>(i + 1)});
        const int count = static_cast<int>(keys.size());
        std::vector<uint16_t> dups(keys.size());
        // LeafDuplicates precomputes, for each key, the bytes it shares with the key before it;
        // these must give the same page as counting per key.
        LeafDuplicates(form, keys.data(), count, dups.data());
        const LeafLayout l = LeafLayout::For(form.keyLength, 100, false);
        for (int from : {0, count / 2}) {
            // Only what fits: a page takes no more than its area.
            int n = count - from;
            while (n > 0 && LeafBytesNeeded(l, form, keys.data() + from, n) > kLeafArea) --n;
            uint8_t plain[kPageSize] = {}, counted[kPageSize] = {};
            const int free = EncodeLeaf(plain, l, form, keys.data() + from, n);
            EXPECT_EQ(EncodeLeaf(counted, l, form, keys.data() + from, n, dups.data() + from),
                      free);
            EXPECT_EQ(free, kLeafArea - LeafBytesNeeded(l, form, keys.data() + from, n));
            EXPECT_EQ(std::memcmp(plain, counted, kPageSize), 0) << "from " << from;
        }
    }
}

// A leaf that took one key is packed from that key on into the page it had: the page must be
// the one that packing every key gives, wherever the key lands and whatever it shares with its
// neighbours; a page of another layout, or keys that no longer fit, are refused untouched.
TEST(CdxFormat, LeafPackedFromAnInsertedKeyIsTheWholeLeafPacked) {
    struct Case {
        const char* name;
        KeyForm form;
        std::vector<std::string> keys;  // sorted; each one in turn is the inserted key
    };
    // A single zero byte, used to build keys that contain zeros.
    const std::string z(1, '\0');
    const std::vector<Case> cases = {
        {"one key", {10, true, false}, {"SMITH"}},
        {"shared leads", {12, true, false}, {"AB", "ABC", "ABCD", "ABCE", "ABD", "B"}},
        {"equal keys", {8, true, false}, {"KEY", "KEY", "KEY", "KEYS"}},
        {"empty keys", {6, true, false}, {"", "", "A", "AA"}},
        {"cut to the key length", {4, true, false}, {"ABCDEF", "ABCDXY", "ABCE"}},
        {"bytes with zeros", {8, false, false}, {z + z + "B", z + "A", "A" + z + "C", "\x7F"}},
        {"general marks", {10, true, true}, {"AB\xF1", "AB\xF2", "AC", "AC\xF3\xF4"}},
    };
    // Record numbers 1, 978, 1955 and so on spread across the record bits.
    auto refsOf = [](const std::vector<std::string>& texts) {
        std::vector<KeyRef> refs;
        for (size_t i = 0; i < texts.size(); ++i)
            refs.push_back({reinterpret_cast<const uint8_t*>(texts[i].data()),
                            static_cast<int>(texts[i].size()), static_cast<int32_t>(i * 977 + 1),
                            static_cast<int32_t>(i * 977 + 1)});
        return refs;
    };
    auto check = [&](const std::string& name, const KeyForm& form,
                     const std::vector<std::string>& texts) {
        // The layout is fixed for 300000 records so that every page in a check shares one entry
        // width.
        const LeafLayout l = LeafLayout::For(form.keyLength, 300000, false);
        const std::vector<KeyRef> all = refsOf(texts);
        const int count = static_cast<int>(all.size());
        uint8_t whole[kPageSize] = {};
        const int free = EncodeLeaf(whole, l, form, all.data(), count);
        for (int at = 0; at < count; ++at) {
            SCOPED_TRACE(name + " at " + std::to_string(at));
            // The leaf as it was before the key at this position arrived.
            std::vector<KeyRef> before = all;
            before.erase(before.begin() + at);
            uint8_t page[kPageSize] = {};
            EncodeLeaf(page, l, form, before.data(), count - 1);
            // EncodeLeafFrom repacks from position at onward over the older page and must return
            // the same free count and give the same bytes as packing all keys.
            EXPECT_EQ(EncodeLeafFrom(page, l, form, all.data(), count, at), free);
            EXPECT_EQ(std::memcmp(page, whole, kPageSize), 0);
        }
    };
    for (const Case& c : cases) check(c.name, c.form, c.keys);

    // Random leaves up to a full page, character and byte keys.
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        const KeyForm form{2 + static_cast<int>(rng() % 30), round % 2 == 0, false};
        std::vector<std::string> texts;
        const LeafLayout l = LeafLayout::For(form.keyLength, 300000, false);
        // Adds random keys until the leaf would overflow, then removes one copy of the last text
        // added, leaving a leaf as full as it can be.
        for (;;) {
            std::string t = std::string(rng() % 12, static_cast<char>('A' + rng() % 2)) +
                            std::string(rng() % 12, static_cast<char>('0' + rng() % 3));
            texts.push_back(t);
            std::sort(texts.begin(), texts.end());
            const std::vector<KeyRef> refs = refsOf(texts);
            if (LeafBytesNeeded(l, form, refs.data(), static_cast<int>(refs.size())) > kLeafArea) {
                texts.erase(std::find(texts.begin(), texts.end(), t));
                break;
            }
        }
        check("round " + std::to_string(round), form, texts);
    }

    // Refusals leave the page as it was.
    const KeyForm form{10, true, false};
    const LeafLayout narrow = LeafLayout::For(10, 100, false);
    const LeafLayout wide = LeafLayout::For(10, 100000, false);
    const std::vector<std::string> texts = {"A", "B", "C"};
    const std::vector<KeyRef> refs = refsOf(texts);
    uint8_t page[kPageSize] = {}, kept[kPageSize];
    EncodeLeaf(page, narrow, form, refs.data(), 2);
    std::memcpy(kept, page, kPageSize);
    // The page was packed with the narrow layout, so packing it with the wide one gives -1.
    EXPECT_EQ(EncodeLeafFrom(page, wide, form, refs.data(), 3, 2), -1);
    EXPECT_EQ(std::memcmp(page, kept, kPageSize), 0);
    // A kept entry that claims more shared and trailing bytes than the key has.
    uint64_t entry = 1 | (uint64_t{narrow.dupMask} << narrow.recnoBits) |
                     (uint64_t{narrow.trailMask} << (narrow.recnoBits + narrow.dupBits));
    for (int k = 0; k < narrow.bytesPerEntry; ++k)
        page[kLeafHeaderSize + k] = static_cast<uint8_t>(entry >> (8 * k));
    std::memcpy(kept, page, kPageSize);
    // Repacking from position 2 keeps the damaged first entry, so it is refused.
    EXPECT_EQ(EncodeLeafFrom(page, narrow, form, refs.data(), 3, 2), -1);
    EXPECT_EQ(std::memcmp(page, kept, kPageSize), 0);
    std::vector<std::string> full;
    // 200 distinct 10-byte keys, exactly the key length.
    for (int i = 0; i < 200; ++i) full.push_back("K" + std::to_string(100000000 + i * 7919));
    std::sort(full.begin(), full.end());
    const std::vector<KeyRef> many = refsOf(full);
    // Finds the largest count of keys that still fits the leaf area.
    int fit = 1;
    while (LeafBytesNeeded(narrow, form, many.data(), fit + 1) <= kLeafArea) ++fit;
    ASSERT_LT(fit, static_cast<int>(many.size()));
    EncodeLeaf(page, narrow, form, many.data(), fit);
    std::memcpy(kept, page, kPageSize);
    // Adding the next key would overflow, so the call returns -1 and leaves the page as it was.
    EXPECT_EQ(EncodeLeafFrom(page, narrow, form, many.data(), fit + 1, fit), -1);
    EXPECT_EQ(std::memcmp(page, kept, kPageSize), 0);
}

}  // namespace cdx_format_test
