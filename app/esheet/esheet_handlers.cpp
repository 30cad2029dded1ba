// The quick-entry sheet's handlers: the customer stamp, the moves, posting, a new page,
// rebuilding the table and the VIN look-up of a row.
#include "app/esheet/esheet_handlers.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/esheet/esheet_grid.h"
#include "app/esheet/esheet_sheet.h"
#include "app/esheet/esheet_tab.h"
#include "app/main/main_window_access.h"
#include "app/vin.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/record_fields.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/reported.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

namespace {

using ui::reported;

constexpr const char* kRebuilt = "The eSheet Table has been Rebuilt!";
constexpr const char* kRebuildQuestion =
    "Create a new eSheet Table?  Every row on the sheet will be emptied.";

// Changes ASCII letters only; every other byte is left as it is.
std::string upper(const std::string& text) {
    std::string u = text;
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

void customerChange(MainWindowAccess& w) {
    TMyDataModule& data = w.dm();
    TESheetTab& tab = *w.tsESheet;
    TXbDataSet& customers = data.tbCustomers;
    // MatchFixedString compares without regard to case, and the list's positions line up with
    // CustomerCodes.
    const int index = tab.cbCustName->findText(tab.cbCustName->currentText(), Qt::MatchFixedString);
    // Only a customer of the list has a code to stamp; a name being typed stamps nothing.
    if (index < 0 || index >= static_cast<int>(w.CustomerCodes.size())) return;
    const std::string& code = w.CustomerCodes[static_cast<size_t>(index)];
    // The row of the list entry, by its code: the list holds the names upper-cased.
    TCustomer& c = *w.CurrentCustomer;
    // A code with no customer row leaves the fields and the sheet untouched.
    if (!c.LoadByCode(code)) return;
    tab.edRevAddress->setText(ui::fromAnsi(c.Address));
    tab.edRevCity->setText(ui::fromAnsi(c.City));
    tab.edRevState->setText(ui::fromAnsi(c.State));
    tab.edRevZip->setText(ui::fromAnsi(c.Zip));
    tab.edRevPhone->setText(ui::fromAnsi(c.Phone1));
    tab.edRevFax->setText(ui::fromAnsi(c.Phone2));

    TXbDataSet& sheet = data.tbESheets;
    // The towing and storage rates come from the customers table's current record.
    const Currency towing = rec::money(customers, "TOWING"), rate = rec::money(customers, "RATE");
    if (!sheet.Active() || sheet.IsEmpty()) return;
    // From the row the user stands on down (the first when none): the rows above were typed
    // for the customer chosen before and keep it.
    if (const int at = tab.focusedRecNo())
        sheet.SetRecNo(at);
    else
        sheet.First();
    const int start = sheet.RecNo();
    // Every row from the start to the dataset's end gets the rates and the code, each row posted
    // on its own.
    for (; !sheet.Eof(); sheet.Next()) {
        sheet.Edit();
        rec::putMoney(sheet, "TOWING", towing);
        rec::putMoney(sheet, "RATE", rate);
        rec::putText(sheet, "CUSCODE", code);
        sheet.Post();
    }
    // The loop leaves the dataset at its end, so the start row is made current again and the grid
    // is reread and refocused on it.
    sheet.SetRecNo(start);
    tab.sheetModel->reload();
    tab.focusRecNo(start);
}

void save(MainWindowAccess& w) {
    TESheetTab& tab = *w.tsESheet;
    // The typed name is matched against CustomerNames without regard to case. A name that is not
    // in the list, or one with no code at the same position, posts nothing.
    const std::string name = upper(ui::toAnsi(tab.cbCustName->currentText()));
    int index = -1;
    for (size_t i = 0; i < w.CustomerNames.size(); ++i)
        if (upper(w.CustomerNames[i]) == name) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0 || index >= static_cast<int>(w.CustomerCodes.size())) return;
    esheet::PostSheet(w.dm(), w.CustomerCodes[static_cast<size_t>(index)]);
    tab.sheetModel->reload();
}

// 0 means first, 1 prior, 2 next and anything else last, counted in the dataset's own order from
// the focused row, or from the current record when no row is focused.
void move(MainWindowAccess& w, int to) {
    TXbDataSet& sheet = w.dm().tbESheets;
    if (!sheet.Active() || sheet.IsEmpty()) return;
    if (const int at = w.tsESheet->focusedRecNo()) sheet.SetRecNo(at);
    switch (to) {
        case 0:
            sheet.First();
            break;
        case 1:
            sheet.Prior();
            break;
        case 2:
            sheet.Next();
            break;
        default:
            sheet.Last();
            break;
    }
    w.tsESheet->focusRecNo(sheet.RecNo());
}

void rebuild(MainWindowAccess& w) {
    // Declining leaves the table as it is.
    if (!ui::askYesNo(kRebuildQuestion)) return;
    esheet::RebuildTable(w.dm());
    w.tsESheet->showSheet(&w.dm().tbESheets);
    ui::information(kRebuilt);
}

// The VIN typed into a row: a 17-character one is looked up and, when sound or when the user
// takes it anyway, the row gets the decoded year, make and model.
bool validateVin(MainWindowAccess& w, int recNo, const std::string& value) {
    const std::string vinText = xbTrimBoth(value);
    // A VIN that is not 17 characters after trimming gets no look-up; returning true lets the
    // model store it as typed.
    if (vinText.size() != 17) return true;
    TVIN& vin = *w.VIN1;
    vin.Vin = vinText;
    // Cleared so that no decoded field of an earlier VIN reaches this row.
    vin.ModYear.clear();
    vin.Make.clear();
    vin.Model.clear();
    vin.Body.clear();
    vin.VinCheck();
    // Valid == 1 is the case that prompts the user. Declining returns true, so the model still
    // stores the typed VIN, but nothing decoded.
    if (vin.Valid == 1 &&
        !ui::askYesNo(ui::fromAnsi("VIN Error.  \n\rSuggested VIN: " + vin.SVIN + "\n\r" +
                                   "Do You Want to Import Data Anyway?")))
        return true;
    TXbDataSet& sheet = w.dm().tbESheets;
    sheet.SetRecNo(recNo);
    sheet.Edit();
    try {
        rec::putText(sheet, "VIN", vin.Vin.substr(0, 17));
        // Stores the last two characters of the model year, so "1998" becomes "98".
        rec::putText(
            sheet, "YEAR",
            vin.ModYear.size() >= 2 ? vin.ModYear.substr(vin.ModYear.size() - 2) : vin.ModYear);
        rec::putText(sheet, "MAKE", vin.Make.substr(0, 5));
        rec::putText(sheet, "MODEL", vin.Model.substr(0, 7));
        sheet.Post();
    } catch (...) {
        sheet.Cancel();
        throw;
    }
    // False tells the model that the row has already been written.
    return false;
}

}  // namespace

