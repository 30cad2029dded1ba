/*
 * Holds the Company tab's controls as four static tables. Each entry ties a caption and a widget's
 * object name to a pointer to a TCompany member, so the tab builds its boxes, CompanyScreen fills
 * and saves them, and limitCompanyBoxes caps their lengths, all by walking the same vectors. Each
 * vector is built once, on the first call, and returned by reference. Order matters: rows appear
 * on the tab in vector order, and Identity texts move to the mailing column from edCmpAddress2 on.
 */
#include "app/company/company_controls.h"

#include "data/company.h"

using G = CompanyGroup;

const std::vector<CompanyText>& companyTexts() {
    // Copied into the company object in this order on Save.
    static const std::vector<CompanyText> texts = {
        {"Name:", "edCmpName", &TCompany::CName, 40, G::Identity, "CNAME"},
        {"Address:", "edCmpAddress", &TCompany::Address, 40, G::Identity, "ADDRESS"},
        {"City:", "edCmpCity", &TCompany::City, 30, G::Identity, "CITY"},
        {"Zip:", "edCmpZip", &TCompany::Zip, 10, G::Identity, "ZIP"},
        {"Address:", "edCmpAddress2", &TCompany::Address2, 40, G::Identity, "ADDRESS2"},
        {"City:", "edCmpMCity", &TCompany::MCity, 30, G::Identity, "MCITY"},
        {"Zip:", "edCmpMZip", &TCompany::MZip, 10, G::Identity, "MZIP"},
        {"Phone:", "edCmpPhone", &TCompany::Phone1, 20, G::Other, "PHONE1"},
        {"Fax:", "edCmpFax", &TCompany::Phone2, 20, G::Other, "PHONE2"},
        {"Contact:", "edCmpContact", &TCompany::Contact, 30, G::Other, "CONTACT"},
        {"Cst:", "edCst", &TCompany::Cst, 10, G::Other, "CST"},
        {"Reg Service:", "edRegNo", &TCompany::RegNo, 20, G::Other, "REGNO"},
        {"Sale Time:", "edCmpSaleTime", &TCompany::Time, 10, G::Other, "TIME", true},
    };
    return texts;
}

const std::vector<CompanyCheck>& companyChecks() {
    // Each check lands in the group box of its group. The last two entries have no member: the tab
    // still shows their boxes, but Fill and Save skip them, so they start unchecked and their
    // state is lost.
    static const std::vector<CompanyCheck> checks = {
        {"Contrast:", "cbkContrast", &TCompany::Contrast, G::Other},
        {"Supress Date on Notice of Transfer:", "ckSupress", &TCompany::Supress, G::Print},
        {"Use Cover Sheet:", "cbCoverSheet", &TCompany::Cover, G::Print},
        {"Warrenty on Single Sheet:", "cbSingleWar", &TCompany::WarrSingle, G::Print},
        {"Use Storage Letter:", "cbStorageLetter", &TCompany::StorageLtr, G::Print},
        {"Statement of Facts::", "cbCstSFacts", &TCompany::NoSOF, G::Print},
        {"DOJ Notice:", "cbCstDOJ", &TCompany::FDOJ, G::Print},
        {"Billing Notices:", "cbCstBillings", &TCompany::Billings, G::Print},
        {"Notice of Transfer:", "cbCstNotice", &TCompany::Transfer, G::Print},
        {"Application to Register:", "cbAppReg", &TCompany::NoApp, G::Print},
        {"Multiple Forms:", "cbCSTMForms", &TCompany::FMultiple, G::Print},
        {"Use New Bill of Sale:", "cbUseNewBS", &TCompany::NoBill, G::Print},
        {"Use Non-Op:", "cbNonOp", &TCompany::NonOp, G::Print},
        {"Separate Invoice:", "cbSplit", &TCompany::Cats, G::Print},
        {"Bill DMV:", "cbkBillDMV", &TCompany::BillDMV, G::Print},
        {"Vin Default:", "cbVinDefault", &TCompany::Laser, G::Settings},
        {"Is Tower:", "chkTower", &TCompany::Pause, G::Settings},
        {"Include Long App:", "ckbIncLongApp", &TCompany::IncludeLongApp, G::Settings},
        {"Customer Legal:", "ckbCmpLegal", &TCompany::CustomerLegal, G::Settings},
        {"No Invoice Address:", "chbNoAddonInv", &TCompany::NoInvoiceAddress, G::Settings},
        {"Auto Cancel Bill:", "chbAutoCancel", &TCompany::AutoCancelBill, G::Settings},
        {"First IP Free:", "cbkFirstIPFree", &TCompany::FirstIPFree, G::Settings},
        {"Portrait Invoice:", "cbkOrdPortInv", &TCompany::PortraitInvoice, G::Settings},
        {"Do Not Send IP Certified on Long Boats:", "cbkOrdBoatIP", &TCompany::NoBoatIPCertified,
         G::Settings},
        {"Skip Holidays:", "cbCstHoliday", &TCompany::FHoliday, G::Settings},
        {"Use KSR:", "ckKSR", &TCompany::Extract, G::Settings},
        {"Trouble Sheet:", "cbCmpTrouble", &TCompany::Trouble, G::Settings},
        {"Long App RO-LO Boats Certified:", "chkLongAppCertified", nullptr, G::Settings},
        {"Long KSR:", "chkCmpLongKSR", nullptr, G::Settings},
    };
    return checks;
}

const std::vector<CompanyCount>& companyCounts() {
    // Read in this order on Save, after the texts.
    static const std::vector<CompanyCount> counts = {
        {"Warrenties:", "edCstWarrenty", &TCompany::Warrenty},
        {"No Extra Notice of Pending Lien:", "edExtraNotice", &TCompany::Notice},
    };
    return counts;
}

const std::vector<CompanyMoney>& companyMoney() {
    // The tab puts every money box among the other settings; Fill and Save pass its value through
    // a double.
    static const std::vector<CompanyMoney> money = {
        {"Cert Cost:", "edCmpCertFee", &TCompany::Cert},
        {"Mailing Cost:", "edMailingFee", &TCompany::MFee},
        {"Letter Cost:", "edLetterFee", &TCompany::Postage},
        {"Receipt Fee:", "edCmpRcptFee", &TCompany::Cert_Fee},
    };
    return money;
}
