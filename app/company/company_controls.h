#pragma once

#include <vector>

#include "platform/core/currency.h"

class TCompany;

// The Company tab's controls with their captions, where they sit and the setting of the
// company object each shows: one table that builds the tab and moves values both ways.
enum class CompanyGroup { Identity, Other, Print, Settings };

struct CompanyText {
    const char* caption;
    const char* name;
    std::string TCompany::*member;
    int maxLength;
    CompanyGroup group;
    const char* column;  // of COMPANY.DBF, or of DEFAULTS.DBF when `defaults`
    bool defaults = false;
};
struct CompanyCheck {
    const char* caption;
    const char* name;
    bool TCompany::*member;  // nullptr: a box nothing fills, saves or reads
    CompanyGroup group;
};
struct CompanyCount {
    const char* caption;
    const char* name;
    int TCompany::*member;
};
struct CompanyMoney {
    const char* caption;
    const char* name;
    Currency TCompany::*member;
};

const std::vector<CompanyText>& companyTexts();
const std::vector<CompanyCheck>& companyChecks();
const std::vector<CompanyCount>& companyCounts();
const std::vector<CompanyMoney>& companyMoney();
