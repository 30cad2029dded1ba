#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xb_expr_registry.h"
#include "xb_expr_value.h"

class TxbExpHandler;

// Operator codes; they are also the token markers of the compiler.
enum class TxbExpOpCode : uint8_t {
    Equal = 129,
    NotEqual = 130,
    Greater = 131,
    Less = 132,
    GreaterEqual = 133,
    LessEqual = 134,
    InString = 135,
    ExactlyEqual = 136,  // never produced: "==" is plain equality
    Plus = 137,
    Minus = 138,
    Times = 139,
    Divide = 140,
    Power = 141,
    And = 144,
    Or = 145,
    Not = 146,
};

// One node of a compiled expression. A node owns its two children.
class TxbExpBaseObject {
  public:
    TxbExpBaseObject(uint8_t kind, TxbValueType type, int width)
        : kind_(kind), type_(type), width_(width) {}
    virtual ~TxbExpBaseObject() = default;
    TxbExpBaseObject(const TxbExpBaseObject&) = delete;
    TxbExpBaseObject& operator=(const TxbExpBaseObject&) = delete;

    virtual std::string NodeName() const { return NodeText(); }
    virtual int NodeKind() const { return -1; }
    // Canonical text of the subtree.
    virtual std::string NodeText() const = 0;
    // Appends NodeName and ";" for every node of the subtree whose NodeKind is `kind`.
    virtual void CollectNames(int kind, std::string& out) const;
    // Evaluates the subtree into `value` and reports its type.
    virtual TxbValueType NodeValue(TxbExpValue& value) = 0;

    uint8_t Kind() const { return kind_; }
    TxbValueType ValueType() const { return type_; }
    int Width() const { return width_; }
    // Levels of nodes from here down; the compiler bounds it so that no recursion runs deep.
    int Height() const { return height_; }

    TxbExpBaseObject* Left() const { return left_.get(); }
    TxbExpBaseObject* Right() const { return right_.get(); }
    void SetLeft(std::unique_ptr<TxbExpBaseObject> node);
    void SetRight(std::unique_ptr<TxbExpBaseObject> node);

  protected:
    void raiseHeight(int childHeight);
    uint8_t kind_;
    TxbValueType type_;
    int width_;
    int height_ = 1;
    std::unique_ptr<TxbExpBaseObject> left_;
    std::unique_ptr<TxbExpBaseObject> right_;
};

// A parenthesised group; the inner tree is the right child (none for "()").
class TxbExpContainer : public TxbExpBaseObject {
  public:
    explicit TxbExpContainer(std::unique_ptr<TxbExpBaseObject> inner);
    std::string NodeText() const override;
    TxbValueType NodeValue(TxbExpValue& value) override;
};

class TxbExpOperator : public TxbExpBaseObject {
  public:
    TxbExpOperator(TxbExpOpCode code, int precedence, bool caseInsensitive, bool partialCompare);
    std::string NodeText() const override;
    TxbValueType NodeValue(TxbExpValue& value) override;

    TxbExpOpCode Code() const { return code_; }
    int Precedence() const { return precedence_; }
    void MarkReduced() { kind_ = 2; }
    // "^", ".AND.", "in string", ...
    static const char* CanonicalText(TxbExpOpCode code);
    // Below (negative), equal (0) or above (positive), with the handler's text options.
    int CompareText(const TxbExpValue& left, const TxbExpValue& right) const;

  private:
    TxbValueType numberOperation(const TxbExpValue& left, TxbValueType leftType,
                                 const TxbExpValue& right, TxbValueType rightType,
                                 TxbExpValue& value) const;
    TxbValueType textOperation(const TxbExpValue& left, const TxbExpValue& right,
                               TxbValueType rightType, TxbExpValue& value) const;
    TxbValueType logicalOperation(const TxbExpValue& left, const TxbExpValue& right,
                                  TxbExpValue& value) const;
    [[noreturn]] void invalidFor(const char* what) const;

    TxbExpOpCode code_;
    int precedence_;
    bool caseInsensitive_;
    bool partialCompare_;
};

// A function call: the function object and the argument trees it owns.
class TxbExpFunction : public TxbExpBaseObject {
  public:
    TxbExpFunction(TxbExpHandler* handler, TxbUserDefFunction* function,
                   std::vector<std::unique_ptr<TxbExpBaseObject>> arguments);
    std::string NodeName() const override;
    std::string NodeText() const override;
    void CollectNames(int kind, std::string& out) const override;
    TxbValueType NodeValue(TxbExpValue& value) override;

    // Evaluates argument `index` (from 0) into `slot` and reports its type; `Empty` without
    // touching the slot when the call has no such argument. Raises "%s needed for Argument %d
    // of %s" when the type does not fit `expected` (Any fits everything).
    TxbValueType Argument(int index, TxbValueType expected, TxbExpValue& slot);
    // Width of argument `index`'s node; 10 when there is no such argument.
    int ArgumentWidth(int index) const;
    int ArgumentCount() const { return static_cast<int>(arguments_.size()); }
    TxbExpUserLink* Link() const;

  private:
    TxbExpHandler* handler_;
    TxbUserDefFunction* function_;
    std::vector<std::unique_ptr<TxbExpBaseObject>> arguments_;
};

// A named value (a table field or TRUE, FALSE, PI).
class TxbExpFieldvar : public TxbExpBaseObject {
  public:
    TxbExpFieldvar(TxbExpHandler* handler, TxbUserDefFieldVar* var);
    std::string NodeName() const override;
    int NodeKind() const override { return var_->VarKind(); }
    std::string NodeText() const override;
    TxbValueType NodeValue(TxbExpValue& value) override;

  private:
    TxbUserDefFieldVar* var_;
};

class TxbExpTextLit : public TxbExpBaseObject {
  public:
    explicit TxbExpTextLit(std::string text);
    std::string NodeText() const override;
    TxbValueType NodeValue(TxbExpValue& value) override;

  private:
    std::string text_;
};

class TxbExpNumLit : public TxbExpBaseObject {
  public:
    // `written` is the literal as it stands in the expression.
    explicit TxbExpNumLit(const std::string& written);
    std::string NodeText() const override;
    TxbValueType NodeValue(TxbExpValue& value) override;
    double Number() const { return number_; }

  private:
    double number_;
    int decimals_;
};

class TxbExpDateLit : public TxbExpBaseObject {
  public:
    explicit TxbExpDateLit(int32_t day);
    std::string NodeText() const override;
    TxbValueType NodeValue(TxbExpValue& value) override;

  private:
    int32_t day_;
};

class TxbExpBlnLit : public TxbExpBaseObject {
  public:
    explicit TxbExpBlnLit(bool value);
    std::string NodeText() const override;
    TxbValueType NodeValue(TxbExpValue& value) override;

  private:
    bool value_;
};
