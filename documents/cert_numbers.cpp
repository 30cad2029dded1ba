/*
 * Builds, checks and advances certified-mail numbers. CertCheckDigit is the shared weighted sum.
 * The 20-digit numbers join the batch prefix, a nine-digit serial and the check digit. The
 * 22-digit numbers advance the serial held in characters 15 to 21 of the order's DMV2.
 * CalCertNumber and GetNextCertNumber both count in the print state's CertCount, so their results
 * depend on earlier calls in the same batch.
 */
#include "documents/cert_numbers.h"

#include <algorithm>

#include "data/data_module.h"
#include "data/order.h"
#include "data/rli.h"
#include "data/text_helpers.h"
#include "documents/document_context.h"
#include "platform/core/exception.h"
#include "platform/dataset/db_error.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

namespace {

constexpr size_t kShortLength = 20;
constexpr size_t kLongLength = 22;

bool allDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Characters `from` (1-based) to `from + count - 1` of `number` as a whole number.
long long serialOf(const std::string& number, size_t from, size_t count) {
    // substr stops at the end of the text. When `from` lies beyond the end, nothing is read and
    // the conversion error is raised, as it is for any non-digit.
    const std::string digits = number.size() >= from ? number.substr(from - 1, count) : "";
    if (digits.empty() || !allDigits(digits))
        throw EConvertError(dbFormat(dbmsg::InvalidInteger, {digits}));
    return std::stoll(digits);
}

// The last `width` characters of the serial written with leading zeros.
std::string serialText(long long serial, int width) {
    // The zeros go in front and the last `width` characters are kept. For example, 42 at width 7
    // gives "0000042", while a serial longer than `width` loses its leading digits.
    return Right(std::string(width, '0') + std::to_string(serial), width);
}

}  // namespace

char CertCheckDigit(const std::string& digits) {
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (digits[i] < '0' || digits[i] > '9')
            throw EConvertError(dbFormat(dbmsg::InvalidInteger, {digits}));
        sum += (digits[i] - '0') * (i % 2 == 0 ? 3 : 1);  // position i + 1 odd: weight 3
    }
    // Worked example: for "12", the sum is 1×3 + 2×1 = 5, and (10 - 5) % 10 = 5 gives '5'. A sum
    // that is already a multiple of ten gives '0', not a tenth value.
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

bool CertNumberValid(const std::string& number) {
    if (!allDigits(number)) return false;
    // For 22 digits, only the length and the digits are tested here. The check digit is tested
    // only for 20-digit numbers.
    if (number.size() == kLongLength) return true;
    return number.size() == kShortLength &&
           CertCheckDigit(number.substr(0, kShortLength - 1)) == number.back();
}

bool AcceptCertNumber(std::string& number) {
    // The blanks are removed in place, so the caller keeps the stripped text even when the number
    // is rejected.
    number.erase(std::remove(number.begin(), number.end(), ' '), number.end());
    if (CertNumberValid(number)) return true;
    ui::error(ui::fromAnsi(kInvalidCertNumber));
    return false;
}

std::string CheckCertNumber(const TPrintState& state, int serial) {
    const std::string body = Left(state.BatchCertNumber, 10) + serialText(serial, 9);
    return body + CertCheckDigit(body);
}

std::string GetCertNumber(DocumentContext& c, int serial, bool renumber) {
    const std::string& stored = c.rli.CertNo;
    if (IsBlank(stored) || renumber) return CheckCertNumber(c.state, serial);
    return stored;
}

std::string CalCertNumber(DocumentContext& c, int serial, bool renumber) {
    std::string n = GetCertNumber(c, serial, renumber);
    // Only one step is taken: the serial + 1 number is not compared with LastCertNumber again.
    if (n == c.state.LastCertNumber) {
        ++c.state.CertCount;
        n = GetCertNumber(c, serial + 1, renumber);
    }
    return n;
}

std::string GetNextCertNumber(DocumentContext& c) {
    ++c.state.CertCount;
    const std::string& s = c.order.DMV2;
    const std::string fixed = s.substr(0, std::min<size_t>(s.size(), 14));
    // CertCount is raised before use, so the first call gives the stored serial + 1. The first 14
    // characters are kept and the 7-digit serial follows, which makes a 21-character body.
    const std::string body = fixed + serialText(serialOf(s, 15, 7) + c.state.CertCount, 7);
    return body + CheckCertNumber22(body + "0");
}

std::string CheckCertNumber22(const std::string& t) {
    // A text shorter than 21 characters raises the conversion error, just as a non-digit within
    // the first 21 does.
    if (t.size() < kLongLength - 1) throw EConvertError(dbFormat(dbmsg::InvalidInteger, {t}));
    return std::string(1, CertCheckDigit(t.substr(0, kLongLength - 1)));
}
