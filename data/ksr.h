#pragma once

#include <string>

#include "data/row_changes.h"
#include "platform/core/date_format.h"

// One DMV registration record, a row of KSR.DBF (dataset tbKSRs).
class TKsr {
  public:
    TKsr() { Clear(); }

    int RecNo = 0, Order = 0, D_Lines = 0, Numb = 0;
    std::string CertNo, Control, Data;  // Data: the record text as received (memo)
    bool First = false;
    TDateTime K_Date = 0;
    // The tag and filter of the dataset when the row was loaded.
    std::string IndexName, FilterText;
    // The readable report, made by the DMV exchange from Data.
    std::string ReportText;

    // Everything zero or empty; K_Date := now.
    void Clear();
    // Loads record `recNo`; RecNo comes from the RECNO column.
    void LoadByRecNo(int recNo);
    // Writes the row under the dataset's cursor, RECNO := RecNo.
    void Save();
    // Appends a row; RecNo and RECNO := the record number of the new row.
    void InsertNew();
    // Limits the dataset to the rows of Order on the active tag (the ORDER tag).
    void RangeOnOrder();
    void SetIndex(const std::string& tag);
    // The KSR filter is never switched; kept for the callers that ask.
    void FilterOn() {}
    void FilterOff() {}

  private:
    void writeColumns();
    // The row as last loaded or stored, so a save writes only what changed here.
    rec::LoadedRow loaded_;
};
