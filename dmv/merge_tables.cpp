#include "dmv/merge_tables.h"

#include "data/data_module.h"
#include "data/record_fields.h"
#include "data/rli.h"
#include "data/text_helpers.h"
#include "xb_dbfobject.h"
#include "xb_text.h"

namespace dmvmerge {

DatasetHold::DatasetHold(TXbDataSet& ds, const std::string& tag)
    : ds_(ds), tag_(ds.IndexName()), filtered_(ds.Filtered()) {
    ds_.SetFiltered(false);
    ds_.SetIndexName(tag);
    ds_.ApplyKeyRange("", "");
}

DatasetHold::~DatasetHold() {
    try {
        ds_.SetIndexName(tag_);
        if (filtered_) ds_.SetFiltered(true);
    } catch (...) {
    }
}

MergeTables::MergeTables(TMyDataModule& dm)
    : dm(dm),
      orders_(dm.tbSingleOrder, "JB"),
      ksrs_(dm.tbKSRs, "KCTRL"),
      parties_(dm.tbRLI, "RPI"),
      offices_(dm.tbDMV, "DMV") {}

bool MergeTables::orderExists(int orderNo) {
    return dm.tbSingleOrder.Locate("ORDER", Variant(orderNo), 0);
}

int MergeTables::findKsr(const std::string& control, int orderNo) {
    TXbDataSet& ds = dm.tbKSRs;
    const std::string key = xbTrimBoth(control);
    // Through the control tag, whose equal keys stand together: no tag holds both columns, and
    // a search by both would read every record of the table for each answer.
    if (!ds.Locate("CONTROL", Variant(key), 0)) return 0;
    for (; !ds.Eof() && rec::trimmed(ds, "CONTROL") == key; ds.Next())
        if (rec::integer(ds, "ORDER") == orderNo) return ds.RecNo();
    return 0;
}

int MergeTables::largestKsrOrdinal() {
    TXbDataSet& ds = dm.tbKSRs;
    const int width = ds.Handler()->FieldWidthAt(ds.Handler()->FieldNumberOf("D_LINES"));
    int largest = 0;
    for (int i = 0; i < width && largest < 100000000; ++i) largest = largest * 10 + 9;
    return largest;
}

OrderStamp OrderStamp::of(const TOrder& o) {
    return {o.ReqNo, o.Hold, o.TStatus, o.Lic, o.Make, o.Body, o.ReRun, o.Year, o.ExpDate, o.Exp};
}

void OrderStamp::restore(TOrder& o, int orderNo) const {
    o.ReqNo = ReqNo, o.Hold = Hold, o.TStatus = TStatus, o.Lic = Lic, o.Make = Make, o.Body = Body;
    o.ReRun = ReRun, o.Year = Year, o.ExpDate = ExpDate, o.Exp = Exp;
    try {
        (void)o.Save(orderNo);
    } catch (const std::exception&) {
    }
}

std::string fitted(const std::string& text, size_t width) {
    std::string s = xbTrimRight(text);
    if (s.size() > width) s.resize(width);
    return s;
}

void markDmvParties(TMyDataModule& dm, int orderNo, const std::string& control) {
    TXbDataSet& ds = dm.tbRLI;
    const std::string key = std::to_string(orderNo);
    const std::string wanted = xbTrimBoth(control);
    ds.ApplyKeyRange(key, key);
    try {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const std::string own = rec::trimmed(ds, "CONTROL");
            if (own.empty() || (!wanted.empty() && own != wanted)) continue;
            if (rec::text(ds, "TYPE") == "D") continue;
            rec::editAndPost(ds, false, [&] { rec::putText(ds, "TYPE", "D"); });
        }
    } catch (...) {
        ds.ApplyKeyRange("", "");
        throw;
    }
    ds.ApplyKeyRange("", "");
}

void insertParty(TMyDataModule& dm, int orderNo, const std::string& control,
                 const MergedParty& party) {
    (void)dm;
    TRli r;
    r.Order = orderNo;
    r.Control = fitted(control, 14);
    r.Type = fitted(party.Type, 1);
    r.Name = fitted(party.Name, 40);
    r.Name2 = fitted(party.Name2, 40);
    r.Address = fitted(party.Address, 40);
    r.City = fitted(party.City, 30);
    r.State = fitted(party.State, 2);
    const std::string zip = xbTrimBoth(party.Zip);
    r.Zip5 = fitted(zip, 5);
    r.Zip4 = zip.size() > 5 ? fitted(zip.substr(5), 4) : "";
    r.InsertNew();
}

}  // namespace dmvmerge
