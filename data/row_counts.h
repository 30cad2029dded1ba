#pragma once

#include <string>

class TXbDataSet;

// How many rows of a table belong to one order or one customer, counted through the table's
// tags, whatever filter the dataset had; each leaves its dataset on the tag it had.

// The DMV record rows (KSR.DBF, tag "Order") of order `orderNo`; the dataset's filter is off
// afterwards.
int CountKSRS(TXbDataSet& ksrs, int orderNo);

// The invoice lines (detail.DBF, tag "LIENNO") of order `orderNo`, also those that an earlier
// invoice load's filter hid, never a deleted one; the dataset's filter is off afterwards.
int CountInvoices(TXbDataSet& detail, int orderNo);

// The orders (JOB.DBF, tag "CUSTJB") whose customer code is `customerCode`; the dataset's row
// and filter are the ones it had.
int CountCustomerOrders(TXbDataSet& orders, const std::string& customerCode);
