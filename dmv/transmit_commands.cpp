/*
 * Menu commands that turn orders into vendor request files and exchange them with the vendor.
 * Create Transmit File reads MVRVendor and passes SRS or RRR to its writer; each writer fills
 * RequestRunOptions and hands them, with the context's display, to runRequests. Re-Create asks for
 * a date and clears REQUEST on orders from that date or never requested. Telecommunications, for
 * SRS, offers to remove a leftover send file and opens the terminal; for RRR it runs the vendor
 * program and can archive the inquiry file.
 */
#include "dmv/transmit_commands.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>

#include "data/company.h"
#include "data/data_module.h"
#include "data/folder_file.h"
#include "data/record_fields.h"
#include "dmv/vendor_program.h"
#include "platform/core/typed_date.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_data_folder.h"
#include "xb_scope.h"

namespace {

namespace fs = std::filesystem;

// The company code is loaded anew on each call, so a change takes effect at the next command.
std::string companyCode() {
    TCompany company;
    company.Load();
    return company.Cst;
}

std::string inDataFolder(const TransmitContext& ctx, const std::string& name) {
    return (fs::path(ctx.dm.LocalDataFolder()) / name).string();
}

// Fills the fields every layout shares; the context's clock is passed on so the run stamps from
// the same time source.
RequestRunOptions runOptions(const TransmitContext& ctx, RequestLayout layout,
                             const std::string& cst, const std::string& file) {
    RequestRunOptions o;
    o.Layout = layout;
    o.File = file;
    o.Cst = cst;
    o.UserName = ctx.UserName;
    o.Clock = ctx.Clock;
    return o;
}

// Clears REQUEST of the row under the cursor when it was requested on `date` or not at all;
// true when it did.
bool releaseRow(TXbDataSet& orders, TDateTime date) {
    // An unset date (below one day) counts as released, and floor drops the time of day, so a date
    // of day x plus 0.375 matches day x.
    auto released = [&] {
        const TDateTime r = rec::date(orders, "REQUEST");
        return r < 1.0 || std::floor(r) == date;
    };
    if (!released()) return false;
    const int number = rec::integer(orders, "ORDER");
    try {
        orders.Edit();
        // Checked again once the edit has begun, since the row's values may differ then; a row
        // that no longer matches is left as it was.
        if (!released()) {
            orders.Cancel();
            return false;
        }
        orders.FieldByName("REQUEST").Clear();
        orders.Post();
        return true;
    } catch (const std::exception&) {
        // Any open edit is cancelled, the order is reported by number, and the row is not counted.
        if (orders.State() != dsBrowse) orders.Cancel();
        ui::error(ui::fromAnsi("Error with Order#: " + requestOrderNumber(number) + "."));
        return false;
    }
}

}  // namespace

void CreateTransmitFile1Click(const TransmitContext& ctx) {
    std::string vendor = dmvx::vendorChoice(ctx.SettingsFile);
    // A blank vendor is written back as RRR and used as RRR; any value other than SRS or RRR,
    // including another letter case, does nothing.
    if (vendor.empty()) {
        TIniFile(ctx.SettingsFile).WriteString("Database", "MVRVendor", "RRR");
        vendor = "RRR";
    }
    if (vendor == "SRS")
        CreateSRSFile(ctx);
    else if (vendor == "RRR")
        CreateRecordsResearchFile(ctx);
}

void CreateSRSFile(const TransmitContext& ctx) {
    const std::string cst = companyCode();
    // A code that cannot name a file shows its error and stops before anything is written.
    if (!dmvx::checkCompanyCode(cst)) return;
    runRequests(ctx.dm,
                runOptions(ctx, RequestLayout::Srs, cst, inDataFolder(ctx, "Todays." + cst)),
                ctx.Display);
}

void CreateRecordsResearchFile(const TransmitContext& ctx) {
    const std::string folder = dmvx::readVendorSettings(ctx.SettingsFile).localFolder();
    runRequests(ctx.dm,
                runOptions(ctx, RequestLayout::Rr, companyCode(),
                           (fs::path(folder) / "INQUIRY.MVR").string()),
                ctx.Display);
}

void CreateDataLinkFile(const TransmitContext& ctx) {
    RequestRunOptions o =
        runOptions(ctx, RequestLayout::DataLink, companyCode(), inDataFolder(ctx, "INQUIRY.MVR"));
    // The DataLink account comes from the settings; when it is missing, the run reports the error
    // and writes nothing.
    o.Account = readDataLinkCredentials(ctx.SettingsFile);
    runRequests(ctx.dm, o, ctx.Display);
}

void ReCreateTransmitFile1Click(const TransmitContext& ctx) {
    const auto typed = ui::userDialogs().inputText(
        "Re-Create Transmit File",
        "Transmit Date: ", ui::fromAnsi(dates::DateToStr(std::floor(ctx.Clock()))));
    if (!typed) return;
    const std::string text = ui::toAnsi(*typed);
    TDateTime date = 0;
    if (!dates::TryTypedDate(text, date)) {
        ui::error(ui::fromAnsi("'" + text + "' is not a valid date"));
        return;
    }
    TXbDataSet& orders = ctx.dm.tbOrders;
    int count = 0;
    {
        // endProgress runs on leaving the block even if the walk throws, so the display is not
        // left busy.
        XbOnExit idle([&] { ctx.Display.endProgress(); });
        forEachRow(orders, ctx.Display, [&] {
            if (releaseRow(orders, std::floor(date))) ++count;
        });
    }
    ui::information(QString("%1 Records Updated").arg(count));
}

void Telecommunications1Click(const TransmitContext& ctx) {
    const std::string vendor = dmvx::vendorChoice(ctx.SettingsFile);
    if (vendor == "SRS") {
        const std::string cst = companyCode();
        if (!dmvx::checkCompanyCode(cst)) return;
        std::shared_ptr<XbDataFolder> data;
        // A data folder that cannot be opened leaves data null, so no question is asked and the
        // terminal still opens.
        try {
            data = openFolder(ctx.dm.LocalDataFolder());
        } catch (const std::exception&) {
            // No data folder: no send file in it.
        }
        // Find matches the send file in any letter case; the question comes only when the file
        // exists, and a failed remove is reported.
        const std::string file = data ? data->Find("Todays." + cst) : std::string();
        if (data && data->Exists(file) &&
            ui::askYesNo("Send File Present Do you need to Remove it (Y/N)?") &&
            !data->Remove(file))
            ui::error("Unable to Delete File.");
        if (ctx.OpenModemTerminal) ctx.OpenModemTerminal();
    } else if (vendor == "RRR") {
        const dmvx::VendorSettings v = dmvx::readVendorSettings(ctx.SettingsFile);
        // If the program cannot be run, the command stops here.
        if (!runVendorProgram(v)) return;
        if (!ui::askYesNo("If transmission was sucessful would you like to move Inquiry File?"))
            return;
        // The inquiry is found in any letter case and moved under the clock's time stamp, with a
        // suffix when that name is taken. A failed move is reported with the file's Windows form.
        const std::string inquiry = dmvx::peerFile(v.localFolder(), "INQUIRY.MVR");
        if (!dmvx::moveUnique(inquiry, v.localArchive(), dmvx::timeStamp(ctx.Clock()), ".mvr"))
            dmvx::reportMoveFailure(inquiry);
    }
}
