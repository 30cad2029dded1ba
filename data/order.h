#pragma once

#include <string>

#include "data/row_changes.h"
#include "data/row_texts.h"
#include "platform/core/currency.h"
#include "platform/core/date_format.h"

// One order, a row of JOB.DBF, in memory, with the copies that screens and documents print
// beside it: the customer's name, addresses and sale terms, the public agency's address, and
// for a two-unit tow the vehicle of the second unit (the next row in order-number order). It
// works on the data module's datasets: tbSingleOrder for the row, tbCustomers, tbAgencies and
// tbDefaults for the copies, tbOrders for the browse filter and tag.
class TOrder {
  public:
    int RecNo = 0;
    int Order = 0, Year = 0, Mileage = 0, Mile = 0, Days = 0, Company = 0, Rli = 0, ReRun = 0,
        KsrOffSet = 0, AqkNo = 0, Rep = 0, Conditon = 0;
    TDateTime FDT = 0, StatusD = 0, Date = 0, DateIn = 0, Exp = 0, Billed = 0, Release = 0,
              ExpDate = 0, RepoD = 0, Lien = 0, Request = 0, Sale = 0, Lein = 0, AppDate = 0,
              Bundled = 0, ClearDate = 0;
    std::string ReqNo, Type, Hold, TStatus, Lic, State, Make, Model, Body, Vin, Engno, Color, Instr,
        Instr1, Instr2, Instr3, RepoT, Agency, CaseNo, Customer, DMV1, DMV2, DMV3, TowType,
        Comments, Facts, ReqTime, Reg42, Acct;
    Currency ReCon, StoreRate, Rate, Towing, Labor, Other1, Other2, Other3;
    bool Lttr = false, Form1 = false, Public = false, Title = false, RegCard = false,
         Validation = false, LienSale = false, Salvage = false, NonRepair = false, Junk = false,
         BillSale = false, BillCert = false, Letter = false;

    // Copies of the customer row (CUSTOMER.DBF).
    int CustNo = 0, CustSaleDay = 0, CustCount = 0;
    std::string CustName, CustAddress, CustCity, CustZip, CustState, CustAddress2, CustMCity,
        CustMZip, CustPhone1, CustPhone2, CustBar, CustSaleTime, CustRep, CustBlockStr, CustAttn;
    bool CustUseNotice = false;
    // Copies of the public agency row (public.dbf).
    std::string PName, PAdd, PCity, PState, PZip, PPhone;
    // The second unit of a two-unit tow.
    std::string Lic2, Vin2, State2, Make2, Body2, ReqNo2;
    int Year2 = 0;
    TDateTime Exp2 = 0;

    // A new order: every number 0 but Company 1, dates day 0, texts empty, flags false, no
    // second unit; the customer copies that the order screen shows are emptied too.
    void Clear();

    // Loads the order with number `orderNo`, its copies and its second unit. When no row has
    // the number, the row the order dataset stands on is loaded (the start-up reopens the last
    // order that way). Any error shows "Unable to Load Record" and leaves the fields filled so
    // far.
    void LoadByOrderNo(int orderNo);

    // Writes the order's columns into the row with number `orderNo`. False, with nothing
    // written, when no row has that number. A row held by another workstation fails the edit
    // with the dataset's error. Only the columns changed since the load are written, and a
    // column another workstation changed too is put to the user; a row other than the one
    // loaded is refused with rowGoneText, nothing written.
    [[nodiscard]] bool Save(int orderNo);
    // The same against `shown`, the row as a screen showed it (from loadedRow() when it
    // filled its boxes); afterwards it holds the row as written.
    [[nodiscard]] bool Save(int orderNo, rec::LoadedRow& shown);
    // The row as last loaded or stored.
    const rec::LoadedRow& loadedRow() const { return loaded_; }

    // Appends a row for Order. False, with nothing written, when a row already has the number.
    [[nodiscard]] bool InsertNew();

    // The lien fee of the order's class from the row of the order's customer (found by its
    // code; 0 when none has it): SHORT for S and N, DISPOSAL for V, half of LONG for L and R,
    // else 0.
    Currency LienFee() const;

    // The filter and the tag of the order browse dataset.
    void SetFilter(const std::string& filter);
    void FilterOn();
    void FilterOff();
    void SetIndex(const std::string& tag);

    // A JOB.DBF column (any letter case) as text, as the orders table shows it: from this
    // order's own values, so a run's stamps not yet stored show too; a column it holds no value
    // for as it was loaded. Empty for a column the table lacks, and for an order never loaded.
    std::string ColumnText(const std::string& column) const;

    static std::string RightStr(const std::string& text, int count);
    // The JOB.DBF column that a text member is stored in; nullptr for one stored nowhere.
    static const char* ColumnOf(std::string TOrder::*member);

  private:
    // The row as last loaded or stored, so a save writes only what changed here.
    rec::LoadedRow loaded_;
    rec::RowTexts loadedTexts_;

    void writeColumns(bool withOrderNumber);
    void loadCustomer();
    void loadAgency();
    void loadSecondUnit();
};
