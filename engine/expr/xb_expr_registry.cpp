/*
 * Keeps the name tables through which compiled expressions find their functions and named values,
 * and defines the built-in values TRUE, FALSE and PI. Names are matched without regard to case,
 * because both tables store and look up upper-cased keys. A named value can answer to several
 * names separated by ';', each kept as its own entry pointing at one owned object whose reference
 * count says how many names it holds. The process-wide registries are filled on first use, and
 * TxbExpUserLink forwards its lookups and additions to the two tables it holds.
 */
#include "xb_expr_registry.h"

#include "xb_error.h"
#include "xb_fctn.h"
#include "xb_text.h"

// The default function gives no value: the slot is cleared and Empty reported.
TxbValueType TxbUserDefFunction::Execute(TxbExpFunction&, TxbExpValue& slot) {
    slot.Clear();
    return TxbValueType::Empty;
}

// Names are upper-cased here once, so the registry can store them as they are and only the lookup
// key needs upper-casing.
TxbUserDefFieldVar::TxbUserDefFieldVar(std::string names, int width)
    : names_(xbUpperCase(names)), width_(width) {}

// The first name of a ';' list is the one shown, so "DATE;D" gives "DATE".
std::string TxbUserDefFieldVar::VarName() const { return names_.substr(0, names_.find(';')); }

TxbValueType TxbUserDefFieldVar::VarValue(TxbExpValue& value) {
    value.Clear();
    return TxbValueType::Empty;
}

bool TxbFunctionReg::Add(std::unique_ptr<TxbUserDefFunction> function) {
    if (!function) return false;
    std::string key = xbUpperCase(function->FunctionName());
    // A second function under a name already present is not stored, and Add reports false.
    return byName_.emplace(std::move(key), std::move(function)).second;
}

TxbUserDefFunction* TxbFunctionReg::Find(const std::string& name) const {
    auto it = byName_.find(xbUpperCase(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

TxbFieldVarReg::~TxbFieldVarReg() {
    // Each name entry took one reference when it was stored, so each entry gives one back.
    for (auto& entry : byName_) --entry.second->refCount_;
}

bool TxbFieldVarReg::Add(std::unique_ptr<TxbUserDefFieldVar> var) {
    if (!var) return false;
    bool all = true;
    const std::string& names = var->VarNames();
    size_t start = 0;
    // Using <= lets the last name, after the final ';', be read too; empty pieces such as the
    // middle of "A;;B" are skipped.
    while (start <= names.size()) {
        size_t end = names.find(';', start);
        if (end == std::string::npos) end = names.size();
        std::string name = names.substr(start, end - start);
        if (!name.empty()) {
            // A name already taken by another value is left with the earlier one and makes the
            // result false, while the value's other names are still stored.
            if (byName_.emplace(name, var.get()).second) {
                ++var->refCount_;
            } else {
                all = false;
            }
        }
        start = end + 1;
    }
    // A value none of whose names could be stored is not kept.
    if (var->refCount_ > 0) owned_.push_back(std::move(var));
    return all;
}

TxbUserDefFieldVar* TxbFieldVarReg::Find(const std::string& name) const {
    auto it = byName_.find(xbUpperCase(name));
    return it == byName_.end() ? nullptr : it->second;
}

namespace {

class TxbSDVTrue : public TxbUserDefFieldVar {
  public:
    TxbSDVTrue() : TxbUserDefFieldVar("TRUE") {}
    TxbValueType VarValue(TxbExpValue& value) override {
        value.SetLogical(true);
        return TxbValueType::Boolean;
    }
};

class TxbSDVFalse : public TxbUserDefFieldVar {
  public:
    TxbSDVFalse() : TxbUserDefFieldVar("FALSE") {}
    TxbValueType VarValue(TxbExpValue& value) override {
        value.SetLogical(false);
        return TxbValueType::Boolean;
    }
};

class TxbSDVPi : public TxbUserDefFieldVar {
  public:
    TxbSDVPi() : TxbUserDefFieldVar("PI") {}
    TxbValueType VarValue(TxbExpValue& value) override {
        value.SetNumber(kXbPi);
        return TxbValueType::Number;
    }
};

}  // namespace

// Both statics are set up once, on the first call, so the built-in values are in place before any
// lookup returns.
TxbFieldVarReg& VariableRegistry() {
    static TxbFieldVarReg registry;
    static const bool filled = [] {
        registry.Add(std::make_unique<TxbSDVTrue>());
        registry.Add(std::make_unique<TxbSDVFalse>());
        registry.Add(std::make_unique<TxbSDVPi>());
        return true;
    }();
    (void)filled;
    return registry;
}

// The five library groups are registered on the first call only; later calls return the filled
// table.
TxbFunctionReg& FunctionRegistry() {
    static TxbFunctionReg registry;
    static const bool filled = [] {
        xbRegisterMathFunctions(registry);
        xbRegisterTextFunctions(registry);
        xbRegisterFormatFunctions(registry);
        xbRegisterDateFunctions(registry);
        xbRegisterLogicFunctions(registry);
        return true;
    }();
    (void)filled;
    return registry;
}

TxbUserDefFunction* TxbExpUserLink::FindFunction(const std::string& name) {
    return functions_.Find(name);
}

TxbUserDefFieldVar* TxbExpUserLink::FindVariable(const std::string& name) {
    // A name without '.' that is longer than 10 characters is looked up by its first 10, so
    // "CUSTOMERNAME" finds "CUSTOMERNA".
    if (name.find('.') == std::string::npos && name.size() > 10)
        return variables_.Find(name.substr(0, 10));
    return variables_.Find(name);
}

// Raises NoFunctionFor with the name and never returns.
void TxbExpUserLink::UnknownFunction(const std::string& name) {
    throw EXbExpression(XbMsg::NoFunctionFor, {name});
}

bool TxbExpUserLink::AddFunction(std::unique_ptr<TxbUserDefFunction> function) {
    return functions_.Add(std::move(function));
}

bool TxbExpUserLink::AddVariable(std::unique_ptr<TxbUserDefFieldVar> var) {
    return variables_.Add(std::move(var));
}
