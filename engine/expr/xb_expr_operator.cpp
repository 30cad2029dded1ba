/*
 * Evaluates an operator node by computing its right subtree, then its left, checking that the two
 * result types agree, and passing the pair to one of three workers chosen by type: logical, number
 * family or text. In every worker a comparison is reduced to an order of below, equal or above,
 * and compareResult turns that order into the logical result, so the six comparison codes behave
 * alike for every type. Text comparison ignores trailing blanks and follows the case and
 * partial-compare flags fixed when the node is built.
 */
#include <cmath>

#include "xb_error.h"
#include "xb_expr_nodes.h"
#include "xb_fctn.h"
#include "xb_text.h"

// Evaluation of the operators: type rules, arithmetic, and the exact and partial text
// comparison.

namespace {

// Only the six ordering codes count here; InString, although it also gives a logical, is handled
// on its own by textOperation.
bool isComparison(TxbExpOpCode c) {
    return c == TxbExpOpCode::Equal || c == TxbExpOpCode::NotEqual || c == TxbExpOpCode::Greater ||
           c == TxbExpOpCode::Less || c == TxbExpOpCode::GreaterEqual ||
           c == TxbExpOpCode::LessEqual;
}

// The comparison operators applied to below (<0), equal (0) or above (>0).
bool compareResult(TxbExpOpCode c, int order) {
    switch (c) {
        case TxbExpOpCode::Equal:
            return order == 0;
        case TxbExpOpCode::NotEqual:
            return order != 0;
        case TxbExpOpCode::Greater:
            return order > 0;
        case TxbExpOpCode::Less:
            return order < 0;
        case TxbExpOpCode::GreaterEqual:
            return order >= 0;
        case TxbExpOpCode::LessEqual:
            return order <= 0;
        // A code that is not a comparison gives false; the workers only call this after
        // isComparison has accepted the code.
        default:
            return false;
    }
}

}  // namespace

// Kind 3 marks an operator that is not yet reduced (MarkReduced sets 2); the result type stays
// Unknown until evaluation.
TxbExpOperator::TxbExpOperator(TxbExpOpCode code, int precedence, bool caseInsensitive,
                               bool partialCompare)
    : TxbExpBaseObject(3, TxbValueType::Unknown, 0),
      code_(code),
      precedence_(precedence),
      caseInsensitive_(caseInsensitive),
      partialCompare_(partialCompare) {}

const char* TxbExpOperator::CanonicalText(TxbExpOpCode code) {
    switch (code) {
        case TxbExpOpCode::Equal:
            return "=";
        case TxbExpOpCode::NotEqual:
            return "#";
        case TxbExpOpCode::Greater:
            return ">";
        case TxbExpOpCode::Less:
            return "<";
        case TxbExpOpCode::GreaterEqual:
            return ">=";
        case TxbExpOpCode::LessEqual:
            return "<=";
        case TxbExpOpCode::InString:
            return "in string";
        case TxbExpOpCode::ExactlyEqual:
            return "==";
        case TxbExpOpCode::Plus:
            return "+";
        case TxbExpOpCode::Minus:
            return "-";
        case TxbExpOpCode::Times:
            return "*";
        case TxbExpOpCode::Divide:
            return "/";
        case TxbExpOpCode::Power:
            return "^";
        case TxbExpOpCode::And:
            return ".AND.";
        case TxbExpOpCode::Or:
            return ".OR.";
        case TxbExpOpCode::Not:
            return ".NOT.";
    }
    // Reached only for a byte outside the named codes, such as 142, which then prints as nothing.
    return "";
}

// Children are joined with no spaces, so A plus B prints as "A+B" and a NOT node with no left
// child as ".NOT.B".
std::string TxbExpOperator::NodeText() const {
    return (left_ ? left_->NodeText() : std::string()) + CanonicalText(code_) +
           (right_ ? right_->NodeText() : std::string());
}

void TxbExpOperator::invalidFor(const char* what) const {
    throw EXbExpression(XbMsg::ValueRequiredInvalid, {what});
}

// A node needs a right child, and also a left one unless it is NOT, which is unary and reads only
// its right side.
TxbValueType TxbExpOperator::NodeValue(TxbExpValue& value) {
    if (!right_ || (!left_ && code_ != TxbExpOpCode::Not))
        throw EXbExpression(XbMsg::TargetValueMissing, {CanonicalText(code_)});
    // Right first, then left; both always (AND and OR do not stop early).
    TxbExpValue right, left;
    TxbValueType rightType = right_->NodeValue(right);
    // NOT returns before the left side is touched, so a NOT node never evaluates a left child.
    if (code_ == TxbExpOpCode::Not) {
        if (rightType != TxbValueType::Boolean) invalidFor("assigned");
        value.SetLogical(!right.Logical());
        return TxbValueType::Boolean;
    }
    TxbValueType leftType = left_->NodeValue(left);
    // Two number-family types such as Date and Number count as matching; any other pair must be
    // the very same type, so Text against Memo is refused.
    bool numbers = xbIsNumberFamily(leftType) && xbIsNumberFamily(rightType);
    if (leftType != rightType && !numbers) throw EXbExpression(XbMsg::SidesDoNotMatch, {});
    // The order of tests matters: Boolean is handled first, then the number family, then Text, and
    // Memo or Empty fall through to the error.
    if (rightType == TxbValueType::Boolean) return logicalOperation(left, right, value);
    if (numbers) return numberOperation(left, leftType, right, rightType, value);
    if (rightType == TxbValueType::Text) return textOperation(left, right, rightType, value);
    // Memo values and values without a type have no operators.
    invalidFor("assigned");
}

