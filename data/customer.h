#pragma once

#include <string>

#include "data/row_changes.h"
#include "data/row_texts.h"
#include "platform/core/currency.h"

// One customer, a row of CUSTOMER.DBF (dataset tbCustomers), in memory.
class TCustomer {
  public:
    int RecNo = 0;
    std::string CusCode, CName, Address, City, Zip, State, Phone1, Phone2, Rep, Attn, Comments,
        Newspaper, Newsphone, Address2, MCity, MZip, Bar, SaleTime, Dismantler, BlockStr;
    int NewsNo = 0, SaleDay = 0, Ack1 = 0, Ack2 = 0, Count = 0, Counts = 0;
    Currency Short, Long, Disposal, Towing, Rate, Other, AckFee;
    bool UseNewBS = false, UseNotice = false;
    // Billing terms, 0 to 4: the first digit of BlockStr.
    int BlockType = 0;

    // Positions the dataset on record `recNo` and reads the row. A fee or counter that does
    // not read is 0 and shown as "(LONG) Issues with Record: <n>" (its column's word) with the
    // customer, the column and what it holds, and the
    // load goes on; a missing optional column reads as "Not Installed" or false.
    void LoadByRecNo(int recNo);
    // Loads the customer whose CUSCODE is `code` (trimmed); false, with nothing loaded, for a
    // blank code or one that names no customer. Orders reach their customer this way: the
    // CUSTNO they keep goes stale after a pack and is 0 for customers added here.
    bool LoadByCode(const std::string& code);
    // Writes the row it was loaded from (record RecNo), only the columns changed since; a row
    // deleted or holding another customer code since is refused (rowGoneText), as is a
    // customer never loaded. True when written.
    [[nodiscard]] bool Save();
    void InsertNew();
    // Appends the customer unless a live row holds its code, compared without letter case and
    // blanks ("delta " is DELTA). The look and the append are made holding the counter row of
    // CONTROL.DBF, which every workstation's add takes, so two cannot both add one code. False,
    // with nothing written and `holder` the name of the customer found, when the code is taken.
    [[nodiscard]] bool InsertNewUnique(std::string& holder);
    // Adds one to the lien count stored in the row it was loaded from, whatever another
    // workstation stored there meanwhile, and writes nothing else: a count asks no question.
    // A row deleted or holding another customer code since is refused as Save refuses it.
    void CountOneLien();
    // A CUSTOMER.DBF column (any letter case) as text, as the customer's row showed it when
    // loaded; empty for a customer never loaded.
    std::string ColumnText(const std::string& column) const { return loadedTexts_.valueOf(column); }

  private:
    void writeColumns();
    // The row as last loaded or stored, so a save writes only what changed here.
    rec::LoadedRow loaded_;
    rec::RowTexts loadedTexts_;
};
