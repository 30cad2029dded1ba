#pragma once

#include "data/row_changes.h"
#include "platform/core/currency.h"

// The billing price list, record 1 of RATES.DBF (dataset tbRates).
class TRates {
  public:
    int RecNo = 1;
    Currency Lien_Fee, Add_Fee, OS_Mvr, Cancel, Add_Ksr, Postage, Cert_Fee, Reprint, SReport;

    void Load();
    // Writes the prices into the first row.
    void Save();

  private:
    // The row as last loaded or stored, so a save writes only what changed here.
    rec::LoadedRow loaded_;
};
