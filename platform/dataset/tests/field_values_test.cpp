/*
 * Tests how each field class of a memory table converts values. It covers text, numbers, currency,
 * booleans, dates and Variants, what null fields read as, and the exact message for each bad
 * value. It also checks the order of OnValidate and OnChange, and the native date-time
 * conversions. makeTypes builds one column per kind and leaves the table in append state, so each
 * test can write fields at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "error_text.h"
#include "mem_table.h"
#include "platform/dataset/field_classes.h"

namespace field_values_test {

namespace {
// Append leaves a fresh record in insert state, so every field starts null and can be written
// without calling Edit.
std::unique_ptr<TMemDataSet> makeTypes() {
    auto ds = std::make_unique<TMemDataSet>();
    ds->FieldDefs().Add("S", ftString, 5);
    ds->FieldDefs().Add("SI", ftSmallint);
    ds->FieldDefs().Add("I", ftInteger);
    ds->FieldDefs().Add("L", ftLargeint);
    ds->FieldDefs().Add("F", ftFloat);
    ds->FieldDefs().Add("C", ftCurrency);
    ds->FieldDefs().Add("B", ftBoolean);
    ds->FieldDefs().Add("D", ftDate);
    ds->FieldDefs().Add("T", ftDateTime);
    ds->FieldDefs().Add("M", ftMemo);
    ds->Open();
    ds->Append();
    return ds;
}

}  // namespace

TEST(FieldValues, NullFieldsReadAsTheirClassSays) {
    auto ds = makeTypes();
    // This loop covers every column, the memo included; SCOPED_TRACE names the field when a check
    // fails.
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TField& f = ds->Fields(i);
        SCOPED_TRACE(f.FieldName());
        EXPECT_TRUE(f.IsNull());
        EXPECT_TRUE(f.Value().IsNull());
        EXPECT_EQ(f.AsString(), "");
    }
    // The numeric classes read null as zero through every numeric accessor, while the text field
    // below raises on AsInteger.
    for (const char* name : {"SI", "I", "L", "F", "C"}) {
        EXPECT_EQ(ds->FieldByName(name).AsInteger(), 0) << name;
        EXPECT_EQ(ds->FieldByName(name).AsFloat(), 0) << name;
        EXPECT_EQ(ds->FieldByName(name).AsCurrency(), Currency()) << name;
    }
    EXPECT_FALSE(ds->FieldByName("B").AsBoolean());
    EXPECT_FALSE(ds->FieldByName("S").AsBoolean());
    EXPECT_EQ(ds->FieldByName("D").AsDateTime(), 0);
    EXPECT_EQ(ds->FieldByName("T").AsDateTime(), 0);
    // A text field without a value is no number.
    EXPECT_EQ(ErrorText([&] { ds->FieldByName("S").AsInteger(); }),
              "'' is not a valid integer value");
}

TEST(FieldValues, TypedWritesReadBackThroughEveryAccessor) {
    auto ds = makeTypes();
    TField& s = ds->FieldByName("S");
    s.SetAsString("ABCDE   ");  // blanks beyond the size may go
    EXPECT_EQ(s.AsString(), "ABCDE");
    s.SetAsInteger(42);
    EXPECT_EQ(s.AsInteger(), 42);
    // An empty string stores null, here and in the integer field below.
    s.SetAsString("");
    EXPECT_TRUE(s.IsNull());
    s.SetAsString("yes");
    EXPECT_TRUE(s.AsBoolean());

    TField& i = ds->FieldByName("I");
    i.SetAsString(" 17 ");
    EXPECT_EQ(i.AsInteger(), 17);
    EXPECT_EQ(i.AsString(), "17");
    EXPECT_EQ(i.Value(), Variant(int64_t{17}));
    // 2.5 lies exactly halfway, so it goes to the even neighbour, 2, not to 3.
    i.SetAsFloat(2.5);  // halves to even
    EXPECT_EQ(i.AsInteger(), 2);
    i.SetAsString("");
    EXPECT_TRUE(i.IsNull());

    TField& l = ds->FieldByName("L");
    l.SetAsLargeInt(int64_t{1} << 40);
    EXPECT_EQ(l.AsLargeInt(), int64_t{1} << 40);

    TField& f = ds->FieldByName("F");
    f.SetAsString("12.5");
    EXPECT_DOUBLE_EQ(f.AsFloat(), 12.5);
    EXPECT_EQ(f.AsString(), "12.5");
    EXPECT_EQ(f.AsInteger(), 12);

    TField& c = ds->FieldByName("C");
    c.SetAsCurrency(Currency::fromUnits(1234567));  // 123.4567
    EXPECT_EQ(c.AsCurrency(), Currency::fromUnits(1234567));
    EXPECT_EQ(c.Value(), Variant(Currency::fromUnits(1234567)));
    // As a double, 0.1 + 0.2 is slightly above 0.3; currency keeps four decimals, so the stored
    // value is exactly 3000 units.
    c.SetAsFloat(0.1 + 0.2);
    EXPECT_EQ(c.AsCurrency(), Currency::fromUnits(3000));

    TField& b = ds->FieldByName("B");
    struct {
        const char* text;
        bool value;
    } bools[] = {{"T", true}, {"true", true}, {"F", false}, {"fAlSe", false}};
    for (const auto& k : bools) {
        b.SetAsString(k.text);
        EXPECT_EQ(b.AsBoolean(), k.value) << k.text;
        EXPECT_EQ(b.AsString(), k.value ? "True" : "False");
    }

    TField& d = ds->FieldByName("D");
    // The text is month/day/year. Single digits are accepted and written back padded to two
    // digits.
    d.SetAsString("3/5/2024");
    EXPECT_EQ(d.AsString(), "03/05/2024");
    TDateTime march5;
    ASSERT_TRUE(dates::TryEncodeDate(2024, 3, 5, march5));
    EXPECT_EQ(d.AsDateTime(), march5);
    d.SetAsDateTime(march5 + 0.75);  // a date field keeps the day only
    EXPECT_EQ(d.AsDateTime(), march5);
    EXPECT_EQ(d.Value(), Variant::fromDateTime(march5));

    TField& t = ds->FieldByName("T");
    t.SetAsDateTime(march5 + 0.75);
    EXPECT_NEAR(t.AsDateTime(), march5 + 0.75, 1e-9);
    EXPECT_EQ(t.AsString(), "03/05/2024 18:00:00");
    t.SetAsDateTime(-1.0);  // 29 December 1899, the "no paid date" mark, is a real value
    EXPECT_FALSE(t.IsNull());
    EXPECT_EQ(t.AsString(), "12/29/1899");

    // Values set through Variant dispatch on their kind.
    ds->FieldByName("I").SetValue(Variant("33"));
    EXPECT_EQ(ds->FieldByName("I").AsInteger(), 33);
    ds->FieldByName("I").SetValue(Variant());
    EXPECT_TRUE(ds->FieldByName("I").IsNull());
    // After Post the record keeps each field's last value: S still holds "yes" and D the bare day.
    ds->Post();
    EXPECT_EQ(ds->FieldByName("S").AsString(), "yes");
    EXPECT_EQ(ds->FieldByName("D").AsDateTime(), march5);
}

// Each case writes or reads one bad value. ErrorText turns the exception into its message, or into
// "" if nothing is raised.
TEST(FieldValues, BadValuesFailWithTheirMessages) {
    auto ds = makeTypes();
    struct Case {
        std::function<void()> write;
        const char* message;
    } cases[] = {
        {[&] { ds->FieldByName("I").SetAsString("12x"); }, "'12x' is not a valid integer value"},
        {[&] { ds->FieldByName("F").SetAsString("1,5"); },
         "'1,5' is not a valid floating point value"},
        {[&] { ds->FieldByName("D").SetAsString("02/30/2024"); },
         "'02/30/2024' is not a valid date"},
        {[&] { ds->FieldByName("T").SetAsString("noon"); }, "'noon' is not a valid date and time"},
        {[&] { ds->FieldByName("B").SetAsString("maybe"); },
         "'maybe' is not a valid boolean value"},
        {[&] { ds->FieldByName("SI").SetAsInteger(40000); },
         "40000 is not a valid value for field 'SI'. The allowed range is -32768 to 32767"},
        {[&] { ds->FieldByName("I").SetAsFloat(1e12); },
         "1000000000000 is not a valid value for field 'I'. The allowed range is -2147483648 to "
         "2147483647"},
        {[&] { ds->FieldByName("B").SetAsInteger(1); }, "Cannot access field 'B' as type Integer"},
        {[&] { ds->FieldByName("D").AsBoolean(); }, "Cannot access field 'D' as type Boolean"},
        {[&] { ds->FieldByName("F").SetAsFloat(NAN); },
         "'NAN' is not a valid floating point value"},
        {[&] { ds->FieldByName("ZZ"); }, "Field 'ZZ' not found"},
        {[&] { ds->FieldByName("S").SetAsString("ABCDEF"); }, "Value too long for field S"},
    };
    // Because all fields are still null afterwards, each check runs before anything is stored.
    for (const auto& c : cases) EXPECT_EQ(ErrorText(c.write), c.message);
    // None of them wrote anything.
    for (int i = 0; i < ds->FieldCount(); ++i) EXPECT_TRUE(ds->Fields(i).IsNull());
}

// OnValidate sees the new value through the field before OnChange runs. A throw keeps the old
// value, 5, and skips OnChange, so only the accepted write is counted.
TEST(FieldValues, OnValidateSeesTheNewValueAndCanRefuseIt) {
    auto ds = makeTypes();
    TField& i = ds->FieldByName("I");
    std::vector<int> seen;
    i.OnValidate = [&](TField& f) {
        seen.push_back(f.AsInteger());
        if (f.AsInteger() < 0) throw EDatabaseError("negative");
    };
    int changes = 0;
    i.OnChange = [&](TField&) { ++changes; };
    i.SetAsInteger(5);
    EXPECT_THROW(i.SetAsInteger(-1), EDatabaseError);
    EXPECT_EQ(i.AsInteger(), 5);
    EXPECT_EQ(seen, (std::vector<int>{5, -1}));
    EXPECT_EQ(changes, 1);
}

TEST(FieldValues, DateTimeTextAndNativeFormats) {
    TDateTime noon;
    // Seconds may be left out. A value with no time part is written back as the date alone.
    ASSERT_TRUE(datenative::TextToDateTime("3/5/2024 12:30", noon));
    EXPECT_EQ(datenative::DateTimeToText(noon), "03/05/2024 12:30:00");
    ASSERT_TRUE(datenative::TextToDateTime(" 03/05/2024 ", noon));
    EXPECT_EQ(datenative::DateTimeToText(noon), "03/05/2024");
    for (const char* bad : {"", "1/1/2024 25:00", "1/1/2024 10:61", "1/1/2024 10", "1/1/2024x",
                            "1/1/2024 10:00:00 pm"}) {
        TDateTime v;
        EXPECT_FALSE(datenative::TextToDateTime(bad, v)) << bad;
    }
    // Native forms: 30 December 1899 is time-stamp day 693594; times count in milliseconds.
    struct Case {
        TDateTime value;
        int32_t stampDay;
    } cases[] = {{0, 693594}, {-1, 693593}, {45356.75, 738950}, {-693593, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(datenative::DateTimeToStampDate(c.value), c.stampDay) << c.value;
        EXPECT_EQ(datenative::DateTimeToMSecs(c.value),
                  (c.stampDay + (c.value - std::floor(c.value))) * 86400000.0);
        EXPECT_EQ(datenative::MSecsToDateTime(datenative::DateTimeToMSecs(c.value)), c.value);
    }
}

}  // namespace field_values_test
