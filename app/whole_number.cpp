/*
 * Converts between text and int: parsing goes through the platform's 64-bit reader with an int
 * range check, and formatting adds thousands separators.
 */
#include "app/whole_number.h"

#include <limits>

#include "platform/core/exception.h"
#include "platform/core/format_float.h"
#include "platform/dataset/db_error.h"
#include "platform/dataset/variant.h"
#include "platform/ui/ansi_text.h"

std::optional<int> parseWholeNumber(const std::string& text) {
    int64_t value = 0;
    // Read as 64-bit first, so a value just outside int, such as 2147483648, is rejected instead
    // of wrapping.
    if (!TextToInt64(text, value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

int wholeNumber(const QString& text, bool thousands) {
    QString digits = text;
    if (thousands) digits.remove(',');
    const std::optional<int> value = parseWholeNumber(ui::toAnsi(digits));
    // The message quotes the box's text as typed, commas included.
    if (!value) throw EConvertError(dbFormat(dbmsg::InvalidInteger, {ui::toAnsi(text)}));
    return *value;
}

QString withThousands(int value) {
    return QString::fromStdString(numbers::FormatFloat(",0", value));
}
