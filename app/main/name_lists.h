#pragma once

#include <string>
#include <vector>

class TAgency;
class TCustomer;
class TXbDataSet;

// The customers that pick lists offer: upper-case name, code and first phone, same index.
struct CustomerLists {
    std::vector<std::string> names, codes, phones;
};

// Walks `customers` from its first row, loading each into `current` by record number; a row
// without a name is left out, a row that cannot be loaded shows "Isses with Record: <n>" and
// the walk goes on.
CustomerLists readCustomerLists(TXbDataSet& customers, TCustomer& current);

// The name of every agency that has one, walking `agencies` from its first row through
// `current`.
std::vector<std::string> readAgencyNames(TXbDataSet& agencies, TAgency& current);

// The same lists as the tables hold them now, customers by name and agencies by code (the
// tags the start-up reads them in), through objects of their own: customers and agencies added
// since the start, here or at another workstation, are in, and the window's current customer
// and agency stay as they are. Each table keeps its tag; its cursor is left on the first row.
CustomerLists currentCustomerLists(TXbDataSet& customers);
// As currentCustomerLists, the table's cursor put back on the row it was on.
CustomerLists customerListsKeepingRow(TXbDataSet& customers);
std::vector<std::string> currentAgencyNames(TXbDataSet& agencies);
