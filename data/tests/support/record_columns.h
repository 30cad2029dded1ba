#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/record_fields.h"

// A table of the columns that a record class loads and saves, each with the member that holds
// it and a value unlike the member's default and unlike the other columns' values, so that a
// column left out, or read into or written from the wrong member, shows in a round trip.

enum class ColumnWay { kLoadAndSave, kLoadOnly };

template <class Owner>
struct RecordColumn {
    template <class T>
    RecordColumn(const char* column, T Owner::*member, std::type_identity_t<T> value,
                 ColumnWay way = ColumnWay::kLoadAndSave)
        : name(column),
          way(way),
          expected(shown(value)),
          set([member, value](Owner& o) { o.*member = value; }),
          put([column, value](TDataSet& ds) { rec::put(ds, column, value); }),
          loaded([member](const Owner& o) { return shown(o.*member); }),
          stored([column](TDataSet& ds) { return shown(rec::valueOf<T>(ds, column)); }) {}

    bool saves() const { return way != ColumnWay::kLoadOnly; }

    std::string name;
    ColumnWay way;
    std::string expected;
    std::function<void(Owner&)> set;
    std::function<void(TDataSet&)> put;
    std::function<std::string(const Owner&)> loaded;
    std::function<std::string(TDataSet&)> stored;

  private:
    static std::string shown(const std::string& v) { return "\"" + v + "\""; }
    static std::string shown(int v) { return std::to_string(v); }
    static std::string shown(bool v) { return v ? "true" : "false"; }
    static std::string shown(Currency v) { return v.toString(4); }
    static std::string shown(double v) { return testing::PrintToString(v); }
};

template <class Owner>
using RecordColumns = std::vector<RecordColumn<Owner>>;

// Every saved column's value put into the object's members.
template <class Owner>
void SetMembers(Owner& owner, const RecordColumns<Owner>& columns) {
    for (const auto& c : columns)
        if (c.saves()) c.set(owner);
}

// Every saved column of the row under the dataset's cursor holds its value.
template <class Owner>
void ExpectStored(TDataSet& ds, const RecordColumns<Owner>& columns) {
    for (const auto& c : columns)
        if (c.saves()) {
            EXPECT_EQ(c.stored(ds), c.expected) << c.name << " as stored";
        }
}

// Writes every column's value straight through the dataset, into a new row or (when
// `append` is false) the row under the cursor.
template <class Owner>
void PutRow(TDataSet& ds, const RecordColumns<Owner>& columns, bool append = true) {
    rec::editAndPost(ds, append, [&] {
        for (const auto& c : columns) c.put(ds);
    });
}

// Every column's value reached its member.
template <class Owner>
void ExpectLoaded(const Owner& owner, const RecordColumns<Owner>& columns) {
    for (const auto& c : columns) EXPECT_EQ(c.loaded(owner), c.expected) << c.name << " as loaded";
}

// The round trip of a record class over one table. An object with every saved column's value
// is saved, and the row it wrote holds each value; then every column's value is written
// straight into a row (a new one, or the saved one again when `appendForLoad` is false) and a
// fresh object loads each value back. `save` leaves the cursor on its row; `load` gets the
// record number. Owner is the class that holds the members, Object the record class itself.
template <class Owner, class Object = Owner>
void RoundTrip(TDataSet& ds, const RecordColumns<Owner>& columns,
               const std::function<void(std::type_identity_t<Object>&)>& save,
               const std::function<void(std::type_identity_t<Object>&, int)>& load,
               bool appendForLoad = true) {
    Object saved;
    SetMembers<Owner>(saved, columns);
    save(saved);
    ExpectStored(ds, columns);
    PutRow(ds, columns, appendForLoad);
    Object loaded;
    load(loaded, ds.RecNo());
    ExpectLoaded<Owner>(loaded, columns);
}
