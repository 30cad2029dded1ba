/*
 * Tests the engine's value types. It covers DBF dates as Julian day numbers in stored "yyyymmdd"
 * and local short-date text, the ordering and conversion rules of TxbVariant, bit sets held in
 * chunks, and file-name helpers. Tests that read or write local date text first install a
 * ShortDateFormatGuard, so the expected text is fixed. The helpers text, number and raw build a
 * variant through a single setter each and feed the compare and conversion tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "platform/core/date_format.h"
#include "platform/tests/support/short_date_format_guard.h"
#include "xb_date.h"
#include "xb_error.h"
#include "xb_filename.h"
#include "xb_hugeset.h"
#include "xb_variant.h"

namespace value_types_test {

namespace {

constexpr int32_t kLeapDay2024 = 2460370;  // Julian day of 29 February 2024

// TextToDay reads both the stored and the local form. A well-formed stored date that does not
// exist, such as 20230229 or month 13, yields 2415019 rather than an error. Zeros, blanks or empty
// text yield 0. An impossible local date or a seven-digit string throws EConvertError.
TEST(DBFDate, TextToDayReadsStoredAndLocalForms) {
    ShortDateFormatGuard guard("mm/dd/yyyy");
    struct Case {
        const char* text;
        int32_t day;
    };
    // The two-digit year in "2/29/24" is read as 2024, as the last case requires.
    for (const Case c :
         {Case{"20240229", kLeapDay2024}, Case{"20240229  ", kLeapDay2024},  // trailing blanks
          Case{"20230229", 2415019},  // no such day: 30 Dec 1899
          Case{"20241301", 2415019}, Case{"00000000", 0}, Case{"        ", 0}, Case{"", 0},
          Case{"18991230", 2415019}, Case{"19800101", 2444240}, Case{"02/29/2024", kLeapDay2024},
          Case{"2/29/24", kLeapDay2024}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(xbDate().TextToDay(c.text), c.day);
    }
    EXPECT_THROW(xbDate().TextToDay("02/30/2024"), EConvertError);
    EXPECT_THROW(xbDate().TextToDay("2024022"), EConvertError);
}

// Walks 80000 consecutive days and checks four round trips per day: stored text, local text,
// parts, and weekday succession.
TEST(DBFDate, EveryDayRoundTripsThroughItsStoredAndLocalText) {
    ShortDateFormatGuard guard("mm/dd/yyyy");
    const TxbDBFDate& d = xbDate();
    int prevWeekday = d.DayOfWeekOf(2415019 - 1);
    for (int32_t day = 2415019; day < 2415019 + 80000; ++day) {  // 1899 to 2118
        const std::string stored = d.DayToStored(day);
        ASSERT_EQ(d.TextToDay(stored), day) << stored;
        ASSERT_EQ(d.TextToDay(d.DayToLocal(day)), day) << d.DayToLocal(day);
        int y, m, dd;
        d.DayToParts(day, y, m, dd);
        ASSERT_EQ(d.PartsToDay(y, m, dd), day);
        const int weekday = d.DayOfWeekOf(day);
        // Weekdays run 1 to 7 and wrap. If the previous day is 7, 7 % 7 + 1 gives 1.
        ASSERT_EQ(weekday, prevWeekday % 7 + 1);
        prevWeekday = weekday;
    }
    // With Thursday numbered 5, Sunday is 1. Day 0, meaning no date, has weekday 0.
    EXPECT_EQ(d.DayOfWeekOf(kLeapDay2024), 5);  // a Thursday
    EXPECT_EQ(d.DayOfWeekOf(0), 0);
}

// The stored digits of a day come from whole-number arithmetic; the calendar of the rest of
// the program must agree on every day they cover.
TEST(DBFDate, StoredDigitsAgreeWithTheCalendarOnEveryDayOfYearsOneTo9999) {
    const TxbDBFDate& d = xbDate();
    constexpr int32_t kFirst = 1721426, kLast = 5373484;  // 1 January 1, 31 December 9999
    // DayToDigits writes eight bytes, and the ninth stays zero from this initialiser. That lets
    // the failure message print the buffer as a C string.
    char digits[9] = {};
    for (int32_t day = kFirst; day <= kLast; ++day) {
        ASSERT_TRUE(d.DayToDigits(day, digits)) << day;
        int y, m, dd;
        d.DayToParts(day, y, m, dd);
        // Reads count decimal digits starting at offset at. On "20240229", number(0, 4) gives 2024
        // and number(4, 2) gives 2.
        const auto number = [&](int at, int count) {
            int v = 0;
            for (int k = at; k < at + count; ++k) v = v * 10 + (digits[k] - '0');
            return v;
        };
        ASSERT_TRUE(number(0, 4) == y && number(4, 2) == m && number(6, 2) == dd)
            << day << " " << digits;
    }
    // Days just outside years 1 to 9999 make DayToDigits return false. The sentinel text shows the
    // buffer is left untouched.
    for (int32_t day : {kFirst - 1, kFirst - 400, kLast + 1, kLast + 800}) {
        std::memcpy(digits, "unwritte", 8);
        EXPECT_FALSE(d.DayToDigits(day, digits)) << day;
        EXPECT_STREQ(digits, "unwritte");
    }
    EXPECT_EQ(d.DayToStored(kFirst), "00010101");
    EXPECT_EQ(d.DayToStored(kLast), "99991231");
    EXPECT_EQ(d.DayToStored(kLeapDay2024), "20240229");
}

// A day of zero or below has no date and becomes blanks. For local text, the blank width matches
// the format with its year widened to four digits.
TEST(DBFDate, NoDateIsBlankInTheWidthOfItsForm) {
    EXPECT_EQ(xbDate().DayToStored(0), std::string(8, ' '));
    EXPECT_EQ(xbDate().DayToStored(-5), std::string(8, ' '));
    {
        ShortDateFormatGuard guard("M/d/yy");
        // "M/d/yy" renders with single-digit month and day and a four-digit year, so "2/29/2024".
        // Its blank counterpart is eight characters wide.
        EXPECT_EQ(xbDate().DayToLocal(0), std::string(8, ' '));  // as wide as M/D/YYYY
        EXPECT_EQ(xbDate().DayToLocal(kLeapDay2024), "2/29/2024");
    }
    ShortDateFormatGuard guard("mm/dd/yyyy");
    EXPECT_EQ(xbDate().DayToLocal(0), std::string(10, ' '));
    EXPECT_EQ(xbDate().DayToLocal(kLeapDay2024), "02/29/2024");
}

TxbVariant text(const char* s) {
    TxbVariant v;
    v.SetText(s);
    return v;
}

TxbVariant number(double x) {
    TxbVariant v;
    v.SetNumber(x);
    return v;
}

TxbVariant raw(const void* bytes, int n) {
    TxbVariant v;
    v.SetRaw(bytes, n);
    return v;
}

// Position returns the 1-based index of the first differing byte, or 0 when the two sides are
// equal. When the left key is a proper prefix of the right, Compare returns the caller's prefix
// result (0, -1 or 7 here) instead of comparing lengths. Bytes compare unsigned.
TEST(VariantCompare, CharacterKeysComparePrefixAndPosition) {
    struct Case {
        const char* left;
        const char* right;
        int prefixResult;
        int result;
        int position;
    };
    for (const Case c : {Case{"ABC", "ABCD", 0, 0, 4}, Case{"ABC", "ABCD", -1, -1, 4},
                         Case{"ABC", "ABCD", 7, 7, 4}, Case{"ABD", "ABCD", 0, 1, 3},
                         Case{"ABCD", "ABC", 0, 1, 4}, Case{"ABC", "ABC", -1, 0, 0},
                         Case{"\xE9", "z", 0, 1, 1}}) {  // unsigned bytes: 0xE9 above 'z'
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        const TxbVariant l = text(c.left), r = text(c.right);
        int position = -1;
        EXPECT_EQ(l.Compare(&r, position, nullptr, c.prefixResult), c.result);
        EXPECT_EQ(position, c.position);
    }
    // A translation table changes the order of character keys, never of raw ones.
    uint8_t fold[256];
    // The fold table maps 'a'..'z' onto 'A'..'Z'. With it "abc" equals "ABC"; without it 'a' is
    // above 'A', so the result is 1.
    for (int i = 0; i < 256; ++i) fold[i] = static_cast<uint8_t>(i >= 'a' && i <= 'z' ? i - 32 : i);
    const TxbVariant lower = text("abc"), upper = text("ABC");
    int position = 0;
    EXPECT_EQ(lower.Compare(&upper, position, fold, 0), 0);
    EXPECT_EQ(lower.Compare(&upper, position, nullptr, 0), 1);
    const TxbVariant rl = raw("abc", 3), ru = raw("ABCD", 4);
    // Raw values ignore the table. "abc" against "ABCD" is decided at byte 1, and a shorter raw
    // value sorts lower even with a prefix result of 0.
    EXPECT_EQ(rl.Compare(&ru, position, fold, 0), 1);
    EXPECT_EQ(position, 1);
    const TxbVariant rp = raw("AB", 2);
    EXPECT_EQ(rp.Compare(&ru, position, nullptr, 0), -1);  // no prefix rule for raw bytes
}

TEST(VariantCompare, TypesEmptinessAndMissingSides) {
    int position = 0;
    // A text and a number never compare; the mismatch throws EXbError in either order.
    const TxbVariant t = text("5"), n = number(5), none, empty = text("");
    try {
        t.Compare(&n, position, nullptr, 0);
        FAIL() << "no mismatch";
    } catch (const EXbError& e) {
        EXPECT_STREQ(e.what(), "Variant types mismatch for compare");
    }
    EXPECT_THROW(n.Compare(&t, position, nullptr, 0), EXbError);

    // Raw bytes take the type of the other side.
    const double four = 4, six = 6;
    // Raw bytes take the other side's type. Here the eight bytes of a double are read as 4 and 6
    // against 5, and the numeric compare leaves position at 0.
    const TxbVariant r4 = raw(&four, 8), r6 = raw(&six, 8);
    EXPECT_EQ(r4.Compare(&n, position, nullptr, 0), -1);
    EXPECT_EQ(n.Compare(&r4, position, nullptr, 0), 1);
    EXPECT_EQ(r6.Compare(&n, position, nullptr, 0), 1);
    EXPECT_EQ(position, 0);

    // A none variant equals empty text and sorts below non-empty text. A null other side acts as
    // none. An empty left side returns -1 even when the prefix result is 5.
    EXPECT_EQ(none.Compare(&t, position, nullptr, 0), -1);
    EXPECT_EQ(none.Compare(&empty, position, nullptr, 0), 0);
    EXPECT_EQ(none.Compare(nullptr, position, nullptr, 0), 0);
    EXPECT_EQ(t.Compare(nullptr, position, nullptr, 0), 1);
    EXPECT_EQ(empty.Compare(&t, position, nullptr, 5), -1);
    EXPECT_EQ(t.Compare(&empty, position, nullptr, 0), 1);
    EXPECT_EQ(empty.Compare(&empty, position, nullptr, 0), 0);

    // Dates compare by day number, and true sorts above false.
    TxbVariant d1, d2, yes, no;
    d1.SetDay(2460000);
    d2.SetDay(2460001);
    yes.SetLogical(true);
    no.SetLogical(false);
    EXPECT_EQ(d1.Compare(&d2, position, nullptr, 0), -1);
    EXPECT_EQ(yes.Compare(&no, position, nullptr, 0), 1);
    EXPECT_EQ(no.Compare(&yes, position, nullptr, 0), -1);
    const TxbVariant minus = number(-1.5), plus = number(0.25);
    EXPECT_EQ(minus.Compare(&plus, position, nullptr, 0), -1);

    // The loose compare reads a numeric left side in the right side's type.
    const TxbVariant bytes = raw(&four, 8);
    const TxbVariant n4 = number(4);
    EXPECT_EQ(n4.CompareLoose(&bytes, position, nullptr, 0), 0);
    EXPECT_EQ(position, 0);
    TxbVariant sameBytesAsText;
    sameBytesAsText.SetText(std::string(reinterpret_cast<const char*>(&four), 8));
    EXPECT_EQ(n4.CompareLoose(&sameBytesAsText, position, nullptr, 0), 0);
    sameBytesAsText.PadRight(9);
    EXPECT_EQ(n4.CompareLoose(&sameBytesAsText, position, nullptr, -1), -1);  // prefix rule
    EXPECT_EQ(position, 9);
    EXPECT_THROW(n4.Compare(&sameBytesAsText, position, nullptr, 0), EXbError);
}

TEST(Variant, ConversionsByType) {
    ShortDateFormatGuard guard("mm/dd/yyyy");
    TxbVariant d, yes;
    d.SetDay(kLeapDay2024);
    yes.SetLogical(true);
    EXPECT_EQ(d.AsText(), "02/29/2024");
    EXPECT_EQ(yes.AsText(), "T");
    EXPECT_EQ(number(12.5).AsText(), "12.5");
    // AsText prints a number with 15 significant digits, so the binary error in 0.1 + 0.2
    // disappears.
    EXPECT_EQ(number(0.1 + 0.2).AsText(), "0.3");  // 15 significant digits
    EXPECT_EQ(TxbVariant().AsText(), "");

    // AsNumber trims blanks, but a comma as the decimal mark throws.
    EXPECT_EQ(text(" 12.5 ").AsNumber(), 12.5);
    EXPECT_THROW(text("12,5").AsNumber(), EConvertError);
    EXPECT_EQ(d.AsNumber(), kLeapDay2024);
    EXPECT_EQ(TxbVariant().AsNumber(), 0);

    EXPECT_EQ(text("20240229").AsDay(), kLeapDay2024);
    // AsDay drops the fraction of a day. Zero, negative numbers and logicals give 0. Four raw
    // bytes are read as a 32-bit day.
    EXPECT_EQ(number(kLeapDay2024 + 0.75).AsDay(), kLeapDay2024);
    EXPECT_EQ(number(0).AsDay(), 0);
    EXPECT_EQ(number(-3).AsDay(), 0);
    EXPECT_EQ(yes.AsDay(), 0);
    const int32_t day = kLeapDay2024;
    EXPECT_EQ(raw(&day, 4).AsDay(), kLeapDay2024);

    // Text is true only when its first character is T, Y or J in either case. A number is true
    // when its integer part is non-zero, so -1.5 is true and 0.9 is false.
    for (const char* t : {"T", "t", "Y", "y", "J", "j"}) EXPECT_TRUE(text(t).AsLogical()) << t;
    for (const char* t : {"F", "N", "1", " ", ""}) EXPECT_FALSE(text(t).AsLogical()) << t;
    EXPECT_TRUE(number(-0.5 - 1).AsLogical());
    EXPECT_FALSE(number(0.9).AsLogical());  // the integer part decides
    EXPECT_FALSE(d.AsLogical());

    char buffer[16];
    number(-2).ToBuffer(buffer);
    EXPECT_STREQ(buffer, "-2");
}

// PadRight fills a character value with blanks up to the length and never shortens it. A number
// keeps its eight bytes whatever length is asked for.
TEST(Variant, BufferShapingKeepsOrResetsTheType) {
    TxbVariant v = text("AB");
    v.PadRight(10);
    EXPECT_EQ(v.AsText(), "AB        ");
    EXPECT_EQ(v.ValueType(), TxbVariant::Character);
    v.PadRight(4);  // longer values stay as they are
    EXPECT_EQ(v.Length(), 10);
    v.DropTrailingBlanks();
    EXPECT_EQ(v.AsText(), "AB");

    TxbVariant n = number(1);
    n.PadRight(20);
    EXPECT_EQ(n.Length(), 8);

    TxbVariant m = text("\xE9t\xE9 abc");
    // MakeUpper also changes bytes above 127, as the expected text shows.
    m.MakeUpper();
    EXPECT_EQ(m.AsText(), "\xC9T\xC9 ABC");

    // A size passed to the constructor reserves capacity but holds no value.
    TxbVariant r(4);
    EXPECT_EQ(r.Capacity(), 4);
    EXPECT_TRUE(r.IsEmpty());
    r.SetText("abcd");
    r.Resize(2);  // within the capacity: the type stays
    EXPECT_EQ(r.ValueType(), TxbVariant::Character);
    // Growing past the capacity makes a new buffer with type None. The old bytes are copied into
    // it.
    r.Resize(9);  // a new buffer: type none until a setter runs
    EXPECT_EQ(r.ValueType(), TxbVariant::None);
    EXPECT_EQ(std::memcmp(r.Data(), "abcd", 4), 0);

    TxbVariant a = text("xy");
    // Appending turns the value into Raw. A null pointer with a count of 0 changes nothing.
    a.AppendRaw("z", 1);
    a.AppendRaw(nullptr, 0);
    EXPECT_EQ(a.ValueType(), TxbVariant::Raw);
    EXPECT_EQ(a.AsText(), "xyz");

    TxbVariant copy;
    // Assign copies the capacity along with the bytes. Given null, it returns false and leaves the
    // target cleared with type None.
    EXPECT_TRUE(copy.Assign(&a));
    EXPECT_EQ(copy.AsText(), "xyz");
    EXPECT_EQ(copy.Capacity(), a.Capacity());
    EXPECT_FALSE(copy.Assign(nullptr));
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(copy.ValueType(), TxbVariant::None);
}

// Values on both sides of the in-object buffer's size: every way of moving a value between two
// variants keeps its bytes, length, type and capacity, and resizing keeps the old bytes.
TEST(Variant, ValuesAcrossTheInObjectBufferBehaveAlike) {
    // The lengths straddle kInlineBytes. SetText always leaves the capacity equal to the length,
    // which same checks.
    constexpr int kIn = TxbVariant::kInlineBytes;
    auto pattern = [](int n, char seed) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>(seed + i % 26);
        return s;
    };
    auto make = [&](int n, char seed) {
        TxbVariant v;
        v.SetText(pattern(n, seed));
        return v;
    };
    auto same = [](const TxbVariant& v, const std::string& text, int capacity) {
        return v.AsText() == text && v.Length() == static_cast<int>(text.size()) &&
               v.Capacity() == capacity && v.IsEmpty() == text.empty() &&
               v.ValueType() == TxbVariant::Character;
    };
    const int lengths[] = {0, 1, kIn - 1, kIn, kIn + 1, 3 * kIn};
    for (int a : lengths) {
        SCOPED_TRACE(a);
        const std::string ta = pattern(a, 'a');
        TxbVariant source = make(a, 'a');
        EXPECT_TRUE(same(source, ta, a));

        TxbVariant copied(source);
        EXPECT_TRUE(same(copied, ta, a));
        TxbVariant moved(std::move(copied));
        EXPECT_TRUE(same(moved, ta, a));
        // A moved-from variant reads as empty.
        EXPECT_TRUE(copied.IsEmpty());  // NOLINT: the moved-from state is part of the behaviour

        for (int b : lengths) {
            SCOPED_TRACE(b);
            TxbVariant target = make(b, 'A');
            target = source;
            EXPECT_TRUE(same(target, ta, a));
            EXPECT_TRUE(same(source, ta, a));
            TxbVariant other = make(b, 'A');
            other = std::move(target);
            EXPECT_TRUE(same(other, ta, a));
            TxbVariant assigned = make(b, 'A');
            EXPECT_TRUE(assigned.Assign(&source));
            EXPECT_TRUE(same(assigned, ta, a));

            // Growing keeps the bytes, zeroes the new ones and drops the type; shrinking keeps
            // the capacity and the type.
            TxbVariant r = make(a, 'a');
            // For a = 3 and b = 5: length becomes 5, capacity 5, type None, and bytes 3 and 4 are
            // zero. For b < a, capacity stays a and the type stays Character.
            r.Resize(b);
            EXPECT_EQ(r.Length(), b);
            EXPECT_EQ(r.Capacity(), std::max(a, b));
            EXPECT_EQ(r.ValueType(), b > a ? TxbVariant::None : TxbVariant::Character);
            const int kept = std::min(a, b);
            EXPECT_EQ(std::memcmp(r.Data(), ta.data(), static_cast<size_t>(kept)), 0);
            for (int i = kept; i < b; ++i) EXPECT_EQ(r.Data()[i], 0) << i;
            r.SetText(pattern(b, 'A'));
            EXPECT_TRUE(same(r, pattern(b, 'A'), std::max(a, b)));
            r.Resize(a);
            r.Resize(std::max(a, b));  // back within the capacity: the bytes are still there
            // Shrinking and then growing back within the capacity exposes the old bytes past b.
            // For a = 3 and b = 1, after "A" is set the text reads "A" + "bc" = "Abc".
            EXPECT_EQ(r.AsText(), pattern(b, 'A') + ta.substr(std::min<size_t>(ta.size(), b)));

            // Appending across the boundary.
            TxbVariant grown = make(a, 'a');
            const std::string tb = pattern(b, 'A');
            grown.AppendRaw(tb.data(), b);
            EXPECT_EQ(grown.AsText(), ta + tb);
        }

        TxbVariant cleared = make(a, 'a');
        // Clear releases the buffer to capacity 0. SetNumber then takes eight bytes.
        cleared.Clear();
        EXPECT_EQ(cleared.Capacity(), 0);
        EXPECT_TRUE(cleared.IsEmpty());
        EXPECT_EQ(cleared.ValueType(), TxbVariant::None);
        cleared.SetNumber(2.5);
        EXPECT_EQ(cleared.AsNumber(), 2.5);
        EXPECT_EQ(cleared.Capacity(), 8);
        // Assigning a variant to itself returns true and leaves it cleared.
        EXPECT_TRUE(cleared.Assign(&cleared));  // onto itself: cleared, as before
        EXPECT_TRUE(cleared.IsEmpty());

        TxbVariant sized(a);
        EXPECT_EQ(sized.Capacity(), a);
        EXPECT_TRUE(sized.IsEmpty());
        // The sized constructor zeroes its bytes.
        for (int i = 0; i < a; ++i) EXPECT_EQ(sized.Data()[i], 0) << i;
    }
}

// Bits live in chunks of kChunkBits, and Highest is the largest bit ever set. Setting a high bit
// fills in the chunks below it with zeros. Bits above Highest read false.
TEST(HugeSet, BitsAcrossChunksAndAboveTheHighest) {
    TxbHugeSet set;
    EXPECT_FALSE(set.TestBit(0));
    const int64_t chunkEdge = TxbHugeSet::kChunkBits;
    for (int64_t n : {int64_t{1}, chunkEdge - 1, chunkEdge, 3 * chunkEdge + 7})
        set.ChangeBit(n, TxbHugeSet::SetOp);
    EXPECT_EQ(set.Highest(), 3 * chunkEdge + 7);
    EXPECT_TRUE(set.TestBit(chunkEdge - 1));
    EXPECT_TRUE(set.TestBit(chunkEdge));
    EXPECT_FALSE(set.TestBit(chunkEdge + 1));
    EXPECT_FALSE(set.TestBit(2 * chunkEdge));  // a chunk that was only filled in
    set.ChangeBit(chunkEdge, TxbHugeSet::ToggleOp);
    EXPECT_FALSE(set.TestBit(chunkEdge));
    set.ChangeBit(1, TxbHugeSet::ClearOp);
    EXPECT_FALSE(set.TestBit(1));
    // Clearing below Highest leaves Highest unchanged. ClearAll resets it to -1, and the old
    // chunks read as zero afterwards.
    set.ChangeBit(5, TxbHugeSet::ClearOp);  // below the highest: the highest stays
    EXPECT_EQ(set.Highest(), 3 * chunkEdge + 7);

    set.ClearAll();
    EXPECT_EQ(set.Highest(), -1);
    EXPECT_FALSE(set.TestBit(3 * chunkEdge + 7));
    set.ChangeBit(2, TxbHugeSet::SetOp);
    EXPECT_FALSE(set.TestBit(chunkEdge - 1));  // cleared chunks read as zero
    EXPECT_FALSE(set.TestBit(3));              // above the new highest
    EXPECT_TRUE(set.TestBit(2));
}

TEST(FileNames, ExtensionsFoldersAndPadding) {
    // A default extension is added only when the name has none. A dot inside a folder name, as in
    // DATA.V2, does not count.
    EXPECT_EQ(WithDefaultExtension("JOB", ".DBF"), "JOB.DBF");
    EXPECT_EQ(WithDefaultExtension("JOB.dbf", ".DBF"), "JOB.dbf");
    EXPECT_EQ(WithDefaultExtension("C:\\DATA.V2\\JOB", ".CDX"), "C:\\DATA.V2\\JOB.CDX");
    // BareFileName removes the folder, a drive prefix such as "C:", and only the last extension,
    // so "a.b.c" gives "a.b".
    EXPECT_EQ(BareFileName("C:\\Voskard\\JOB.DBF"), "JOB");
    EXPECT_EQ(BareFileName("/tmp/x.y/customer.dbf"), "customer");
    EXPECT_EQ(BareFileName("C:NAME"), "NAME");
    EXPECT_EQ(BareFileName("a.b.c"), "a.b");
    struct Parts {
        const char *path, *name, *folder, *extension, *asCdx;
    } cases[] = {
        {"/tmp/x.y/customer.dbf", "customer.dbf", "/tmp/x.y", ".dbf", "/tmp/x.y/customer.cdx"},
        {"/tmp/x.y/JOB", "JOB", "/tmp/x.y", "", "/tmp/x.y/JOB.cdx"},
        {"job.DBF", "job.DBF", "", ".DBF", "job.cdx"},
        {"C:\\DATA\\A.B.NDX", "A.B.NDX", "C:\\DATA", ".NDX", "C:\\DATA\\A.B.cdx"},
    };
    for (const Parts& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileNamePart(c.path), c.name);
        EXPECT_EQ(FolderOfFile(c.path), c.folder);
        EXPECT_EQ(FileExtension(c.path), c.extension);
        EXPECT_EQ(ReplaceExtension(c.path, ".cdx"), c.asCdx);
    }
    EXPECT_EQ(ReplaceExtension("/d/t.dbf", ""), "/d/t");
    // InFolderOf puts the second name in the first path's folder, or returns it bare when that
    // path has no folder.
    EXPECT_EQ(InFolderOf("/d/t.dbf", "i.ndx"), "/d/i.ndx");
    EXPECT_EQ(InFolderOf("t.dbf", "i.ndx"), "i.ndx");
    // PadZeroText pads on the right with the given character up to the length and never truncates.
    EXPECT_EQ(PadZeroText("AB", '0', 5), "AB000");
    EXPECT_EQ(PadZeroText("ABCDEF", ' ', 3), "ABCDEF");
}

TEST(FileNames, UniqueNamesNeverRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        // Names are eight characters long, and fifty in a row are all different.
        const std::string name = UniqueName();
        ASSERT_EQ(name.size(), 8u) << name;
        ASSERT_TRUE(seen.insert(name).second) << "repeated " << name;
    }
    // The first letter follows from today's month and day.
    int y, m, d;
    dates::DecodeDate(dates::Today(), y, m, d);
    // For month 3, day 5, c is 10305. 10305 % 26 is 9, so the first letter is 'J'.
    const int c = 10000 + 100 * m + d;
    EXPECT_EQ(UniqueName()[0], static_cast<char>('A' + c % 26));
}

}  // namespace

}  // namespace value_types_test
