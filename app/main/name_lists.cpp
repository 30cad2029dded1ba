/*
 * Builds the pick-list contents for customers and agencies by walking each table row by row into a
 * record object. It also wraps those walks so they run under a chosen index tag and give the table
 * its own tag back afterwards.
 */
#include "app/main/name_lists.h"

#include <exception>

#include "app/record_moves.h"
#include "data/agency.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/text_helpers.h"
#include "xb_dataset.h"
#include "xb_text.h"

CustomerLists readCustomerLists(TXbDataSet& customers, TCustomer& current) {
    CustomerLists lists;
    if (!customers.Active()) return lists;
    for (customers.First(); !customers.Eof(); customers.Next()) {
        const int recNo = customers.RecNo();
        try {
            current.LoadByRecNo(recNo);
        } catch (const std::exception&) {
            TMyDataModule::DisplayMessage("Isses with Record: " + std::to_string(recNo));
        }
        // A blank name after trimming drops the whole row, so the three lists keep the same length
        // and line up by index.
        const std::string name = xbTrimBoth(current.CName);
        if (name.empty()) continue;
        lists.names.push_back(xbUpperCase(name));
        lists.codes.push_back(current.CusCode);
        lists.phones.push_back(current.Phone1);
    }
    return lists;
}

namespace {

// Runs `read` over `table` under `tag`, then gives the table its own tag back.
template <class Read>
auto readUnderTag(TXbDataSet& table, const std::string& tag, Read read) {
    // The tag is restored both on success and on any exception. Only the successful path also
    // rewinds to the first row, and the exception is rethrown unchanged.
    const std::string own = table.IndexName();
    table.SetIndexName(tag);
    try {
        auto result = read();
        table.SetIndexName(own);
        table.First();
        return result;
    } catch (...) {
        table.SetIndexName(own);
        throw;
    }
}

}  // namespace

CustomerLists currentCustomerLists(TXbDataSet& customers) {
    if (!customers.Active()) return {};
    TCustomer walker;
    return readUnderTag(customers, "CNAME", [&] { return readCustomerLists(customers, walker); });
}

CustomerLists customerListsKeepingRow(TXbDataSet& customers) {
    // Zero stands for no row when the table is closed or empty. The record number is taken before
    // the walk moves the cursor.
    const int here = customers.Active() && !customers.IsEmpty() ? customers.RecNo() : 0;
    CustomerLists now = currentCustomerLists(customers);
    goToShownRow(customers, here);
    return now;
}

std::vector<std::string> currentAgencyNames(TXbDataSet& agencies) {
    if (!agencies.Active()) return {};
    TAgency walker;
    return readUnderTag(agencies, "AGENCY", [&] { return readAgencyNames(agencies, walker); });
}

std::vector<std::string> readAgencyNames(TXbDataSet& agencies, TAgency& current) {
    std::vector<std::string> names;
    if (!agencies.Active()) return names;
    for (agencies.First(); !agencies.Eof(); agencies.Next()) {
        current.LoadByRecNo(agencies.RecNo());
        // Unlike the customer walk, a load failure here is not caught, so it leaves through
        // readUnderTag's handler.
        if (!IsBlank(current.PName)) names.push_back(current.PName);
    }
    return names;
}
