/*
 * Field classes that translate between the dataset's native value bytes and strings, integers,
 * floats, currency, dates, booleans and blobs. Each getter reads with GetData into a local of the
 * type's native width and returns "", 0 or false when the field is null. Each setter checks range
 * or format and then writes with SetData. Blank text clears numeric and date fields. Blob fields
 * skip GetData and go through a stream the dataset creates for each call. CreateFieldOfType picks
 * the class for a TFieldType.
 */
#include "platform/dataset/field_classes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/number_format.h"
#include "platform/dataset/dataset.h"

namespace {
// True for empty text too, since find_first_not_of finds nothing there.
bool isBlankText(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }
}  // namespace

// TStringField.

TStringField::TStringField(int size) : TField(ftString, size) { SetTransliterate(true); }

std::string TStringField::AsString() const {
    std::vector<char> buf(Size() + 1, '\0');
    if (!GetData(buf.data())) return "";
    // Terminated again after GetData, so the text never runs past Size() characters, whatever
    // bytes the dataset copied in.
    buf[Size()] = '\0';
    // Translation runs in place; the false here and the true in SetAsString select opposite
    // directions.
    if (Transliterate() && DataSet()) DataSet()->Translate(buf.data(), buf.data(), false);
    return std::string(buf.data());
}

void TStringField::SetAsString(const std::string& value) {
    // The whole text goes to the dataset, which refuses what does not fit its column rather
    // than cutting it.
    std::vector<char> text(value.begin(), value.end());
    text.push_back('\0');
    if (Transliterate() && DataSet()) {
        // The converted buffer has the same size as the source text, terminator included.
        std::vector<char> converted(text.size(), '\0');
        DataSet()->Translate(text.data(), converted.data(), true);
        SetData(converted.data());
    } else {
        SetData(text.data());
    }
}

int32_t TStringField::AsInteger() const {
    // Parsed as 64-bit first, so text such as "3000000000" raises InvalidInteger instead of
    // wrapping.
    int64_t v = AsLargeInt();
    if (v < INT32_MIN || v > INT32_MAX) {
        throw EConvertError(dbFormat(dbmsg::InvalidInteger, {AsString()}));
    }
    return static_cast<int32_t>(v);
}

int64_t TStringField::AsLargeInt() const {
    std::string s = AsString();
    int64_t v;
    if (!TextToInt64(s, v)) throw EConvertError(dbFormat(dbmsg::InvalidInteger, {s}));
    return v;
}

double TStringField::AsFloat() const {
    std::string s = AsString();
    double v;
    if (!numbers::TryStrToFloat(s, v)) throw EConvertError(dbFormat(dbmsg::InvalidFloat, {s}));
    return v;
}

void TStringField::SetAsFloat(double value) { SetAsString(numbers::FloatToStr(value)); }

// Currency is written as the text its Variant produces.
void TStringField::SetAsCurrency(Currency value) { SetAsString(Variant(value).AsString()); }

TDateTime TStringField::AsDateTime() const {
    std::string s = AsString();
    TDateTime d;
    if (!datenative::TextToDateTime(s, d)) {
        throw EConvertError(dbFormat(dbmsg::InvalidDateTime, {s}));
    }
    return d;
}

void TStringField::SetAsDateTime(TDateTime value) {
    SetAsString(datenative::DateTimeToText(value));
}

bool TStringField::AsBoolean() const {
    std::string s = AsString();
    // Only the first character counts: "yes", "T" and "true" are true; "", "no" and "1" are false.
    return !s.empty() && (s[0] == 'T' || s[0] == 't' || s[0] == 'Y' || s[0] == 'y');
}

Variant TStringField::Value() const {
    if (IsNull()) return Variant();
    return Variant(AsString());
}

// TIntegerField.

TIntegerField::TIntegerField(TFieldType type, int64_t min, int64_t max)
    : TField(type, 0), min_(min), max_(max) {}

// The width of the stored integer; ftInteger and any other type fall to 4 bytes.
int TIntegerField::DataSize() const {
    switch (DataType()) {
        case ftSmallint:
            return 2;
        case ftLargeint:
            return 8;
        default:
            return 4;
    }
}

