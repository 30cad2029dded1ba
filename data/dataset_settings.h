#pragma once

#include <string>
#include <vector>

#include "data/table_dictionary.h"
#include "xb_dbf.h"

// The stored settings of the data module's datasets, data sources and table creator: which
// table each dataset reaches, through which index file and tag, and how it differs from the
// settings that all of them share. The data module applies them when it is created.
namespace datadict {

// What every dataset of the module has unless its own entry says otherwise.
struct DatasetCommon {
    static constexpr bool kExclusive = false;
    static constexpr bool kTranslateASCII = true;
    static constexpr bool kAutoFlush = false;
    static constexpr bool kLargeIntegerAsInteger = true;
    static constexpr int kUserID = 0;
};

// A persistent field declared with a width other than the table's column.
struct DeclaredWidth {
    std::string column;
    int width;
};

struct DatasetDef {
    std::string name;       // "tbOrders"
    std::string tableName;  // "JOB.DBF"
    std::string indexFile;  // "JOB.CDX", empty when none is opened
    std::string startTag;   // tag selected at open, empty for natural order
    TableFolder folder;
    bool openedAtStart;  // false: the billing code opens and closes it itself
    bool useDeleted = true;
    TxbLokProtocol lockProtocol = TxbLokProtocol::FoxLock;
    bool exactCount = false;
    bool storedExclusive = false;  // made shared before it is opened
    // Persistent fields: the first n columns of the table, declared in the dataset; 0 when the
    // fields come from the file. Declared widths that differ from the column are listed; the
    // open takes the file's width for them.
    int persistentFields = 0;
    std::vector<DeclaredWidth> declaredWidths;
};

// All 30 datasets of the module.
const std::vector<DatasetDef>& allDatasets();
const DatasetDef* findDataset(const std::string& name);

// One step of opening or closing all tables: the dataset and the word that names it in
// "Problem opening %s table." and "Problem closing %s table.".
struct OpenStep {
    std::string dataset;
    std::string word;
};

// The fixed order in which the module opens and closes its tables (28 steps).
const std::vector<OpenStep>& openOrder();

struct DataSourceDef {
    std::string name;
    std::string dataset;  // empty: bound to no dataset
};
const std::vector<DataSourceDef>& allDataSources();

// The module's table creator for the quick-entry sheet: a FoxPro 2 table made from the
// field lines of its table, replacing an existing file without asking.
struct TableCreatorDef {
    std::string name;
    std::string dataset;
    bool autoOverwrite;
};
const TableCreatorDef& esheetsCreator();

}  // namespace datadict
