#pragma once

#include <string>

#include "data/row_changes.h"

// One seller, a row of VENDORS.DBF (dataset tbVendors).
class TSeller {
  public:
    int RecNo = 0;
    std::string VName, VAdd, VCity, VState, VZip, VPhone;

    void LoadByRecNo(int recNo);
    // Writes the row under the dataset's cursor, RECNO := RecNo.
    void Save();
    // Appends a row; RECNO and RecNo take the record number of the append itself.
    void InsertNew();

  private:
    void writeColumns();
    // The row as last loaded or stored, so a save writes only what changed here.
    rec::LoadedRow loaded_;
};
