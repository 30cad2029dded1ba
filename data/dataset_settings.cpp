/*
 * Builds the data module's fixed catalogue of datasets, the order in which they are opened and
 * closed, its data sources and the quick-entry sheet's table creator. Each is made on the first
 * call and kept as a function-local static. buildDatasets fills every entry through one helper
 * that sets the shared defaults, then changes the entries that differ. findDataset searches that
 * catalogue by name. openOrder names 28 of the 30 datasets: the two billing datasets that are not
 * opened at start, tbInvOrders and tbInvDetail, are left out.
 */
#include "data/dataset_settings.h"

namespace datadict {
namespace {

// Values for persistentFields, which declares the first n columns of a table; 0 takes the fields
// from the file.
constexpr int kAllOrderColumns = 79;
// The billing view of JOB.DBF declares only 64 of the 79 columns that tbOrders declares.
constexpr int kBillingOrderColumns = 64;
constexpr int kAllDetailColumns = 20;

std::vector<DatasetDef> buildDatasets() {
    const TableFolder data = TableFolder::Data;
    std::vector<DatasetDef> d;
    // Reserving 32 slots covers all 30 entries, so the vector does not reallocate while it is
    // filled.
    d.reserve(32);  // add() hands out a pointer into the vector
    // Every entry starts in the data folder and opened at start; callers change the returned entry
    // before the next add, while the pointer still refers to it.
    auto add = [&](const char* name, const char* table, const char* index, const char* tag) {
        DatasetDef def;
        def.name = name;
        def.tableName = table;
        def.indexFile = index;
        def.startTag = tag;
        def.folder = data;
        def.openedAtStart = true;
        d.push_back(def);
        return &d.back();
    };
    // tbOrders and tbSingleOrder reach the same table through the same tag, each as its own
    // dataset.
    add("tbOrders", "JOB.DBF", "JOB.CDX", "JB")->persistentFields = kAllOrderColumns;
    add("tbSingleOrder", "JOB.DBF", "JOB.CDX", "JB")->persistentFields = kAllOrderColumns;
    {
        // The archive report points it at AJOB.DBF and AJOB.CDX.
        DatasetDef* inv = add("tbInvOrders", "JOB.DBF", "JOB.CDX", "JB");
        // Left closed at start and absent from openOrder, so the module's open and close loop
        // never touches it.
        inv->openedAtStart = false;
        inv->useDeleted = false;
        inv->persistentFields = kBillingOrderColumns;
        // DMV2 is listed because its declared width of 20 differs from the column; the open takes
        // the file's width for it.
        inv->declaredWidths = {{"DMV2", 20}};
    }
    add("tbCustomers", "CUSTOMER.DBF", "CUSTOMER.CDX", "CNAME");
    add("tbAgencies", "public.dbf", "PUBLIC.CDX", "AGENCY");
    add("tbInvoices", "STATMENT.DBF", "STATMENT.CDX", "INVNO");
    add("tbCustomerInvoices", "STATMENT.DBF", "STATMENT.CDX", "INVNO");
    add("tbDetail", "detail.DBF", "DETAIL.CDX", "LIENNO");
    {
        DatasetDef* inv = add("tbInvDetail", "detail.DBF", "DETAIL.CDX", "INUM");
        inv->openedAtStart = false;
        inv->persistentFields = kAllDetailColumns;
    }
    add("tbKSRs", "KSR.DBF", "KSR.CDX", "ORDER");
    add("tbRLI", "RPI.DBF", "RPI.CDX", "RPI");
    add("tbSingleRLIs", "RPI.DBF", "RPI.CDX", "RPI");
    add("tbDMV", "DMV.DBF", "DMV.CDX", "DMV");
    {
        DatasetDef* forms = add("tbDMVForms", "DMVFORMS.DBF", "DMVFORMS.CDX", "NUMBER");
        // tbDMVForms and tbMailLog are the only entries that leave FoxLock for the default
        // protocol.
        forms->lockProtocol = TxbLokProtocol::Default;
        forms->useDeleted = false;
        forms->persistentFields = 7;
    }
    add("tbForms", "Forms.dbf", "FORMS.CDX", "FORMID");
    add("tbFData", "fdata.DBF", "FDATA.CDX", "FORMID");
    add("tbCondition", "CONDITIO.DBF", "CONDITIO.CDX", "CODES");
    add("tbNewspapers", "NEWSPAPE.DBF", "NEWSPAPE.CDX", "");
    add("tbVendors", "VENDORS.DBF", "VENDORS.CDX", "VNAME");
    add("tbZips", "ZIPS.DBF", "ZIPS.CDX", "");
    add("tbCCZips", "CCZIP.DBF", "CCZIP.CDX", "CCZIPS");
    // From here to tbMailLog no index file is named, so these tables open in natural order.
    add("tbCompany", "COMPANY.DBF", "", "");
    add("tbDefaults", "DEFAULTS.DBF", "", "");
    add("tbRates", "RATES.DBF", "", "");
    add("tbControl", "CONTROL.DBF", "", "")->useDeleted = false;
    add("tbUsers", "USERS.DBF", "", "");
    add("tbModem", "MODEM.DBF", "", "");
    add("tbUpdates", "UPDATES.DBF", "", "");
    {
        DatasetDef* log = add("tbMailLog", "MAILLOGS.DBF", "", "");
        log->lockProtocol = TxbLokProtocol::Default;
        log->useDeleted = false;
        log->persistentFields = 4;
    }
    {
        DatasetDef* sheet = add("tbESheets", "esheets.DBF", "", "");
        // The quick-entry sheet is the only table in the temporary folder; it is also the only
        // entry with exactCount and storedExclusive set.
        sheet->folder = TableFolder::Temp;
        sheet->exactCount = true;
        sheet->storedExclusive = true;
    }
    return d;
}

}  // namespace

const std::vector<DatasetDef>& allDatasets() {
    // Built once on the first call; a function-local static is initialised only once even when
    // first calls are concurrent, and the reference stays valid for the program's life.
    static const std::vector<DatasetDef> datasets = buildDatasets();
    return datasets;
}

// Linear search by exact, case-sensitive name; for example "TBORDERS" finds nothing and gives
// nullptr.
const DatasetDef* findDataset(const std::string& name) {
    for (const DatasetDef& d : allDatasets())
        if (d.name == name) return &d;
    return nullptr;
}

// tbControl comes first and tbCustomerInvoices last; each word fills the %s of the problem
// messages, for example tbVendors gives "Problem opening Sellers table.".
const std::vector<OpenStep>& openOrder() {
    // The words are shown to the user as they stand, spelling included.
    static const std::vector<OpenStep> steps = {
        {"tbControl", "Control"},
        {"tbDMV", "DMV"},
        {"tbDMVForms", "DMV Forms"},
        {"tbCondition", "Condition"},
        {"tbCustomers", "Customers"},
        {"tbESheets", "ESheets"},
        {"tbAgencies", "Agencies"},
        {"tbKSRs", "KSRs"},
        {"tbInvoices", "Invoices"},
        {"tbDetail", "Details"},
        {"tbOrders", "Orders"},
        {"tbRLI", "RLI"},
        {"tbForms", "Forms"},
        {"tbFData", "FData"},
        {"tbCompany", "Company"},
        {"tbDefaults", "Defaults"},
        {"tbRates", "Rates"},
        {"tbUsers", "User"},
        {"tbVendors", "Sellers"},
        {"tbModem", "Modem"},
        {"tbMailLog", "Mail Logs"},
        {"tbNewspapers", "NewsPapers"},
        {"tbZips", "Zip"},
        {"tbCCZips", "CCZips"},
        {"tbSingleOrder", "Single Orders"},
        {"tbSingleRLIs", "Signle RLIs"},
        {"tbUpdates", "Update Moniting"},
        {"tbCustomerInvoices", "Customer Invoices"},
    };
    return steps;
}

// dsOrders and dsRPI are bound to the single-record datasets rather than the full tables; dsAcks
// names no dataset.
const std::vector<DataSourceDef>& allDataSources() {
    static const std::vector<DataSourceDef> sources = {
        {"dsOrders", "tbSingleOrder"},
        {"dsRPI", "tbSingleRLIs"},
        {"dsAcks", ""},
    };
    return sources;
}

const TableCreatorDef& esheetsCreator() {
    // Name, the dataset whose table it creates, and autoOverwrite set to true.
    static const TableCreatorDef creator = {"CreatetbEsheets", "tbESheets", true};
    return creator;
}

}  // namespace datadict
