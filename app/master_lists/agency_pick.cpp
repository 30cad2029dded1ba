/*
 * Decides whether an order may pick an agency, lists the agencies of a county, and runs the pick
 * dialog seeded with the order's customer state.
 */
#include "app/master_lists/agency_pick.h"

#include <QLineEdit>

#include "app/master_lists/frm_pick_pd.h"
#include "data/order.h"
#include "data/record_fields.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

bool agencyPickAllowed(const std::string& hold) {
    const std::string h = xbTrimBoth(hold);
    // HOLD is trimmed first: " LX " passes by its leading L, "XB" passes by its trailing B, and an
    // empty HOLD passes neither test.
    return (!h.empty() && h.front() == 'L') || (!h.empty() && h.back() == 'B');
}

CountyAgencies agenciesOfCounty(TXbDataSet& agencies, const std::string& county) {
    CountyAgencies found;
    if (!agencies.Active()) return found;
    for (agencies.First(); !agencies.Eof(); agencies.Next()) {
        // The county is compared exactly against the trimmed PCC. Names and codes are pushed
        // together so they stay aligned by index, and the cursor ends past the last row.
        if (rec::trimmed(agencies, "PCC") != county) continue;
        found.names.push_back(rec::trimmed(agencies, "PNAME"));
        found.codes.push_back(rec::trimmed(agencies, "AGENCY"));
    }
    return found;
}

std::optional<std::string> pickAgency(QWidget* owner, TXbDataSet& agencies, const TOrder& order) {
    if (!agencyPickAllowed(order.Hold)) {
        ui::information(kNotLongLien);
        return std::nullopt;
    }
    TfrmPickPD dlg(owner, agencies);
    dlg.edCounty->setText(ui::fromAnsi(order.CustState));
    dlg.FormShow();
    if (ui::runDialog(dlg) != QDialog::Accepted || dlg.edPDCode->text().isEmpty())
        return std::nullopt;
    return ui::toAnsi(dlg.edPDCode->text());
}