void MainWindowAccess::NewEsheets() {
    esheet::NewPage(dm());
    tsESheet->showSheet(&dm().tbESheets);
}

void bindESheetHandlers(MainWindowAccess& frm) {
    MainWindowAccess* w = &frm;
    // The tab's own buttons reach their handlers by name through this callback.
    frm.tsESheet->run = [w](const std::string& name) { w->Handlers.call(name); };
    frm.tsESheet->sheetModel->validateVin = [w](int recNo, const std::string& vin) {
        try {
            return validateVin(*w, recNo, vin);
        } catch (const std::exception& e) {
            ui::error(ui::fromAnsi(e.what()));
            // After an error the model still stores the typed VIN.
            return true;
        }
    };
    frm.Handlers.bind("cbCustNameChange", [w] { reported([w] { customerChange(*w); }); });
    frm.Handlers.bind("btnESSaveClick", [w] { reported([w] { save(*w); }); });
    frm.Handlers.bind("btnESAddClick", [w] { w->NewEsheets(); });
    frm.Handlers.bind("btnESFirstClick", [w] { reported([w] { move(*w, 0); }); });
    frm.Handlers.bind("btnESPriorClick", [w] { reported([w] { move(*w, 1); }); });
    frm.Handlers.bind("btnESNextClick", [w] { reported([w] { move(*w, 2); }); });
    frm.Handlers.bind("btnESLastClick", [w] { reported([w] { move(*w, 3); }); });
    frm.Handlers.bind("CreateNeweSheetTable1Click", [w] { reported([w] { rebuild(*w); }); });
}
