/*
 * Holds the nodes of a parsed expression tree. Each node can carry left and right children and a
 * height one above its tallest child; functions keep an argument list instead. NodeText rebuilds
 * expression text from a node, NodeValue writes its value into a TxbExpValue and returns its type,
 * and CollectNames walks the tree gathering names of nodes of one kind.
 */
#include "xb_expr_nodes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "xb_date.h"
#include "xb_error.h"
#include "xb_expr_handler.h"
#include "xb_expr_literal.h"

// Names are gathered in order: left subtree, node, right subtree, each followed by ';', so a name
// used twice appears twice.
void TxbExpBaseObject::CollectNames(int kind, std::string& out) const {
    if (left_) left_->CollectNames(kind, out);
    if (NodeKind() == kind) out += NodeName() + ";";
    if (right_) right_->CollectNames(kind, out);
}

// The height only ever grows; replacing a child with a lower one leaves it as it was.
void TxbExpBaseObject::raiseHeight(int childHeight) {
    height_ = std::max(height_, childHeight + 1);
}

void TxbExpBaseObject::SetLeft(std::unique_ptr<TxbExpBaseObject> node) {
    if (node) raiseHeight(node->Height());
    left_ = std::move(node);
}

void TxbExpBaseObject::SetRight(std::unique_ptr<TxbExpBaseObject> node) {
    if (node) raiseHeight(node->Height());
    right_ = std::move(node);
}

// The inner node is held as the right child, so a container adds one level of height.
TxbExpContainer::TxbExpContainer(std::unique_ptr<TxbExpBaseObject> inner)
    : TxbExpBaseObject(0, TxbValueType::Unknown, 0) {
    SetRight(std::move(inner));
}

std::string TxbExpContainer::NodeText() const {
    return "(" + (right_ ? right_->NodeText() : std::string()) + ")";
}

// An empty container yields a cleared value of type Empty.
TxbValueType TxbExpContainer::NodeValue(TxbExpValue& value) {
    if (!right_) {
        value.Clear();
        return TxbValueType::Empty;
    }
    return right_->NodeValue(value);
}

TxbExpFunction::TxbExpFunction(TxbExpHandler* handler, TxbUserDefFunction* function,
                               std::vector<std::unique_ptr<TxbExpBaseObject>> arguments)
    : TxbExpBaseObject(4, TxbValueType::Unknown, 0),
      handler_(handler),
      function_(function),
      arguments_(std::move(arguments)) {
    // A function's height comes from its tallest argument.
    for (const auto& a : arguments_) raiseHeight(a->Height());
}

std::string TxbExpFunction::NodeName() const { return function_->FunctionName(); }

std::string TxbExpFunction::NodeText() const {
    std::string text = function_->FunctionName() + "(";
    for (size_t i = 0; i < arguments_.size(); ++i) {
        if (i) text += ",";
        text += arguments_[i]->NodeText();
    }
    return text + ")";
}

void TxbExpFunction::CollectNames(int kind, std::string& out) const {
    // The function's own name comes before its arguments' names.
    if (NodeKind() == kind) out += NodeName() + ";";
    for (const auto& a : arguments_) a->CollectNames(kind, out);
}

TxbValueType TxbExpFunction::NodeValue(TxbExpValue& value) {
    value.Clear();
    return function_->Execute(*this, value);
}

// An index outside the arguments yields Empty. Expected takes the type asked for, and any two
// number types match each other. A mismatch reports the 1-based position, so index 0 is argument
// "1".
TxbValueType TxbExpFunction::Argument(int index, TxbValueType expected, TxbExpValue& slot) {
    TxbValueType t = TxbValueType::Empty;
    if (index >= 0 && index < ArgumentCount()) t = arguments_[index]->NodeValue(slot);
    if (t == TxbValueType::Expected) t = expected;
    if (expected == TxbValueType::Any || t == expected ||
        (xbIsNumberFamily(t) && xbIsNumberFamily(expected)))
        return t;
    throw EXbExpression(
        XbMsg::NeededForArgument,
        {xbValueTypeName(expected), std::to_string(index + 1), function_->FunctionName()});
}

