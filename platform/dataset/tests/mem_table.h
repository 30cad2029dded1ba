#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dataset/mem_dataset.h"

// A memory table of orders: ORDER integer, NAME text 10, AMOUNT currency, SALE date, PAID
// logical, NOTES memo. `orders` rows are appended with ORDER and NAME set.
inline std::unique_ptr<TMemDataSet> makeOrders(
    const std::vector<std::pair<int, std::string>>& orders = {}) {
    auto ds = std::make_unique<TMemDataSet>();
    ds->FieldDefs().Add("ORDER", ftInteger);
    ds->FieldDefs().Add("NAME", ftString, 10);
    ds->FieldDefs().Add("AMOUNT", ftCurrency);
    ds->FieldDefs().Add("SALE", ftDate);
    ds->FieldDefs().Add("PAID", ftBoolean);
    ds->FieldDefs().Add("NOTES", ftMemo);
    ds->Open();
    for (const auto& [order, name] : orders) {
        ds->Append();
        ds->FieldByName("ORDER").SetAsInteger(order);
        ds->FieldByName("NAME").SetAsString(name);
        ds->Post();
    }
    if (!orders.empty()) ds->First();
    return ds;
}

// The ORDER values of the visible rows, walked with First and Next.
inline std::vector<int> walkOrders(TDataSet& ds) {
    std::vector<int> seen;
    for (ds.First(); !ds.Eof(); ds.Next()) seen.push_back(ds.FieldByName("ORDER").AsInteger());
    return seen;
}
