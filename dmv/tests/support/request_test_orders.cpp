/*
 * Seeds orders, the company code and customers for the request tests, then reads back the stamp
 * and files a request run leaves behind. Seeding goes through the order class and the data
 * module's tables. requestStamp lifts the single-order filter while it reads, the same as the
 * merge helpers do.
 */
#include "support/request_test_orders.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "data/data_module.h"
#include "data/order.h"
#include "data/record_fields.h"
#include "xb_text.h"

// InsertNew reporting false means the order number already exists, which throws.
void insertRequestOrders(const std::vector<RequestSeed>& orders) {
    for (const RequestSeed& s : orders) {
        TOrder o;
        o.Clear();
        o.Order = s.order;
        o.Hold = s.hold;
        o.Lic = s.lic;
        o.Vin = s.vin;
        o.Customer = s.customer;
        o.Form1 = s.form1;
        o.ReqNo = s.reqNo;
        o.Request = s.request;
        if (!o.InsertNew()) throw std::runtime_error("order exists");
    }
}

void setCompanyCode(TMyDataModule& dm, const std::string& cst) {
    TXbDataSet& company = dm.tbCompany;
    // The company table is expected to hold its settings in the first row, and that row is the one
    // edited.
    company.First();
    rec::editAndPost(company, false, [&] { rec::putText(company, "CST", cst); });
}

void insertCustomer(TMyDataModule& dm, const std::string& code, const std::string& name) {
    TXbDataSet& ds = dm.tbCustomers;
    rec::editAndPost(ds, true, [&] {
        rec::putText(ds, "CUSCODE", code);
        rec::putText(ds, "CNAME", name);
    });
}

// Starts as "missing" so that an order Locate cannot find still restores the filter before
// returning.
std::string requestStamp(TMyDataModule& dm, int order) {
    TXbDataSet& ds = dm.tbSingleOrder;
    const bool filtered = ds.Filtered();
    ds.SetFiltered(false);
    std::string out = "missing";
    if (ds.Locate("ORDER", Variant(order), 0)) {
        // The raw column text is checked before the date, so an empty column ("blank") stays
        // distinct from a date that is set but below 1.0 ("").
        const std::string raw = xbTrimRight(ds.FieldByName("REQUEST").AsString());
        const TDateTime d = rec::date(ds, "REQUEST");
        out = (raw.empty() ? "blank"
               : d < 1.0   ? ""
                           : dates::FormatDateTime("yyyymmdd", d)) +
              "|" + rec::text(ds, "REQTIME") + "|" + rec::text(ds, "REQNO");
    }
    ds.SetFiltered(filtered);
    return out;
}

std::string fileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // Only a file that cannot be opened gives "missing"; an empty file gives "".
    if (!in) return "missing";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