int64_t TIntegerField::AsLargeInt() const {
    switch (DataType()) {
        case ftSmallint: {
            int16_t v = 0;
            // Each branch reads into a variable of the native width, so a Smallint never has 8
            // bytes written into a 2-byte local; null reads as 0.
            return GetData(&v) ? v : 0;
        }
        case ftLargeint: {
            int64_t v = 0;
            return GetData(&v) ? v : 0;
        }
        default: {
            int32_t v = 0;
            return GetData(&v) ? v : 0;
        }
    }
}

void TIntegerField::SetAsLargeInt(int64_t value) {
    // Checked before narrowing, so the static_cast below never wraps: if max_ were 100, 101 raises
    // "101 is not a valid value for field ...".
    if (value < min_ || value > max_) {
        RangeError(std::to_string(value), std::to_string(min_), std::to_string(max_));
    }
    switch (DataType()) {
        case ftSmallint: {
            int16_t v = static_cast<int16_t>(value);
            SetData(&v);
            break;
        }
        case ftLargeint:
            SetData(&value);
            break;
        default: {
            int32_t v = static_cast<int32_t>(value);
            SetData(&v);
            break;
        }
    }
}

std::string TIntegerField::AsString() const {
    if (IsNull()) return "";
    return std::to_string(AsLargeInt());
}

void TIntegerField::SetAsString(const std::string& value) {
    // Blank text, including "", makes the field null rather than failing to parse.
    if (isBlankText(value)) {
        Clear();
        return;
    }
    int64_t v;
    if (!TextToInt64(value, v)) throw EConvertError(dbFormat(dbmsg::InvalidInteger, {value}));
    SetAsLargeInt(v);
}

void TIntegerField::SetAsFloat(double value) {
    // nearbyint follows the current rounding mode, by default to nearest even, so 2.5 becomes 2
    // and 3.5 becomes 4. The isfinite test catches NaN, which would pass both range comparisons.
    double r = std::nearbyint(value);
    if (!std::isfinite(r) || r < static_cast<double>(min_) || r > static_cast<double>(max_)) {
        RangeError(numbers::FloatToStr(value), std::to_string(min_), std::to_string(max_));
    }
    SetAsLargeInt(static_cast<int64_t>(r));
}

Variant TIntegerField::Value() const {
    if (IsNull()) return Variant();
    return Variant(AsLargeInt());
}

// TFloatField.

double TFloatField::AsFloat() const {
    double v = 0;
    return GetData(&v) ? v : 0;
}

void TFloatField::SetAsFloat(double value) {
    // Infinity and NaN are refused, so any float written here is finite.
    if (!std::isfinite(value)) {
        throw EConvertError(dbFormat(dbmsg::InvalidFloat, {numbers::FloatToStr(value)}));
    }
    SetData(&value);
}

std::string TFloatField::AsString() const {
    double v = 0;
    if (!GetData(&v)) return "";
    return numbers::FloatToStr(v);
}

void TFloatField::SetAsString(const std::string& value) {
    if (isBlankText(value)) {
        Clear();
        return;
    }
    double v;
    if (!numbers::TryStrToFloat(value, v))
        throw EConvertError(dbFormat(dbmsg::InvalidFloat, {value}));
    SetAsFloat(v);
}

int64_t TFloatField::AsLargeInt() const {
    double r = std::nearbyint(AsFloat());
    // These bounds sit inside the int64 limits of about ±9.22e18, so the cast below stays defined.
    if (r < -9.2e18 || r > 9.2e18) {
        throw EConvertError(dbFormat(dbmsg::InvalidInteger, {AsString()}));
    }
    return static_cast<int64_t>(r);
}

int32_t TFloatField::AsInteger() const {
    int64_t v = AsLargeInt();
    // The value is rounded to 64-bit first, so 2147483647.4 gives 2147483647 while 2147483648
    // raises.
    if (v < INT32_MIN || v > INT32_MAX) {
        throw EConvertError(dbFormat(dbmsg::InvalidInteger, {AsString()}));
    }
    return static_cast<int32_t>(v);
}

