#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dataset/db_types.h"

class TField;

// The description of one column, from which the dataset makes its default field.
struct TFieldDef {
    std::string Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    bool Required = false;
    int FieldNo = 0;  // from 1, in definition order

    std::unique_ptr<TField> CreateField() const;
};

class TFieldDefs {
  public:
    TFieldDef& Add(const std::string& name, TFieldType type, int size = 0, bool required = false);
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    const TFieldDef& operator[](int i) const { return items_[i]; }
    // Position of the definition with that name (any letter case), -1 when there is none.
    int IndexOf(const std::string& name) const;
    const TFieldDef* Find(const std::string& name) const;

  private:
    std::vector<TFieldDef> items_;
};

// The description of one index order of a dataset.
struct TIndexDef {
    std::string Name;
    std::string Fields;  // field names separated by ";", or the key expression
    std::string Expression;
    TIndexOptions Options = 0;
};

class TIndexDefs {
  public:
    TIndexDef& Add(const std::string& name, const std::string& fields, TIndexOptions options);
    void Clear() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    const TIndexDef& operator[](int i) const { return items_[i]; }
    const TIndexDef* Find(const std::string& name) const;
    // Whether the collection must be rebuilt before it is read.
    bool Updated() const { return updated_; }
    void SetUpdated(bool b) { updated_ = b; }

  private:
    std::vector<TIndexDef> items_;
    bool updated_ = false;
};

// Case-insensitive comparison of names (ASCII letters).
bool SameName(const std::string& a, const std::string& b);
// The names of a list separated by ";", blanks around them removed; empty names dropped.
std::vector<std::string> SplitFieldNames(const std::string& list);
