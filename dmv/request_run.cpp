#include "dmv/request_run.h"

#include <cmath>
#include <exception>
#include <memory>

#include "data/data_module.h"
#include "data/record_fields.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_scope.h"

namespace {

RequestOrder orderUnderCursor(TXbDataSet& ds) {
    RequestOrder o;
    o.Order = rec::integer(ds, "ORDER");
    o.Hold = rec::text(ds, "HOLD");
    o.Lic = rec::text(ds, "LIC");
    o.Vin = rec::text(ds, "VIN");
    o.Customer = rec::text(ds, "CUSTOMER");
    o.Color = rec::text(ds, "COLOR");
    o.ReqNo = rec::text(ds, "REQNO");
    o.Request = rec::date(ds, "REQUEST");
    o.Form1 = rec::flag(ds, "FORM1");
    return o;
}

// The customer's name for the SRS record; blank for a code that no customer has.
std::string customerName(TXbDataSet& customers, const std::string& code) {
    const bool filtered = customers.Filtered();
    customers.SetFiltered(false);
    const bool found = customers.Locate("CUSCODE", Variant(code), 0);
    const std::string name = found ? rec::text(customers, "CNAME") : std::string();
    if (filtered) customers.SetFiltered(true);
    return name;
}

constexpr const char* kSendFileInUse = "The Send File is in use by another workstation.";

// The request file, opened shared (created when missing, never emptied) and locked whole.
std::unique_ptr<GSO_DiskFile> openRequestFile(const std::string& path) {
    auto file = std::make_unique<GSO_DiskFile>(path, true, true);
    if (file->Exists()) {
        file->OpenExisting();
    } else {
        try {
            file->CreateNew();
        } catch (const std::exception&) {
            // Made meanwhile by another workstation: add to it.
            file = std::make_unique<GSO_DiskFile>(path, true, true);
            if (!file->Exists()) throw;
            file->OpenExisting();
        }
    }
    return file;
}

class RequestRun {
  public:
    RequestRun(TMyDataModule& dm, const RequestRunOptions& o, GSO_DiskFile& file)
        : dm_(dm), o_(o), file_(file) {
        const TDateTime now = o.Clock();
        today_ = std::floor(now);
        runTime_ = dates::FormatDateTime("hh:nn", now);
    }

    // Handles the row under the orders' cursor; true when it was requested.
    bool handleRow() {
        TXbDataSet& orders = dm_.tbOrders;
        if (!requestQualifies(o_.Layout, orderUnderCursor(orders))) return false;
        const std::string number = requestOrderNumber(rec::integer(orders, "ORDER"));
        uint32_t before = 0;
        bool written = false;
        try {
            // The lock first: the row is read again under it, so another workstation's stamp
            // is seen before anything is written.
            orders.Edit();
            const RequestOrder order = orderUnderCursor(orders);
            if (!requestQualifies(o_.Layout, order)) {
                orders.Cancel();
                return false;
            }
            const std::string record = recordOf(order);
            before = file_.SizeOfFile();
            written = true;
            file_.WriteAt(before, record.data(), static_cast<uint32_t>(record.size()));
            rec::putDate(orders, "REQUEST", today_);
            rec::putText(orders, "REQTIME", runTime_);
            orders.Post();
            return true;
        } catch (const std::exception&) {
            if (orders.State() != dsBrowse) orders.Cancel();
            ui::error(ui::fromAnsi("Error with Order#: " + number + "."));
            // A record whose order is not stamped leaves the file; a file that cannot be cut
            // back stops the run.
            if (written) file_.TruncateAt(before);
            return false;
        }
    }

  private:
    std::string recordOf(const RequestOrder& order) {
        switch (o_.Layout) {
            case RequestLayout::Srs:
                return srsRequestRecord(order, o_.Cst,
                                        customerName(dm_.tbCustomers, order.Customer));
            case RequestLayout::Rr:
                return rrInquiryLine(order, o_.UserName);
            case RequestLayout::DataLink:
                break;
        }
        return dataLinkInquiryLine(order, o_.Account);
    }

    TMyDataModule& dm_;
    const RequestRunOptions& o_;
    GSO_DiskFile& file_;
    TDateTime today_ = 0;
    std::string runTime_;
};

// Walks the orders and requests each that qualifies; the count.
int requestRows(TMyDataModule& dm, const RequestRunOptions& o, GSO_DiskFile& file,
                RunDisplay& display) {
    TXbDataSet& orders = dm.tbOrders;
    display.setBusy(true);
    XbOnExit idle([&] {
        display.setBusy(false);
        display.endProgress();
    });
    RequestRun run(dm, o, file);
    int count = 0;
    forEachRow(orders, display, [&] {
        if (run.handleRow()) ++count;
    });
    return count;
}

}  // namespace

void forEachRow(TXbDataSet& orders, RunDisplay& display, const std::function<void()>& row) {
    orders.SetIndexName("JB");
    // Rows that other workstations added or changed since the filter was set count too.
    orders.Refresh();
    display.startProgress(orders.RecordCount());
    orders.First();
    while (!orders.Eof()) {
        const int recNo = orders.RecNo();
        row();
        display.stepProgress();
        // A row changed so that the filter no longer lets it through has taken the cursor on
        // to the next row already.
        if (orders.RecNo() == recNo) orders.Next();
    }
}

int runRequests(TMyDataModule& dm, const RequestRunOptions& o, RunDisplay& display) {
    if (o.Layout == RequestLayout::DataLink && !o.Account.complete()) {
        ui::error(
            "The data link's client number, user and password must be set in section "
            "\"DataLink\" of the settings file.");
        return -1;
    }
    const std::string status = display.statusText();
    display.setStatusText("Creating Send File " + o.Cst + ".");
    XbOnExit restoreStatus([&] { display.setStatusText(status); });

    int count = 0;
    try {
        std::unique_ptr<GSO_DiskFile> file;
        try {
            file = openRequestFile(o.File);
        } catch (const EXbError& e) {
            // Another workstation holds it for itself (it sends it, or runs a request).
            if (e.Code() != XbMsg::AccessDenied) throw;
        }
        if (!file || !file->LockWholeFile()) {
            ui::error(kSendFileInUse);
            return -1;
        }
        XbOnExit close([&] { file->CloseFile(); });
        count = requestRows(dm, o, *file, display);
        file->FlushFile();
    } catch (const std::exception& e) {
        ui::error(ui::fromAnsi(e.what()));
        return -1;
    }
    ui::information(QString("%1 Records Ready to Send.").arg(count));
    return count;
}
