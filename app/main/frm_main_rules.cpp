// The lien date and fee rules as the documents and billing call them on the main window.
#include "app/main/frm_main.h"
#include "app/print/print_tab.h"
#include "data/company.h"
#include "data/lien_rules.h"
#include "data/order.h"

LienOrderValues TfrmMain::lienOrder() const { return lienOrderValues(*CurrentOrder); }

LienSettings TfrmMain::lienSettings() const {
    LienSettings s;
    s.skipHolidays = CurrentCompany->FHoliday;
    s.mailDate = Print->mailDate();
    return s;
}

bool TfrmMain::GetHoliday(const std::string& dateText) {
    return isLienHoliday(dateText, CurrentCompany->FHoliday);
}

int TfrmMain::CalSaleDate(bool useMailDate) {
    return daysToLienSale(lienOrder(), lienSettings(), useMailDate);
}

double TfrmMain::CalStorage(bool toSale) {
    return lienStorageCharge(lienOrder(), lienSettings(), toSale).toDouble();
}
