#pragma once

#include <cstdint>
#include <string>

#include "xb_expr_nodes.h"
#include "xb_expr_registry.h"
#include "xb_expr_value.h"
#include "xb_text.h"

// Shared pieces of the function library: argument reading, safe number conversions and the
// registration of each group of functions.

constexpr double kXbPi = 3.1415926535897932385;
// No function builds a text longer than this (SPACE(1E9) is refused, not attempted).
constexpr int kXbMaxTextLength = 1 << 20;

void xbRegisterMathFunctions(TxbFunctionReg& registry);
void xbRegisterTextFunctions(TxbFunctionReg& registry);
void xbRegisterFormatFunctions(TxbFunctionReg& registry);
void xbRegisterDateFunctions(TxbFunctionReg& registry);
void xbRegisterLogicFunctions(TxbFunctionReg& registry);

// A required argument of the number family.
double xbNumberArg(TxbExpFunction& call, int index, TxbExpValue& slot);
// A required date argument (any of the number family).
double xbDateArg(TxbExpFunction& call, int index, TxbExpValue& slot);
// A required text argument (moved out of the slot).
std::string xbTextArg(TxbExpFunction& call, int index, TxbExpValue& slot);
// An optional number: true and `out` set when the argument is there and of the number family.
bool xbOptionalNumberArg(TxbExpFunction& call, int index, TxbExpValue& slot, double& out);

TxbValueType xbReturnNumber(TxbExpValue& slot, double x, const std::string& what);
TxbValueType xbReturnText(TxbExpValue& slot, std::string text);
TxbValueType xbReturnLogical(TxbExpValue& slot, bool b);

// Fraction cut toward zero, clamped into int range (no undefined conversion for 1E300).
int xbTruncated(double x);
// Nearest whole number, halves to the even neighbour, clamped into int range.
int xbRounded(double x);
// A day number from a number slot; 0 for the empty-date marker and out-of-range values.
int32_t xbDayOf(double x);
bool xbIsEmptyDateMarker(double x);
// Refuses a text length above kXbMaxTextLength for the named function.
void xbCheckTextLength(double length, const std::string& function);

// x written with `decimals` places, rounded half away from zero on its 15 significant digits,
// so 2.675 gives 2.68; "-" only for a nonzero result.
std::string xbFixedText(double x, int decimals);