// Only =, #, .AND. and .OR. apply to two logicals; InString and the ordering comparisons land in
// the default error.
TxbValueType TxbExpOperator::logicalOperation(const TxbExpValue& left, const TxbExpValue& right,
                                              TxbExpValue& value) const {
    bool l = left.Logical(), r = right.Logical();
    switch (code_) {
        case TxbExpOpCode::Equal:
            value.SetLogical(l == r);
            break;
        case TxbExpOpCode::NotEqual:
            value.SetLogical(l != r);
            break;
        case TxbExpOpCode::And:
            value.SetLogical(l && r);
            break;
        case TxbExpOpCode::Or:
            value.SetLogical(l || r);
            break;
        case TxbExpOpCode::Plus:
        case TxbExpOpCode::Minus:
        case TxbExpOpCode::Times:
        case TxbExpOpCode::Divide:
        case TxbExpOpCode::Power:
            // invalidFor never returns, so there is no fall-through into the default case.
            invalidFor("number");
        default:
            invalidFor("assigned");
    }
    return TxbValueType::Boolean;
}

// Both sides are read as doubles, so Integer and Date values take part as plain numbers.
TxbValueType TxbExpOperator::numberOperation(const TxbExpValue& left, TxbValueType,
                                             const TxbExpValue& right, TxbValueType rightType,
                                             TxbExpValue& value) const {
    double l = left.Number(), r = right.Number();
    if (isComparison(code_)) {
        double diff = l - r;
        // The difference is reduced to its sign; for example 3 < 5 gives diff -2, order -1, and
        // Less returns true.
        value.SetLogical(compareResult(code_, diff < 0 ? -1 : (diff > 0 ? 1 : 0)));
        return TxbValueType::Boolean;
    }
    double result = 0;
    switch (code_) {
        case TxbExpOpCode::Plus:
            result = l + r;
            break;
        case TxbExpOpCode::Minus:
            result = l - r;
            break;
        case TxbExpOpCode::Times:
            result = l * r;
            break;
        case TxbExpOpCode::Divide:
            if (r == 0) throw EXbExpression(XbMsg::DivisionByZero, {});
            result = l / r;
            break;
        case TxbExpOpCode::Power: {
            // The exponent is cut to a whole number; a negative one divides.
            int n = xbTruncated(r);
            // Zero raised to a negative power would divide by zero, so it is refused before pow is
            // called; 2 ^ -1.7 truncates to n = -1 and gives 0.5.
            if (n < 0 && l == 0) throw EXbExpression(XbMsg::DivisionByZero, {});
            // n = 0 gives 1 directly, including for 0 ^ 0.
            result = n == 0 ? 1.0 : std::pow(l, n);
            break;
        }
        default:
            invalidFor("assigned");
    }
    xbReturnNumber(value, result, CanonicalText(code_));
    return rightType;  // LIEN - 30 is a Number, 30 + LIEN a Date
}

TxbValueType TxbExpOperator::textOperation(const TxbExpValue& left, const TxbExpValue& right,
                                           TxbValueType rightType, TxbExpValue& value) const {
    // Text comparisons go through CompareText, so they share its trailing-blank, case and wildcard
    // rules.
    if (isComparison(code_)) {
        value.SetLogical(compareResult(code_, CompareText(left, right)));
        return TxbValueType::Boolean;
    }
    const std::string& l = left.Text();
    const std::string& r = right.Text();
    switch (code_) {
        case TxbExpOpCode::InString:
            // The left text is searched for inside the right one: "AB" in string "XABY" is true,
            // and an empty left side is always false.
            value.SetLogical(!l.empty() && r.find(l) != std::string::npos);
            return TxbValueType::Boolean;
        case TxbExpOpCode::Plus:
            value.SetText(l + r);
            return rightType;
        case TxbExpOpCode::Minus: {
            // The left side's trailing blanks move behind the joined text.
            std::string joined = xbTrimRight(l) + r;
            // Example: "AB  " - "CD" trims to "AB", joins to "ABCD", then pads back to length 6 as
            // "ABCD  ".
            joined.resize(l.size() + r.size(), ' ');
            value.SetText(std::move(joined));
            return rightType;
        }
        default:
            invalidFor("assigned");
    }
}

int TxbExpOperator::CompareText(const TxbExpValue& left, const TxbExpValue& right) const {
    // An unassigned value and an empty text both count as empty, and an empty side sorts below any
    // non-empty one.
    bool leftEmpty = !left.IsAssigned() || left.Text().empty();
    bool rightEmpty = !right.IsAssigned() || right.Text().empty();
    if (leftEmpty && rightEmpty) return 0;
    if (leftEmpty) return -1;
    if (rightEmpty) return 1;
    // Trailing blanks are dropped before comparing, so "AB " equals "AB"; leading blanks still
    // count.
    std::string l = xbTrimRight(left.Text()), r = xbTrimRight(right.Text());
    if (caseInsensitive_) {
        l = xbUpperCase(l);
        r = xbUpperCase(r);
    }
    // With partial compare on, a right side that starts or ends with '*' acts as a pattern; a
    // mismatch reports below, so Greater is false for it.
    if (partialCompare_ && !r.empty() && (r.front() == '*' || r.back() == '*'))
        return WildcardMatch(r, l) ? 0 : -1;
    // The raw result of xbCompareExact is narrowed to -1, 0 or 1 to fit compareResult.
    int c = xbCompareExact(l, r);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
