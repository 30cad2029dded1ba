#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/date_format.h"
#include "support/record_lock_holder.h"

class DataFolderFixture;
class TMyDataModule;

// What the merge tests put into a data folder and read back from it.

// A new order row: number, lien class, state, expiry (0: none), body, plate, the day it was
// requested (0: not requested).
struct OrderSeed {
    int order;
    std::string hold, state;
    TDateTime exp = 0;
    std::string body = {}, lic = {};
    TDateTime request = 0;
};
void insertOrders(const std::vector<OrderSeed>& orders);

// A party row as the merges write it: order, control, type, name, name2, address, city, state,
// zip (each trimmed, joined by "|"), in record order.
std::vector<std::string> partyRows(TMyDataModule& dm);
void insertPartyRow(int order, const std::string& control, const std::string& type,
                    const std::string& name);
// A KSR.DBF row without its text: order, control, D_LINES, K_DATE (yyyymmdd), FIRST, in record
// order; `data` gets the texts.
std::vector<std::string> ksrRows(TMyDataModule& dm, std::vector<std::string>* data = nullptr);
// The order's columns the merges write: HOLD, REQNO, RERUN, EXPDATE, EXP, BODY, LIC, VIN,
// YEAR, MAKE, STATE, TSTATUS, COMMENTS.
std::string orderRow(TMyDataModule& dm, int order);

// Writes `text` to `file` as bytes; reads them back.
void writeBytes(const std::string& file, const std::string& text);
std::string readBytes(const std::string& file);
// The names in a folder, sorted ("name/" for folders).
std::vector<std::string> folderEntries(const std::string& folder);

// Runs a merge once for each write it makes, that write failing, each time in a new data folder
// holding order `order` (its dates EXP and EXPDATE empty): `merge` writes its file and merges
// it. Afterwards the order carries the answer's control number `control` exactly when KSR.DBF
// holds the answer's record; without it the dates are still empty and no party of it is live.
void expectStampOnlyWithRecord(
    int order, const std::string& control,
    const std::function<void(DataFolderFixture&, TMyDataModule&)>& merge);

// Another workstation: a child process holding the record lock of an order's JOB.DBF row
// until release() (or destruction).
class OrderLockHolder : public RecordLockHolder {
  public:
    OrderLockHolder(const std::string& folder, int order);
};
