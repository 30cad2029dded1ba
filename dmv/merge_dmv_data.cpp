/*
 * Runs the answer merge of the vendor the settings name. For SRS, the company code must pass its
 * check, and the dialog runs only if FormCreate succeeds. For RRR, the dialog gets the vendor
 * settings read from the file.
 */
#include "dmv/merge_dmv_data.h"

#include "data/company.h"
#include "dmv/frm_merge.h"
#include "platform/ui/user_dialogs.h"

void MergeDMVData1Click(QWidget* parent, TMyDataModule& dm, const std::string& settingsFile,
                        const dmvx::Clock& clock, RunDisplay* display) {
    const std::string vendor = dmvx::vendorChoice(settingsFile);
    if (vendor == "SRS") {
        TCompany company;
        company.Load();
        if (!dmvx::checkCompanyCode(company.Cst)) return;
        TfrmMerge dialog(parent, dm, company.Cst, clock);
        dialog.setDisplay(display);
        if (dialog.FormCreate()) ui::runDialog(dialog);
    } else if (vendor == "RRR") {
        TfrmMergeRR dialog(parent, dm, dmvx::readVendorSettings(settingsFile), clock);
        dialog.setDisplay(display);
        ui::runDialog(dialog);
    }
}
