#pragma once

#include <string>

#include "data/row_changes.h"

// One interested party of an order, a row of RPI.DBF (dataset tbRLI).
class TRli {
  public:
    int RecNo = 0, Order = 0;
    std::string CertNo, Control, Type, Name, Name2, Address, City, State;
    std::string Zip5;  // the first five characters of ZIP
    std::string Zip4;  // characters six to nine

    // Loads record `recNo`; any error shows "Cannot Load RLI Record <n>.", leaves the fields
    // read so far and gives false.
    bool LoadByRecNo(int recNo);
    // Writes the row it was loaded from, only the columns changed since; RecNo and RECNO :=
    // that row's number. A row deleted or holding another order's party since is refused
    // (rowGoneText), as is a party never loaded.
    void Save();
    // Appends a row; RecNo and RECNO := the record number of the new row.
    void InsertNew();
    void SetIndex(const std::string& tag);

  private:
    void writeColumns();
    // The row as last loaded or stored, so a save writes only what changed here.
    rec::LoadedRow loaded_;
};
