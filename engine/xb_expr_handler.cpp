/*
 * Compiles an expression text once into a node tree and evaluates it on demand. Compile trims the
 * text and checks its parenthesis depth. compileText then tokenizes each (sub)text, and BuildTree
 * turns the tokens into nodes, recursing into groups and call arguments one level deeper, then
 * folds operators by precedence into one root. Names and functions resolve through the global
 * registries first, then through the link. Without a link, names and table functions raise.
 * Evaluate and EvaluateToKey run the root against the current record and keep the value and its
 * type in the handler.
 */
#include "engine/xb_expr_handler.h"

#include "engine/xb_date.h"
#include "engine/xb_error.h"
#include "engine/xb_expr_scan.h"
#include "engine/xb_fctn.h"
#include "engine/xb_system.h"
#include "engine/xb_variant.h"

TxbExpHandler::TxbExpHandler(TxbExpUserLink* link, const std::string& text) : link_(link) {
    // An empty text leaves the handler without a tree until Compile is called.
    if (!text.empty()) Compile(text);
}

TxbExpHandler::~TxbExpHandler() = default;

void TxbExpHandler::Compile(const std::string& text) {
    root_.reset();
    value_.Clear();
    resultType_ = TxbValueType::Unknown;
    operandCount_ = 0;
    source_ = text;
    const std::string trimmed = xbTrimBoth(text);
    if (trimmed.empty()) return;
    // Refuse deep nesting before any recursion starts.
    if (xbParenDepth(trimmed) > kMaxDepth)
        throw EXbExpression(XbMsg::NestedTooDeep, {std::to_string(kMaxDepth)});
    try {
        root_ = compileText(trimmed, 0);
    } catch (...) {
        // root_ stays empty because it was reset above and the assignment never completed; the
        // count of the failed compile is dropped as well.
        operandCount_ = 0;
        throw;
    }
}

std::unique_ptr<TxbExpBaseObject> TxbExpHandler::compileText(const std::string& text, int depth) {
    // Guards the recursion itself, in addition to the parenthesis count done by Compile.
    if (depth > kMaxDepth) throw EXbExpression(XbMsg::NestedTooDeep, {std::to_string(kMaxDepth)});
    const std::string trimmed = xbTrimBoth(text);
    // An empty group or argument compiles to no node.
    if (trimmed.empty()) return nullptr;
    std::vector<Token> tokens = Tokenize(trimmed);
    return BuildTree(tokens, depth);
}

namespace {

void checkHeight(const TxbExpBaseObject& node) {
    if (node.Height() > TxbExpHandler::kMaxDepth)
        throw EXbExpression(XbMsg::NestedTooDeep, {std::to_string(TxbExpHandler::kMaxDepth)});
}

}  // namespace

std::unique_ptr<TxbExpBaseObject> TxbExpHandler::BuildTree(std::vector<Token>& tokens, int depth) {
    std::vector<std::unique_ptr<TxbExpBaseObject>> nodes;
    nodes.reserve(tokens.size());
    // Each token becomes one node. Operand tokens raise the operand count; operator tokens become
    // unreduced operators that take the current case and partial-compare options.
    for (Token& token : tokens) {
        std::unique_ptr<TxbExpBaseObject> node;
        switch (token.marker) {
            case kGroupMarker:
                node = std::make_unique<TxbExpContainer>(compileText(token.text, depth + 1));
                break;
            case kCallMarker:
                node = buildCall(token, depth);
                ++operandCount_;
                break;
            case kNameMarker:
                // Without a link no field can be read, so any name is an error.
                if (!link_) throw EXbExpression(XbMsg::FieldVarUnknown, {token.text});
                node = std::make_unique<TxbExpFieldvar>(this, token.var);
                ++operandCount_;
                break;
            case kTextMarker:
                node = std::make_unique<TxbExpTextLit>(std::move(token.text));
                ++operandCount_;
                break;
            case kDateMarker:
                node = std::make_unique<TxbExpDateLit>(xbDate().TextToDay(token.text));
                ++operandCount_;
                break;
            case kNumberMarker:
                node = std::make_unique<TxbExpNumLit>(token.text);
                ++operandCount_;
                break;
            case kLogicalMarker:
                node = std::make_unique<TxbExpBlnLit>(token.text == ".T.");
                ++operandCount_;
                break;
            default:
                node = std::make_unique<TxbExpOperator>(static_cast<TxbExpOpCode>(token.marker),
                                                        token.precedence, caseInsensitive_,
                                                        partialCompare_);
                break;
        }
        checkHeight(*node);
        nodes.push_back(std::move(node));
    }
    // Reduction: the operators of the strongest binding take their neighbours first; equal
    // precedence groups from the left.
    for (int precedence = 2; precedence <= 8 && nodes.size() > 1; ++precedence) {
        for (size_t i = 0; i < nodes.size();) {
            TxbExpBaseObject* node = nodes[i].get();
            // Only nodes of kind 3 are taken as operators here; every other node is skipped as an
            // operand.
            if (node->Kind() != 3) {
                ++i;
                continue;
            }
            auto* op = static_cast<TxbExpOperator*>(node);
            if (op->Precedence() != precedence) {
                ++i;
                continue;
            }
            // The right operand is taken first, because removing it does not move the operator's
            // own position.
            if (i + 1 < nodes.size()) {
                op->SetRight(std::move(nodes[i + 1]));
                nodes.erase(nodes.begin() + static_cast<long>(i) + 1);
            }
            // Not takes only a right operand. Other operators also take the left neighbour, which
            // slides the operator one place left, so i steps back.
            if (op->Code() != TxbExpOpCode::Not && i > 0) {
                op->SetLeft(std::move(nodes[i - 1]));
                nodes.erase(nodes.begin() + static_cast<long>(i) - 1);
                --i;
            }
            op->MarkReduced();
            checkHeight(*op);
            // Stay at the same place: the next operator of this precedence is to the right.
            ++i;
        }
    }
    // Leftover nodes mean operands with no operator joining them, e.g. "A B".
    if (nodes.size() > 1) throw EXbExpression(XbMsg::CannotEvaluate, {});
    return nodes.empty() ? nullptr : std::move(nodes.front());
}

