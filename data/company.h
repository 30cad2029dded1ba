#pragma once

#include <string>

#include "data/row_changes.h"
#include "data/row_texts.h"
#include "platform/core/currency.h"

// The company settings: record 1 of COMPANY.DBF, DEFAULTS.DBF and RATES.DBF (datasets
// tbCompany, tbDefaults, tbRates), with the option characters of IDBLOCK and SERIAL as flags.
class TCompany {
  public:
    int RecNo = 1;
    // COMPANY.DBF
    std::string CName, Address, City, Zip, Address2, MCity, MZip, Cst, RegNo, Phone1, Phone2,
        Contact;
    bool Laser = false, Pause = false, Cats = false;
    std::string IDBlock, Serial;
    bool IncludeLongApp = false, CustomerLegal = false, NoInvoiceAddress = false,
         AutoCancelBill = false, FirstIPFree = false, BillDMV = false;
    bool Contrast = false, SerialOption2 = false, PortraitInvoice = false,
         NoBoatIPCertified = false, SerialOption5 = false;
    // DEFAULTS.DBF
    int Warrenty = 0, Notice = 0;
    std::string Time;
    bool Transfer = false, NoSOF = false, FMultiple = false, Billings = false, FDOJ = false,
         FHoliday = false, NoApp = false, NoBill = false, Supress = false, Cover = false,
         StorageLtr = false, Extract = false, NonOp = false, WarrSingle = false, Trouble = false;
    Currency Cert, MFee;
    // RATES.DBF
    Currency Postage, Cert_Fee, Add_Fee;

    void Load();
    // Writes the three rows under their datasets' cursors (record 1 after a load), one table
    // after the other; a failure stops the save with the earlier tables already written.
    void Save();
    // A COMPANY.DBF column (any letter case) as text, as the company row showed it when loaded.
    std::string ColumnText(const std::string& column) const { return loadedTexts_.valueOf(column); }

  private:
    // The rows as last loaded or stored, so a save writes only what changed here.
    rec::LoadedRow loadedCompany_, loadedDefaults_, loadedRates_;
    rec::RowTexts loadedTexts_;
};
