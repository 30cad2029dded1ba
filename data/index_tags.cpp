#include "data/index_tags.h"

#include <map>

#include "xb_text.h"

namespace datadict {
namespace {

// A search by field names goes through a tag whose key refers to exactly those fields first,
// and it seeks the key built from the searched values exactly. So a tag that one field is
// searched by is keyed on that field alone; a compound key would hide rows from a one-field
// search.
//
// Order numbers that callers pass as text bounds of a key range ("1234" from and to "1234")
// need a character key that is the number's decimal text, left-aligned and of fixed width
// (a key of varying length would take its length from the first record evaluated).
#define ORDER_AS_TEXT "PADR(LTRIM(STR(ORDER,10)),10)"

const std::map<std::string, std::vector<IndexTagDef>>& tagSets() {
    static const std::map<std::string, std::vector<IndexTagDef>> sets = {
        // JOB.CDX and AJOB.CDX.
        {"JOB",
         {
             {"JB", "ORDER", ""},
             {"CUSTJB", "CUSTOMER", ""},  // equal codes stay in record order, the order of entry
             {"CREFER", "COLOR", ""},
             {"LIC", "LIC", ""},
             {"VIN", "VIN", ""},
             {"SIXVIN", "REG42", ""},
             {"LIENDT", "LIEN", ""},
             // A print batch: certified-mail number, mailing date, then order number.
             {"READY", "DMV2+DTOS(LIEN)+STR(ORDER,10)", ""},
         }},
        {"CUSTOMER",
         {
             {"CNAME", "CNAME", ""},
             {"CUSCODE", "CUSCODE", ""},
             {"CPHONE", "PHONE1", ""},
         }},
        {"PUBLIC", {{"AGENCY", "AGENCY", ""}}},
        {"STATMENT",
         {
             {"INVNO", "INVNO", ""},
             {"CUSCODE", "CUSCODE", ""},
             {"RECPTNO", "RECEIPT", ""},
         }},
        {"DETAIL",
         {
             {"LIENNO", "LIEN_NO", ""},
             {"INUM", "INVNO", ""},
             {"CONTROL", "CONTROL", ""},
             // The lines still to invoice, one customer's together.
             {"READY", "CUSCODE+STR(LIEN_NO,10)", "INVNO = 0"},
             // The search for an order's line of one mailing ("Lien_No;Mailed") seeks here, so
             // it finds the line whatever filter the dataset has. Tags are kept in name order:
             // the name sorts after LIENNO so that a search by LIEN_NO alone still picks LIENNO.
             {"LIENNOMAIL", "STR(LIEN_NO,10)+DTOS(MAILED)", ""},
         }},
        {"KSR",
         {
             {"ORDER", ORDER_AS_TEXT, ""},
             {"KCTRL", "CONTROL", ""},
         }},
        {"RPI", {{"RPI", ORDER_AS_TEXT, ""}}},
        {"NEWSPAPE",
         {
             {"NEWS1", "NEWSPAPER", ""},
             {"NEWS2", "PHONE", ""},
         }},
        {"VENDORS", {{"VNAME", "VNAME", ""}}},
        {"DMVFORMS", {{"NUMBER", "NUMBER", ""}}},
        {"FORMS", {{"FORMID", "FORMID", ""}}},
        {"FDATA", {{"FORMID", "FORMID", ""}}},
        {"DMV", {{"DMV", "STATE", ""}}},
        {"CONDITIO", {{"CODES", "CODE", ""}}},
        {"ZIPS", {{"ZIP", "ZIP", ""}}},
        {"CCZIP", {{"CCZIPS", "CC+ZIP", ""}}},
    };
    return sets;
}

#undef ORDER_AS_TEXT

}  // namespace

const std::vector<IndexTagDef>& tagsOf(const std::string& tagSet) {
    static const std::vector<IndexTagDef> none;
    auto it = tagSets().find(tagSet);
    return it == tagSets().end() ? none : it->second;
}

const IndexTagDef* findTag(const std::string& tagSet, const std::string& tagName) {
    for (const IndexTagDef& tag : tagsOf(tagSet))
        if (xbCompareIgnoreCase(tag.name, tagName) == 0) return &tag;
    return nullptr;
}

}  // namespace datadict