std::unique_ptr<TxbExpBaseObject> TxbExpHandler::buildCall(const Token& token, int depth) {
    std::vector<std::unique_ptr<TxbExpBaseObject>> arguments;
    for (const std::string& part : xbSplitArguments(token.arguments)) {
        if (xbTrimBoth(part).empty()) continue;  // F(A,,B) has two arguments
        arguments.push_back(compileText(part, depth + 1));
    }
    // Arguments compile before the name is looked up, so an error in an argument raises before an
    // unknown function does.
    TxbUserDefFunction* function = lookupFunction(token.text);
    return std::make_unique<TxbExpFunction>(this, function, std::move(arguments));
}

TxbUserDefFieldVar* TxbExpHandler::lookupName(const std::string& name) const {
    const std::string upper = xbUpperCase(name);
    // A global named value such as TRUE wins over a table field of the same name.
    if (TxbUserDefFieldVar* var = VariableRegistry().Find(upper)) return var;
    return link_ ? link_->FindVariable(upper) : nullptr;
}

bool TxbExpHandler::namesOwnAlias(const std::string& alias) const {
    // The alias is compared upper-cased against the link's stored alias; an empty link alias
    // matches nothing.
    return link_ && !link_->Alias().empty() && xbUpperCase(alias) == link_->Alias();
}

TxbUserDefFunction* TxbExpHandler::lookupFunction(const std::string& name) const {
    const std::string upper = xbUpperCase(name);
    if (TxbUserDefFunction* f = FunctionRegistry().Find(upper)) return f;
    // Without a link only the global functions exist.
    if (!link_) throw EXbExpression(XbMsg::NoFunctionFor, {upper});
    if (TxbUserDefFunction* f = link_->FindFunction(upper)) return f;
    link_->UnknownFunction(upper);
    return nullptr;  // not reached: UnknownFunction raises
}

TxbValueType TxbExpHandler::Evaluate() {
    if (!root_) {
        value_.Clear();
        resultType_ = TxbValueType::Unknown;
        return resultType_;
    }
    // The type is reset first, so a node that raises leaves it Unknown.
    resultType_ = TxbValueType::Unknown;
    resultType_ = root_->NodeValue(value_);
    return resultType_;
}

void TxbExpHandler::EvaluateToKey(TxbVariant& key) {
    if (!root_) {
        key.SetText(std::string());
        resultType_ = TxbValueType::Unknown;
        return;
    }
    Evaluate();
    const bool keyType = resultType_ == TxbValueType::Text || resultType_ == TxbValueType::Number ||
                         resultType_ == TxbValueType::DateTime ||
                         resultType_ == TxbValueType::Date || resultType_ == TxbValueType::Boolean;
    if (!keyType) {
        resultType_ = TxbValueType::Unknown;
        return;
    }
    // An unassigned value leaves `key` unchanged while the result type stays set.
    if (!value_.IsAssigned()) return;
    switch (resultType_) {
        case TxbValueType::Text:
            key.SetText(value_.Text());
            break;
        case TxbValueType::Number:
        case TxbValueType::DateTime:
            key.SetNumber(value_.Number());
            break;
        case TxbValueType::Date:
            key.SetDay(xbDayOf(value_.Number()));  // the empty-date marker keys as no date
            break;
        default:
            key.SetLogical(value_.Logical());
            break;
    }
}

std::string TxbExpHandler::ExpressionText() const {
    return root_ ? root_->NodeText() : std::string();
}

std::string TxbExpHandler::NamesOfKind(int kind) const {
    std::string names;
    if (root_) root_->CollectNames(kind, names);
    return names;
}
