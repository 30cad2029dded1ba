/*
 * Binds the Company tab's handler names to CompanyScreen calls. Each call builds a fresh screen
 * over the tab and current company, so no screen outlives a call.
 */
#include "app/company/company_handlers.h"

#include <QPushButton>

#include "app/company/company_screen.h"
#include "app/company/company_tab.h"
#include "app/handler_binding.h"
#include "app/main/main_window_access.h"

void bindCompanyHandlers(MainWindowAccess& frm) {
    // frm is captured by reference, so it must outlive the bindings.
    auto screen = [&frm] { return CompanyScreen(*frm.Company, *frm.CurrentCompany); };
    bindReported(frm, "FillCompany", [=] { screen().Fill(); });
    bindReported(
        frm, "btnSaveClick", [=] { screen().Save(); }, frm.Company->btnSave);
    // Settle's answer is dropped here.
    bindReported(frm, "SettleCompanyEdits", [=] { (void)screen().Settle(); });
}