Variant TFloatField::Value() const {
    if (IsNull()) return Variant();
    return Variant(AsFloat());
}

Variant TCurrencyField::Value() const {
    if (IsNull()) return Variant();
    return Variant(AsCurrency());
}

// TBooleanField.

bool TBooleanField::AsBoolean() const {
    // Stored as a 16-bit 0 or 1; null and 0 both read as false.
    int16_t v = 0;
    return GetData(&v) && v != 0;
}

void TBooleanField::SetAsBoolean(bool value) {
    int16_t v = value ? 1 : 0;
    SetData(&v);
}

std::string TBooleanField::AsString() const {
    int16_t v = 0;
    if (!GetData(&v)) return "";
    return v ? "True" : "False";
}

void TBooleanField::SetAsString(const std::string& value) {
    // Only empty text clears: unlike the numeric fields, " " is not treated as blank here and
    // raises InvalidBoolean.
    if (value.empty()) {
        Clear();
        return;
    }
    auto beginsWord = [&](const char* word) {
        // Accepts value when it is a case-insensitive prefix of word: "f", "FAL" and "false" match
        // "False", while "Falsely" is too long.
        if (value.size() > std::strlen(word)) return false;
        for (size_t i = 0; i < value.size(); ++i) {
            char c = value[i];
            // ASCII case folding: lowercase letters move down 32 to uppercase.
            if (c >= 'a' && c <= 'z') c -= 32;
            char w = word[i];
            if (w >= 'a' && w <= 'z') w -= 32;
            if (c != w) return false;
        }
        return true;
    };
    // The two words differ in their first letter, so the order of the tests never changes the
    // result.
    if (beginsWord("False")) {
        SetAsBoolean(false);
    } else if (beginsWord("True")) {
        SetAsBoolean(true);
    } else {
        throw EConvertError(dbFormat(dbmsg::InvalidBoolean, {value}));
    }
}

Variant TBooleanField::Value() const {
    if (IsNull()) return Variant();
    return Variant(AsBoolean());
}

// TDateTimeField.

int TDateTimeField::DataSize() const {
    // A date keeps only a 32-bit day number; a date-and-time keeps a double of milliseconds.
    return DataType() == ftDate ? static_cast<int>(sizeof(int32_t)) : sizeof(double);
}

TDateTime TDateTimeField::AsDateTime() const {
    if (DataType() == ftDate) {
        int32_t day = 0;
        // Null reads as 0, which is TDateTime day 0.
        return GetData(&day) ? datenative::StampDateToDateTime(day) : 0;
    }
    double msecs = 0;
    return GetData(&msecs) ? datenative::MSecsToDateTime(msecs) : 0;
}

void TDateTimeField::SetAsDateTime(TDateTime value) {
    if (!std::isfinite(value)) {
        throw EConvertError(dbFormat(dbmsg::InvalidDateTime, {numbers::FloatToStr(value)}));
    }
    if (DataType() == ftDate) {
        // The time of day is dropped: 2.75 is stored as day 2 + 693594 = 693596.
        int32_t day = datenative::DateTimeToStampDate(value);
        SetData(&day);
    } else {
        double msecs = datenative::DateTimeToMSecs(value);
        SetData(&msecs);
    }
}

std::string TDateTimeField::AsString() const {
    if (IsNull()) return "";
    TDateTime d = AsDateTime();
    // Date fields print the date alone, while date-and-time fields add " hh:nn:ss" when the time
    // is not midnight.
    return DataType() == ftDate ? dates::DateToStr(d) : datenative::DateTimeToText(d);
}

void TDateTimeField::SetAsString(const std::string& value) {
    if (isBlankText(value)) {
        Clear();
        return;
    }
    TDateTime d;
    if (!datenative::TextToDateTime(value, d)) {
        // The message says date or date and time, following the field's type.
        const char* msg = DataType() == ftDate ? dbmsg::InvalidDate : dbmsg::InvalidDateTime;
        throw EConvertError(dbFormat(msg, {value}));
    }
    SetAsDateTime(d);
}

