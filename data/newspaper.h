#pragma once

#include <string>

#include "data/row_changes.h"
#include "platform/core/currency.h"

// One newspaper, a row of NEWSPAPE.DBF (dataset tbNewspapers).
class TNewspaper {
  public:
    std::string Newspaper, Address1, Address2, City, State, Zip_Code, CC, Owner, Phone, Fax, Terms,
        Other, Contact;
    Currency Add_Fee, Cur;

    void LoadByRecNo(int recNo);
    // Writes the row under the dataset's cursor.
    void Save();
    void InsertNew();

  private:
    void writeColumns();
    // The row as last loaded or stored, so a save writes only what changed here.
    rec::LoadedRow loaded_;
};