int TxbExpFunction::ArgumentWidth(int index) const {
    // A missing argument reports a width of 10.
    if (index < 0 || index >= ArgumentCount()) return 10;
    return arguments_[index]->Width();
}

TxbExpUserLink* TxbExpFunction::Link() const { return handler_ ? handler_->Link() : nullptr; }

// The handler is not needed: the variable reads its own value.
TxbExpFieldvar::TxbExpFieldvar(TxbExpHandler*, TxbUserDefFieldVar* var)
    : TxbExpBaseObject(5, TxbValueType::Unknown, var->Width()), var_(var) {}

std::string TxbExpFieldvar::NodeName() const { return var_->VarName(); }

std::string TxbExpFieldvar::NodeText() const { return var_->VarName(); }

TxbValueType TxbExpFieldvar::NodeValue(TxbExpValue& value) { return var_->VarValue(value); }

// The width is the length of the text.
TxbExpTextLit::TxbExpTextLit(std::string text)
    : TxbExpBaseObject(6, TxbValueType::Text, static_cast<int>(text.size())),
      text_(std::move(text)) {}

std::string TxbExpTextLit::NodeText() const {
    // A literal read from an expression never holds all three delimiters.
    try {
        return xbTextLiteral(text_);
    } catch (const EXbExpression&) {
        // If no delimiter fits, double quotes are used as they are.
        return '"' + text_ + '"';
    }
}

TxbValueType TxbExpTextLit::NodeValue(TxbExpValue& value) {
    value.SetText(text_);
    return TxbValueType::Text;
}

namespace {

// Sign, digits and at most one period, with at least one digit; anything else reads as 0.
double readNumber(const std::string& written) {
    size_t i = 0, digits = 0, periods = 0;
    if (i < written.size() && (written[i] == '+' || written[i] == '-')) ++i;
    for (; i < written.size(); ++i) {
        if (written[i] == '.') {
            ++periods;
        } else {
            ++digits;
        }
    }
    if (digits == 0 || periods > 1) return 0;
    return std::strtod(written.c_str(), nullptr);
}

int decimalsOf(const std::string& written) {
    // Counts the characters between the first period and a second one or the end: "3.14" gives 2,
    // and no period gives 0.
    size_t period = written.find('.');
    if (period == std::string::npos) return 0;
    size_t end = written.find('.', period + 1);
    return static_cast<int>((end == std::string::npos ? written.size() : end) - period - 1);
}

}  // namespace

// The width is the written length: "12.50" gives width 5, value 12.5 and 2 decimals.
TxbExpNumLit::TxbExpNumLit(const std::string& written)
    : TxbExpBaseObject(7, TxbValueType::Number, static_cast<int>(written.size())),
      number_(readNumber(written)),
      decimals_(decimalsOf(written)) {}

std::string TxbExpNumLit::NodeText() const {
    char buf[400];
    // Decimals are capped at 60; "12.50" is written back as "12.50".
    std::snprintf(buf, sizeof buf, "%.*f", std::min(decimals_, 60), number_);
    return buf;
}

TxbValueType TxbExpNumLit::NodeValue(TxbExpValue& value) {
    value.SetNumber(number_);
    return TxbValueType::Number;
}

TxbExpDateLit::TxbExpDateLit(int32_t day) : TxbExpBaseObject(8, TxbValueType::Date, 0), day_(day) {}

std::string TxbExpDateLit::NodeText() const { return "{" + xbDate().DayToLocal(day_) + "}"; }

TxbValueType TxbExpDateLit::NodeValue(TxbExpValue& value) {
    // A date is held as its day number with the Date type.
    value.SetNumber(day_);
    return TxbValueType::Date;
}

TxbExpBlnLit::TxbExpBlnLit(bool value)
    : TxbExpBaseObject(9, TxbValueType::Boolean, 0), value_(value) {}

std::string TxbExpBlnLit::NodeText() const { return value_ ? ".T." : ".F."; }

TxbValueType TxbExpBlnLit::NodeValue(TxbExpValue& value) {
    value.SetLogical(value_);
    return TxbValueType::Boolean;
}
