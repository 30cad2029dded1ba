#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/xb_expr_nodes.h"
#include "engine/xb_expr_registry.h"
#include "engine/xb_expr_value.h"

class TxbVariant;

// One compiled xBase expression: the text is compiled once into a tree of nodes, which is then
// evaluated against the current record of the link's table as often as needed. Every failure
// raises EXbExpression.
class TxbExpHandler {
  public:
    // Deeper groups, calls or operator chains are refused with a message instead of recursing.
    static constexpr int kMaxDepth = 1000;

    // A non-empty text is compiled at once; compile errors raise from here.
    explicit TxbExpHandler(TxbExpUserLink* link, const std::string& text = std::string());
    ~TxbExpHandler();
    TxbExpHandler(const TxbExpHandler&) = delete;
    TxbExpHandler& operator=(const TxbExpHandler&) = delete;

    // Frees the old tree, clears ResultType and OperandCount, compiles the new text. An empty
    // text leaves no tree; a failed compile leaves none either.
    void Compile(const std::string& text);
    // Evaluates against the current record; Unknown without a tree.
    TxbValueType Evaluate();
    // Evaluates and stores the value as a typed key: Text as text, Number and DateTime as a
    // double, Date as the whole day, Boolean as a logical; other types store nothing and set
    // the result type to Unknown.
    void EvaluateToKey(TxbVariant& key);

    TxbValueType ResultType() const { return resultType_; }
    const TxbExpValue& Value() const { return value_; }
    // Canonical text of the tree; empty without one.
    std::string ExpressionText() const;
    // Names of the nodes whose NodeKind is `kind`, in order, each followed by ";" (17: the
    // table fields the expression reads).
    std::string NamesOfKind(int kind) const;
    bool HasTree() const { return root_ != nullptr; }

    TxbExpUserLink* Link() const { return link_; }
    int OperandCount() const { return operandCount_; }
    // Text comparison options, copied into the operators when the text is compiled.
    bool CaseInsensitive() const { return caseInsensitive_; }
    void SetCaseInsensitive(bool on) { caseInsensitive_ = on; }
    bool PartialCompare() const { return partialCompare_; }
    void SetPartialCompare(bool on) { partialCompare_ = on; }

    // One token of the compiler's intermediate form.
    struct Token {
        uint8_t marker = 0;                 // an operator code, or one of the operand markers below
        std::string text;                   // as written; a call's name
        std::string arguments;              // a call's argument text between its parentheses
        int precedence = 0;                 // operators
        TxbUserDefFieldVar* var = nullptr;  // named values, resolved while tokenizing
    };
    static constexpr uint8_t kCallMarker = 152;
    static constexpr uint8_t kNameMarker = 153;
    static constexpr uint8_t kGroupMarker = 154;
    static constexpr uint8_t kTextMarker = 155;
    static constexpr uint8_t kDateMarker = 156;
    static constexpr uint8_t kNumberMarker = 157;
    static constexpr uint8_t kLogicalMarker = 158;

  private:
    // Compiles one (sub)expression; `depth` counts the enclosing groups and calls.
    std::unique_ptr<TxbExpBaseObject> compileText(const std::string& text, int depth);
    std::vector<Token> Tokenize(const std::string& text);
    std::unique_ptr<TxbExpBaseObject> BuildTree(std::vector<Token>& tokens, int depth);
    std::unique_ptr<TxbExpBaseObject> buildCall(const Token& token, int depth);
    TxbUserDefFieldVar* lookupName(const std::string& name) const;
    // True when `alias` is the alias of the table this expression sees.
    bool namesOwnAlias(const std::string& alias) const;
    TxbUserDefFunction* lookupFunction(const std::string& name) const;

    TxbExpUserLink* link_;
    std::string source_;  // the text passed to Compile, for the syntax error
    std::unique_ptr<TxbExpBaseObject> root_;
    TxbExpValue value_;
    TxbValueType resultType_ = TxbValueType::Unknown;
    int operandCount_ = 0;
    bool caseInsensitive_ = false;
    bool partialCompare_ = true;
};
