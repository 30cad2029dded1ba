#pragma once

#include <cstddef>
#include <string>

#include "platform/core/currency.h"
#include "platform/core/date_format.h"
#include "platform/dataset/dataset.h"
#include "xb_dataset.h"
#include "xb_dbfobject.h"

// How the record classes read and write the columns of the row under a dataset's cursor, by
// column name in any letter case. Texts are table text; reads drop trailing blanks (the
// dataset already does), `trimmed` also leading blanks and control characters.
namespace rec {

std::string text(TDataSet& ds, const std::string& column);
std::string trimmed(TDataSet& ds, const std::string& column);
int integer(TDataSet& ds, const std::string& column);
TDateTime date(TDataSet& ds, const std::string& column);  // a blank date is day 0
Currency money(TDataSet& ds, const std::string& column);
bool flag(TDataSet& ds, const std::string& column);
// Whether the table has the column.
bool has(TDataSet& ds, const std::string& column);
// Whether the program reads and writes the column of the dataset's table: one it needs always,
// one the dictionary names optional (older data folders lack it) only where the table has it.
bool uses(TDataSet& ds, const std::string& column);

// The column's value as the type of the member that holds it.
template <class T>
T valueOf(TDataSet& ds, const std::string& column);
template <>
inline std::string valueOf<std::string>(TDataSet& ds, const std::string& column) {
    return text(ds, column);
}
template <>
inline int valueOf<int>(TDataSet& ds, const std::string& column) {
    return integer(ds, column);
}
template <>
inline TDateTime valueOf<TDateTime>(TDataSet& ds, const std::string& column) {
    return date(ds, column);
}
template <>
inline Currency valueOf<Currency>(TDataSet& ds, const std::string& column) {
    return money(ds, column);
}
template <>
inline bool valueOf<bool>(TDataSet& ds, const std::string& column) {
    return flag(ds, column);
}

void putText(TDataSet& ds, const std::string& column, const std::string& value);
void putInteger(TDataSet& ds, const std::string& column, int value);
void putDate(TDataSet& ds, const std::string& column, TDateTime value);
// The date written as text in the short date format, so that day 0 is stored as the date
// 30 December 1899 and not as a blank column.
void putDateText(TDataSet& ds, const std::string& column, TDateTime value);
void putMoney(TDataSet& ds, const std::string& column, Currency value);
void putFlag(TDataSet& ds, const std::string& column, bool value);
// The same by the type of the value.
inline void put(TDataSet& ds, const std::string& column, const std::string& value) {
    putText(ds, column, value);
}
inline void put(TDataSet& ds, const std::string& column, int value) {
    putInteger(ds, column, value);
}
inline void put(TDataSet& ds, const std::string& column, TDateTime value) {
    putDate(ds, column, value);
}
inline void put(TDataSet& ds, const std::string& column, Currency value) {
    putMoney(ds, column, value);
}
inline void put(TDataSet& ds, const std::string& column, bool value) { putFlag(ds, column, value); }

// A column of a table and the member of a record class that holds it; record classes keep
// tables of these and read or write them in one loop.
template <class Owner, class T>
struct Column {
    const char* name;
    T Owner::*member;
};

// Reads each column into its member: texts as stored (leading blanks kept).
template <class Owner, class T, size_t N>
void readColumns(TDataSet& ds, Owner& owner, const Column<Owner, T> (&columns)[N]) {
    for (const auto& c : columns) owner.*c.member = valueOf<T>(ds, c.name);
}

// Reads each text column into its member, trimmed at both ends.
template <class Owner, size_t N>
void readTrimmed(TDataSet& ds, Owner& owner, const Column<Owner, std::string> (&columns)[N]) {
    for (const auto& c : columns) owner.*c.member = trimmed(ds, c.name);
}

// Writes each member into its column.
template <class Owner, class T, size_t N>
void writeColumns(TDataSet& ds, const Owner& owner, const Column<Owner, T> (&columns)[N]) {
    for (const auto& c : columns) put(ds, c.name, owner.*c.member);
}

// Runs `write` between Edit (or Append) and Post; a failing write or post cancels the
// pending change, so the dataset is back in browse state before the error goes on.
template <class Write>
void editAndPost(TDataSet& ds, bool append, Write&& write) {
    if (append)
        ds.Append();
    else
        ds.Edit();
    try {
        write();
        ds.Post();
    } catch (...) {
        ds.Cancel();
        throw;
    }
}

// Appends a row whose RECNO column takes the record number that the append itself produces,
// under the append's lock (never a count read beforehand, which another workstation's append
// could take first); returns that number.
template <class Write>
int appendNumbered(TXbDataSet& ds, Write&& write) {
    ds.SetRecordNumberField("RECNO");
    try {
        editAndPost(ds, true, write);
    } catch (...) {
        ds.SetRecordNumberField("");
        throw;
    }
    ds.SetRecordNumberField("");
    return ds.RecNo();
}

}  // namespace rec
