/*
 * Keeps the column and index definition lists and supplies the name comparison and ";"-list
 * splitting they use. A column definition becomes a field object through CreateFieldOfType, which
 * gets the definition's name, number and required flag. Lookups by name walk the list in order
 * with SameName, so the first of two equal names wins.
 */
#include "platform/dataset/field_defs.h"

#include "platform/dataset/field_classes.h"

std::unique_ptr<TField> TFieldDef::CreateField() const {
    auto field = CreateFieldOfType(DataType, Size);
    // A type with no field class (ftUnknown) yields no field rather than a bare one.
    if (!field) return nullptr;
    field->SetFieldName(Name);
    field->SetFieldNo(FieldNo);
    field->SetRequired(Required);
    return field;
}

TFieldDef& TFieldDefs::Add(const std::string& name, TFieldType type, int size, bool required) {
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.Required = required;
    // The number is taken before the push, so the first definition gets 1 and the rest follow
    // adding order. Duplicate names are not refused. The returned reference into the vector holds
    // only until the next Add.
    def.FieldNo = Count() + 1;
    items_.push_back(std::move(def));
    return items_.back();
}

int TFieldDefs::IndexOf(const std::string& name) const {
    for (int i = 0; i < Count(); ++i) {
        if (SameName(items_[i].Name, name)) return i;
    }
    return -1;
}

const TFieldDef* TFieldDefs::Find(const std::string& name) const {
    int i = IndexOf(name);
    return i < 0 ? nullptr : &items_[i];
}

TIndexDef& TIndexDefs::Add(const std::string& name, const std::string& fields,
                           TIndexOptions options) {
    TIndexDef def;
    def.Name = name;
    def.Options = options;
    // With ixExpression the text goes to Expression and Fields stays empty; otherwise the reverse.
    if (options & ixExpression) {
        def.Expression = fields;
    } else {
        def.Fields = fields;
    }
    items_.push_back(std::move(def));
    return items_.back();
}

const TIndexDef* TIndexDefs::Find(const std::string& name) const {
    for (const auto& d : items_) {
        if (SameName(d.Name, name)) return &d;
    }
    return nullptr;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only ASCII letters are folded, so "id" equals "ID", while other bytes must match
        // exactly.
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

std::vector<std::string> SplitFieldNames(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    // The loop uses "<=" so a final piece after the last ";" is still read. Example "A; ;B;":
    // pieces "A", " ", "B", "" give ["A", "B"], since blank and empty pieces are dropped.
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string name = list.substr(start, end - start);
        size_t b = name.find_first_not_of(' ');
        size_t e = name.find_last_not_of(' ');
        if (b != std::string::npos) names.push_back(name.substr(b, e - b + 1));
        start = end + 1;
    }
    return names;
}
