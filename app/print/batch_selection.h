#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/date_format.h"

class TMemDataSet;
class TXbDataSet;
struct ListedStamps;

// What the batch selection dialogs decide, without their windows: the orders a batch may
// print, the picker's table of them (tbReady), the picks, and taking a printed batch back.

// The filter of tbOrders for the picker: requested from the DMV, not yet printed, of a class
// a batch prints, boats or vehicles.
std::string batchFilter(bool boats);

// Gives `ready` its columns (Order, Refer, Customer, LType, Lic, Vin, Picked, and the stamps as
// read: FORM1, LIEN, DMV2) and opens it empty.
void makeReadyTable(TMemDataSet& ready);
// Fills `ready` with a row for every order of `orders` (as filtered) that has a customer code,
// the customer's name found in `customers` by that code; sorted by Order, first row current.
void ReadRecords(TXbDataSet& orders, TXbDataSet& customers, TMemDataSet& ready);
// Sorts by Order, Refer, Customer, LType, Lic or Vin (0 to 5) and goes to the first row.
void ReSortRecords(TMemDataSet& ready, int index);
// Sets Picked on the rows at these positions (from 1), or on every row when `rows` is empty;
// the row that was current stays current.
void setPicked(TMemDataSet& ready, const std::vector<int>& rows, bool picked);
// The order numbers of the picked rows as text, sorted as text, each once.
std::vector<std::string> pickedOrders(TMemDataSet& ready);
// The stamps of the picked rows as the picker read them, by order number.
std::map<int, ListedStamps> pickedAsListed(TMemDataSet& ready);

// The class names the picker shows for the first letter of HOLD; empty for others.
std::string lienTypeName(const std::string& hold);

// Takes batch `certNumber` of mail date `day` back: every order stamped with that number whose
// LIEN falls on that day gets LIEN and SALE empty, FORM1 false and DMV2 empty; an order of the
// number mailed on another day is left alone. The number must have been checked. Returns the
// number of orders taken back.
int UnmarkBatch(TXbDataSet& orders, const std::string& certNumber, TDateTime day);
