#pragma once

#include <string>

#include "data/row_changes.h"

// One public agency, a row of public.dbf (dataset tbAgencies).
class TAgency {
  public:
    std::string Agency, PName, PAdd, PCity, PState, PZip, PPhone, PFax, PAttn, PCC;

    int RecNo = 0;

    void LoadByRecNo(int recNo);
    // Writes the row it was loaded from, only the columns changed since; a row deleted or
    // holding another agency since is refused (rowGoneText).
    void Save();
    void InsertNew();

  private:
    // The row as last loaded or stored, so a save writes only what changed here.
    rec::LoadedRow loaded_;
};
