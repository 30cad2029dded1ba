#pragma once

#include <string>
#include <vector>

// A small order table like the program's JOB.DBF, with the fields its filters read: ORDER N(6),
// HOLD C(2), CUSCODE C(6), SALE D, REQUEST D, REQNO C(8), LIEN D, FORM1 L, and JOB.CDX with
// the tags JB (STR(ORDER,6)), HOLD (HOLD+CUSCODE) and OPEN (STR(ORDER,6) FOR NOT FORM1).
struct JobRow {
    int order;
    std::string hold, cuscode;
    std::string sale, request, reqno, lien;  // dates as "yyyymmdd", "" for none
    bool form1;
};

// Writes folder/JOB.DBF and folder/JOB.CDX with these rows in this order.
void MakeJobTable(const std::string& folder, const std::vector<JobRow>& rows);

// The ORDER of every visible record of ds, walked from the first.
class TDataSet;
std::vector<int> VisibleOrders(TDataSet& ds);
