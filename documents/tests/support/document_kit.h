#pragma once

#include <QImage>
#include <QSize>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/company.h"
#include "data/customer.h"
#include "data/ksr.h"
#include "data/mail_log.h"
#include "data/newspaper.h"
#include "data/order.h"
#include "data/rli.h"
#include "documents/document_context.h"
#include "documents/print_state.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"

class TMyDataModule;
class TXbDataSet;

// Column values of a new row, as text.
using RowValues = std::vector<std::pair<std::string, std::string>>;

// The documents test kit: a workstation whose data folder (made through the engine) holds
// orders of every lien class with their parties, customers, DMV offices, KSR rows, the company
// rows, marked form images (form_markers.h) for every form number the documents ask for, and
// vector forms; a data module over it, the record objects, a print state, form images loaded as
// the main window loads them, and a report printer that records. context() gives what a
// document printer works on; the recorder's formSequence reads a packet back.
class DocumentKit {
  public:
    struct Options {
        bool duplexPrinter = true;
        bool printerFailsToStart = false;
    };

    // The kit's orders: number, HOLD, registration STATE, TOWTYPE, customer code.
    struct OrderSeed {
        int order;
        std::string hold, state, towType, customer;
    };
    static const std::vector<OrderSeed>& orderSeeds();
    // The order numbers of the kit, for looking them up by what they are.
    static constexpr int kShortVehicle = 1001;          // SL, CA: a registered and a legal owner
    static constexpr int kOutOfState = 1002;            // SV, NV: DMV office without a second line
    static constexpr int kShortBoat = 1003;             // SB, CA
    static constexpr int kLongBoatOutOfState = 1005;    // LB, AZ: DMV office with ADDRESS2
    static constexpr int kTowedBoat = 1020;             // SB towing 1021 (TOWTYPE "T")
    static constexpr int kSecondUnit = 1021;            // its trailer, with parties of its own
    static constexpr int kSuppressedOutOfState = 1030;  // SL, OR, "Suppress OS DMV" ticked

    // Form numbers that have a marked image; "656" is stored landscape.
    static const std::vector<std::string>& formNumbers();
    // Vector form ids in Forms.dbf: 18 and 32 are laid out portrait ("P"), 23, 39 and 49 not.
    static const std::vector<int>& vectorFormIds();

    DocumentKit();
    explicit DocumentKit(Options options);
    ~DocumentKit();
    DocumentKit(const DocumentKit&) = delete;
    DocumentKit& operator=(const DocumentKit&) = delete;

    DocumentContext context();
    // The same over another report printer (a PDF file, say).
    DocumentContext context(TReportPrinter& other);
    RecordingBackend& recorder() { return *recorder_; }

    // Loads the order into `order` and its customer into `customer`, as a run does; no table's
    // cursor is moved for the pages.
    void loadOrder(int orderNo);

    // Appends a row to a dataset of the module ("tbRLI"); returns its record number.
    int addRow(const std::string& dataset, const RowValues& values);
    // A party row: order, TYPE, NAME, NAME2, ADDRESS, CITY, STATE, ZIP, CERTNO.
    int addParty(int order, const std::string& type, const std::string& name,
                 const std::string& name2 = "", const std::string& address = "",
                 const std::string& city = "", const std::string& state = "",
                 const std::string& zip = "", const std::string& certNo = "");
    // A DMVFORMS.DBF row whose image is marked with `label`; reloadForms() makes it drawable.
    void addFormImage(const std::string& number, const std::string& label, bool landscape = false,
                      QSize size = {});
    // Writes and loads the form images again, as the start-up does.
    void reloadForms();

    ui::ScriptedUserDialogs dialogs;
    DataFolderFixture ws;
    std::unique_ptr<TMyDataModule> data;
    TPrintState state;
    TOrder order;
    TCompany company;
    TCustomer customer;
    TRli rli;
    TKsr ksr;
    TMailLog mailLog;
    TNewspaper newspaper;
    std::vector<QImage> formImages;
    std::vector<std::string> loadedFormNumbers;
    std::unique_ptr<TReportPrinter> printer;
    // The batch the pages print for (none: the order's own number and day) and the Print
    // tab's "Lien Cover Sheet" box.
    std::optional<BatchMark> batch;
    bool coverSheet = false;

  private:
    void fill();
    RecordingBackend* recorder_ = nullptr;
};