Variant TDateTimeField::Value() const {
    if (IsNull()) return Variant();
    return Variant::fromDateTime(AsDateTime());
}

// TBlobField.

std::string TBlobField::AsString() const {
    // Each call opens its own read stream from the dataset; the const_cast is there because
    // CreateBlobStream takes a non-const field.
    auto stream = DataSet()->CreateBlobStream(const_cast<TBlobField&>(*this), bmRead);
    return stream->ReadAll();
}

void TBlobField::SetAsString(const std::string& value) {
    auto stream = DataSet()->CreateBlobStream(*this, bmWrite);
    stream->Write(value.data(), static_cast<int64_t>(value.size()));
    // The whole value is written before Commit, so a failing Write throws before anything is
    // committed.
    stream->Commit();
}

Variant TBlobField::Value() const {
    if (IsNull()) return Variant();
    return Variant(AsString());
}

void TBlobField::LoadFromStream(TStream& source) {
    auto stream = DataSet()->CreateBlobStream(*this, bmWrite);
    stream->CopyFrom(source, 0);
    stream->Commit();
}

void TBlobField::SaveToStream(TStream& target) const {
    auto stream = DataSet()->CreateBlobStream(const_cast<TBlobField&>(*this), bmRead);
    target.CopyFrom(*stream, 0);
}

void TBlobField::LoadFromFile(const std::string& path) {
    TMemoryStream file;
    // The file is read fully into memory before any blob stream opens, so an unreadable file
    // raises CannotOpenFile without touching the field.
    if (!file.LoadFromFile(path)) DatabaseErrorFmt(dbmsg::CannotOpenFile, {path});
    LoadFromStream(file);
}

void TBlobField::SaveToFile(const std::string& path) const {
    TMemoryStream file;
    // The blob is copied into memory first, so CannotCreateFile can only arise after the field's
    // contents have been read.
    SaveToStream(file);
    if (!file.SaveToFile(path)) DatabaseErrorFmt(dbmsg::CannotCreateFile, {path});
}

int64_t TBlobField::BlobSize() const {
    auto stream = DataSet()->CreateBlobStream(const_cast<TBlobField&>(*this), bmRead);
    // Opens a read stream only to take its size, so each call costs one stream creation.
    return stream->Size();
}

TMemoField::TMemoField() : TBlobField(ftMemo) { SetTransliterate(true); }

// Field classes by type.

std::unique_ptr<TField> CreateFieldOfType(TFieldType type, int size) {
    // ftUnknown and values outside the enum give nullptr, which callers must check before use.
    switch (type) {
        case ftString:
            return std::make_unique<TStringField>(size);
        case ftSmallint:
            return std::make_unique<TSmallintField>();
        case ftInteger:
            return std::make_unique<TIntegerField>();
        case ftLargeint:
            return std::make_unique<TLargeintField>();
        case ftBoolean:
            return std::make_unique<TBooleanField>();
        case ftFloat:
            return std::make_unique<TFloatField>();
        case ftCurrency:
            return std::make_unique<TCurrencyField>();
        case ftDate:
            return std::make_unique<TDateField>();
        case ftDateTime:
            return std::make_unique<TDateTimeField>();
        case ftMemo:
            return std::make_unique<TMemoField>();
        case ftBlob:
            return std::make_unique<TBlobField>();
        case ftUnknown:
            break;
    }
    return nullptr;
}

// ftUnknown and any value outside the enum give "Unknown".
const char* FieldTypeName(TFieldType type) {
    switch (type) {
        case ftString:
            return "String";
        case ftSmallint:
            return "Smallint";
        case ftInteger:
            return "Integer";
        case ftLargeint:
            return "Largeint";
        case ftBoolean:
            return "Boolean";
        case ftFloat:
            return "Float";
        case ftCurrency:
            return "Currency";
        case ftDate:
            return "Date";
        case ftDateTime:
            return "DateTime";
        case ftMemo:
            return "Memo";
        case ftBlob:
            return "Blob";
        case ftUnknown:
            break;
    }
    return "Unknown";
}
