#include "app/esheet/esheet_sheet.h"

#include <cstdio>

#include "app/orders/order_form.h"
#include "data/data_folder_maker.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/order_numbers.h"
#include "data/record_fields.h"
#include "data/table_dictionary.h"
#include "platform/core/date_format.h"
#include "platform/core/exception.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

namespace esheet {

namespace {

constexpr const char* kUnableToSave = "Unable to Save Order";
constexpr const char* kSheetInUse =
    "The eSheet Table is open in another program, so no new page was started. Close it there "
    "and press New Page again.";
constexpr const char* kPageProblem =
    "Error with ESheet Table.\r\nThis error has been corrected, press the new button again!";

bool filled(TXbDataSet& sheet) {
    return !rec::trimmed(sheet, "VIN").empty() || !rec::trimmed(sheet, "LIC").empty();
}

// The order of the row under the sheet's cursor, all but its number. Converts before anything
// is drawn or written, so a row that cannot be read uses up no number.
TOrder orderOfRow(TXbDataSet& sheet, const std::string& customerCode) {
    TOrder o;  // every field empty or zero
    o.Year = orderNumberOf(rec::text(sheet, "YEAR"));
    o.Exp = ExpiryOf(rec::text(sheet, "EXP"));
    o.Customer = customerCode;
    o.Date = dates::Today();
    o.Lic = rec::text(sheet, "LIC");
    o.State = rec::text(sheet, "STATE");
    o.Make = rec::text(sheet, "MAKE");
    o.Model = rec::text(sheet, "MODEL");
    o.Vin = rec::text(sheet, "VIN");
    o.Towing = rec::money(sheet, "TOWING");
    o.Rate = rec::money(sheet, "RATE");
    o.Color = rec::text(sheet, "REFER");
    o.Agency = ReadsTrue(rec::text(sheet, "PDAGENCY")) ? "PD" : "PPI";
    o.Hold = rec::text(sheet, "TYPE");
    o.DateIn = rec::date(sheet, "DATEIN");
    o.Other3 = Currency::fromInt(IsShortFeeType(o.Hold) ? 70 : 100);
    return o;
}

// FACTS, which the sheet never shows, holds the number a row is being posted as: written before
// the order is, cleared with the row. A post killed in between leaves the mark, and the next
// post finds the order.
constexpr const char* kMark = "FACTS";

void markRow(TXbDataSet& sheet, const std::string& mark) {
    sheet.Edit();
    rec::putText(sheet, kMark, mark);
    sheet.Post();
}

// Whether the order the row is marked with was written from this row (same customer and
// vehicle) by a post that died before it blanked the row.
bool postedBefore(TMyDataModule& data, TXbDataSet& sheet, const TOrder& row) {
    const std::string mark = rec::trimmed(sheet, kMark);
    if (mark.empty() || mark.find_first_not_of("0123456789") != std::string::npos ||
        mark.size() > 9)
        return false;
    TXbDataSet& orders = data.tbSingleOrder;
    if (!orders.Locate("ORDER", Variant(std::stoi(mark)), 0)) return false;
    return rec::text(orders, "CUSTOMER") == row.Customer && rec::text(orders, "LIC") == row.Lic &&
           rec::text(orders, "VIN") == row.Vin;
}

void blankRow(TXbDataSet& sheet) {
    sheet.Edit();
    for (const char* column :
         {"LIC", "VIN", "YEAR", "STATE", "MAKE", "MODEL", "TYPE", "REFER", kMark})
        rec::putText(sheet, column, "");
    rec::putText(sheet, "PDAGENCY", "F");
    sheet.Post();
}

}  // namespace

bool IsShortFeeType(const std::string& type) { return type == "SV" || type == "VV"; }

bool ReadsTrue(const std::string& text) {
    return !text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
}

double ExpiryOf(const std::string& exp) {
    const std::string text = xbTrimBoth(exp);
    if (text.empty()) return 0;
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        throw EConvertError("'" + exp + "' is not a valid date");
    const int yy = (text[0] - '0') * 10 + (text[1] - '0');
    return dates::EncodeDate(yy < 90 ? 2000 + yy : 1900 + yy, 1, 1);
}

PostOutcome PostSheet(TMyDataModule& data, const std::string& customerCode) {
    TXbDataSet& sheet = data.tbESheets;
    PostOutcome outcome;
    sheet.First();
    if (!data.tbControl.Active()) data.tbControl.Open();
    for (int row = 0; row < kRows && !sheet.Eof(); ++row, sheet.Next()) {
        if (!filled(sheet)) continue;
        try {
            TOrder order = orderOfRow(sheet, customerCode);
            if (!postedBefore(data, sheet, order)) {
                order.Order = ordernumbers::DrawNext(data.tbControl, data.tbSingleOrder);
                markRow(sheet, std::to_string(order.Order));
                // Another workstation may have written that number since: the row stays for
                // the next save.
                if (!order.InsertNew()) continue;
            }
        } catch (const std::exception& e) {
            if (sheet.State() != dsBrowse) sheet.Cancel();
            ui::error(ui::fromAnsi(e.what()));
            outcome.stopped = true;
            return outcome;
        }
        ++outcome.posted;
        try {
            blankRow(sheet);
        } catch (const std::exception&) {
            if (sheet.State() != dsBrowse) sheet.Cancel();
            ui::error(kUnableToSave);
        }
    }
    if (outcome.posted > 0) ui::information(QString("%1 Records Posted").arg(outcome.posted));
    return outcome;
}

void RebuildTable(TMyDataModule& data) {
    TXbDataSet& sheet = data.tbESheets;
    sheet.Close();
    datadict::CreateTableFile(*datadict::findTable(sheet.TableName()),
                              TMyDataModule::GetTempFolder());
    sheet.Open();
}

void NewPage(TMyDataModule& data) {
    TXbDataSet& sheet = data.tbESheets;
    try {
        sheet.Close();
        sheet.SetExclusive(true);
        sheet.Open();
    } catch (const std::exception& e) {
        // Another program has the sheet open: making it anew would take its rows from under
        // it, so the page stays as it is and the sheet is opened shared again.
        std::string text = kSheetInUse + std::string("\r\n\r\n") + e.what();
        try {
            sheet.SetExclusive(false);
            if (!sheet.Active()) sheet.Open();
        } catch (const std::exception& reopen) {
            text += std::string("\r\n") + reopen.what();
        }
        ui::error(ui::fromAnsi(text));
        return;
    }
    try {
        sheet.Zap();
        for (int i = 1; i <= kRows; ++i) {
            sheet.Append();
            rec::putInteger(sheet, "RECNO", i);
            sheet.Post();
        }
        sheet.First();
    } catch (const std::exception&) {
        try {
            if (sheet.Active() && sheet.State() != dsBrowse) sheet.Cancel();
            RebuildTable(data);
            ui::information(kPageProblem);
        } catch (const std::exception& e) {
            ui::error(ui::fromAnsi(e.what()));
        }
    }
}

}  // namespace esheet
