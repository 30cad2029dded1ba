#pragma once

#include <string>

struct DocumentContext;
struct TPrintState;

// Certified-mail numbers: 20 digits (a ten-digit prefix, a nine-digit serial, a check digit)
// or 22 digits (three fixed parts of 2, 3 and 9 digits, a seven-digit serial, a check digit).
// A batch's pieces get the numbers that follow the batch number (the print state's
// BatchCertNumber, LastCertNumber and CertCount). Routines that read a serial raise the
// platform's conversion error (EConvertError) for a character that is no digit.

inline constexpr const char* kInvalidCertNumber = "Sorry!  Your Cert Number is invalid.";
// The longest number: 22 digits.
inline constexpr int kCertNumberMaxLength = 22;
// What a box for one takes: the longest number typed in groups of four, as the receipt prints
// it, with a blank between groups.
inline constexpr int kCertNumberBoxLength = kCertNumberMaxLength + (kCertNumberMaxLength - 1) / 4;

// The check digit over `digits` (all digits): three times the digits at odd positions from
// the left plus those at even positions, plus the check digit, make a multiple of ten.
char CertCheckDigit(const std::string& digits);

// A number typed for a batch or a mail log is usable: 20 digits ending in their check digit, or
// 22 digits, once the blanks of a number typed in groups (as the receipt prints it) are taken
// out of `number`. Otherwise shows kInvalidCertNumber as an error and returns false. Every
// command checks the number with it before any filter, job or write, and goes on with `number`
// as it is left.
bool AcceptCertNumber(std::string& number);
// The same test without a message.
bool CertNumberValid(const std::string& number);

// The 20-digit number of the batch prefix (the first ten characters of BatchCertNumber) and
// this serial.
std::string CheckCertNumber(const TPrintState& state, int serial);
// CheckCertNumber; but the CERTNO of the party in c.rli (the line being printed) when one is stored
// and `renumber` is off.
std::string GetCertNumber(DocumentContext& c, int serial, bool renumber);
// GetCertNumber; when that gives LastCertNumber, CertCount counts one more and the next
// serial's number is given instead.
std::string CalCertNumber(DocumentContext& c, int serial, bool renumber);
// CertCount counts one more; the 22-digit number of the current order's DMV2 with its serial
// advanced by CertCount.
std::string GetNextCertNumber(DocumentContext& c);
// The check digit over the first 21 characters of `t` (all digits), as a one-character text.
std::string CheckCertNumber22(const std::string& t);
