#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/xb_expr_value.h"

class TxbExpFunction;

// One function of the expression language. A single object serves every call of the function
// in every expression, so it keeps no state of its own between calls.
class TxbUserDefFunction {
  public:
    virtual ~TxbUserDefFunction() = default;
    virtual std::string FunctionName() const { return std::string(); }
    // Computes the function for the call node into the call's value slot and reports its type.
    virtual TxbValueType Execute(TxbExpFunction& call, TxbExpValue& slot);
};

// A named value: a global one (TRUE, FALSE, PI) or a table field. Names are upper case; one
// object may carry several names separated by ";".
class TxbUserDefFieldVar {
  public:
    explicit TxbUserDefFieldVar(std::string names, int width = 0);
    virtual ~TxbUserDefFieldVar() = default;
    TxbUserDefFieldVar(const TxbUserDefFieldVar&) = delete;
    TxbUserDefFieldVar& operator=(const TxbUserDefFieldVar&) = delete;

    const std::string& VarNames() const { return names_; }
    std::string VarName() const;  // the first name
    // 16 for named values; table fields answer 17.
    virtual int VarKind() const { return 16; }
    virtual TxbValueType VarValue(TxbExpValue& value);

    int Width() const { return width_; }
    int RefCount() const { return refCount_; }

  private:
    friend class TxbFieldVarReg;
    std::string names_;
    int width_;
    int refCount_ = 0;
};

// Functions by name, found regardless of letter case; duplicates are refused.
class TxbFunctionReg {
  public:
    // Stores the function under its FunctionName upper-cased and owns it. False when the name
    // is taken (the function is then dropped).
    bool Add(std::unique_ptr<TxbUserDefFunction> function);
    TxbUserDefFunction* Find(const std::string& name) const;
    size_t Count() const { return byName_.size(); }

  private:
    std::map<std::string, std::unique_ptr<TxbUserDefFunction>> byName_;
};

// Named values by name, found regardless of letter case. A value is stored once under each of
// its names; a taken name is skipped and makes Add answer false.
class TxbFieldVarReg {
  public:
    TxbFieldVarReg() = default;
    ~TxbFieldVarReg();
    TxbFieldVarReg(const TxbFieldVarReg&) = delete;
    TxbFieldVarReg& operator=(const TxbFieldVarReg&) = delete;

    bool Add(std::unique_ptr<TxbUserDefFieldVar> var);
    TxbUserDefFieldVar* Find(const std::string& name) const;

  private:
    std::map<std::string, TxbUserDefFieldVar*> byName_;
    std::vector<std::unique_ptr<TxbUserDefFieldVar>> owned_;
};

// The process-wide registries, filled on first use: the 56 library functions, and the named
// values TRUE, FALSE and PI.
TxbFunctionReg& FunctionRegistry();
TxbFieldVarReg& VariableRegistry();

// The bridge through which expressions see one table: its field variables and its
// table-bound functions. The link of an open table adds them; expressions look names up here
// after the global registries.
class TxbExpUserLink {
  public:
    TxbExpUserLink() = default;
    virtual ~TxbExpUserLink() = default;
    TxbExpUserLink(const TxbExpUserLink&) = delete;
    TxbExpUserLink& operator=(const TxbExpUserLink&) = delete;

    virtual TxbUserDefFunction* FindFunction(const std::string& name);
    // A plain name longer than 10 characters is looked up by its first 10 (the longest field
    // name of a table); a qualified name (ALIAS.FIELD) whole.
    virtual TxbUserDefFieldVar* FindVariable(const std::string& name);
    [[noreturn]] virtual void UnknownFunction(const std::string& name);

    bool AddFunction(std::unique_ptr<TxbUserDefFunction> function);
    bool AddVariable(std::unique_ptr<TxbUserDefFieldVar> var);

    // STR without a width writes its number in this width; negative means the width of STR's
    // first argument. Index tags set their format's value before they compile.
    int DefaultStrWidth() const { return defaultStrWidth_; }
    void SetDefaultStrWidth(int width) { defaultStrWidth_ = width; }

    // The alias that qualifies the table's field names (JOB in JOB->HOLD); empty for none.
    const std::string& Alias() const { return alias_; }
    void SetAlias(const std::string& alias) { alias_ = alias; }

  private:
    TxbFunctionReg functions_;
    TxbFieldVarReg variables_;
    int defaultStrWidth_ = 10;
    std::string alias_;
};
