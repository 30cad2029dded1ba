/*
 * Turns an "E1" status line into readable text: the code, its status date, a description the
 * caller gives, then a continuation chosen by the code. Fixed tables pair codes with texts, and
 * codeText scans a table for an exact match. continuation reads fields from the line through
 * dmvrec::take at the e1 positions. For a few codes it reads other fields, or shows other parts,
 * depending on whether the report or the decoder reads the line. The four exported spans let other
 * code see the status table and tables A to C.
 */
#include "dmv/ksr_status.h"

#include "dmv/dmv_record_layout.h"
#include "dmv/dmv_report_text.h"
#include "engine/xb_fctn.h"

namespace {

using dmvrec::take;
namespace e1 = dmvrec::e1;

// StatusCodeText looks a code up here to get a status's description; the text that follows that
// description comes from continuation, not from this table.
const CodeText kStatusCodes[] = {
    {"00", "REGISTERED AND/OR LEGAL OWNER TRANSFER"},
    {"01", "JUNK"},
    {"02", "SUBPLATE"},
    {"03", "SURRENDER OF TITLE"},
    {"04", "CANCELLATION OR WITHDRAWN FROM SERVICE"},
    {"05", "VLT-STOP"},
    {"06", "DOJ-STOP"},
    {"07", "REREGISTRATION"},
    {"08", "NONRESIDENT MILITARY"},
    {"09", "PARTIAL YEAR REGISTRATION"},
    {"10", "NOTICE OF RELEASE OF LIABLILITY"},
    {"11", "ELP/YOM RETENTION LETTER GENERATED"},
    {"12", "SURRENDER OF ELP/YOM"},
    {"13", "NONREVIVABLE JUNK"},
    {"14", "RESTRICTED MASTER FILE"},
    {"15", "TITLE ONLY OR PRIOR CALIFORNIA REGISTRATION"},
    {"16", "VEHICLE REGISTERED IRP"},
    {"17", "DUPLICATE PLATE"},
    {"18", "PENDING APPLICATION"},
    {"19", "POTENTIAL RENEWAL EXTRACTED"},
    {"20", "UNCLAIMED REGISTRATION ITEM"},
    {"21", "PREJUDGEMENT ATTACHMENT"},
    {"22", "VIN OR HIN TOO LONG"},
    {"23", "R/O NAME/ADDRESS TOO LONG"},
    {"24", "L/O NAME/ADDRESS TOO LONG"},
    {"25", "ENGINE NUMBER TOO LONG"},
    {"26", "REVENUE COLLECTIONS SUBRECORD"},
    {"27", "UNUSED"},
    {"28", "SALAVAGE CERTIFICATE"},
    {"29", "CITATION BILL OUTSTANDING"},
    {"30", "PAPER PENDING DUE TO SUBPLATE OR REREGISTRATION"},
    {"31", "UPDATED SUBPLATE/REREG RECORD"},
    {"32", "INDIAN RESERVATION VEHICLE"},
    {"33", "ELP PLATE LOST/STOLEN"},
    {"34", "PRORATE DELETE"},
    {"35", "PEACE OFFICER CONFIDENTIAL ADDRESS"},
    {"36", "DISABLED VETERANS EXEMPTION"},
    {"37", "CERT VOID CORRECTION IN PROCESS"},
    {"38", "LICENSE NUMBER REASSIGNED TO YOM VEHICLE"},
    {"39", "INTERSTATE GOLDENROD"},
    {"40", "PHASE I SUSPENSE TRANSACTION"},
    {"41", "DOCUMENTED VESSAL"},
    {"42", "VESSAL REGISTRETED OUT-OF-STATE"},
    {"43", "PLATE-WITH-OWNER PRIOR REGISTERED OWNER"},
    {"44", "REFLECTORIZED LICENSE PLATES"},
    {"45", "ELP ORDER NUMBER"},
    {"46", "VEHICLE INPECTION EXEMPTION"},
    {"47", "CONGRESSIONAL MEDAL OF HONOR FEE EXEMPTION"},
    {"48", "OWNER RESPONSIBILTY CITATIONS"},
    {"49", "VEHICLE PRIOR HISTORY"},
    {"50", "TRANSACTION IN PROCESS"},
    {"51", "SUSPENSE IN PROCESS"},
    {"52", "RDF IN PROCESS"},
    {"53", "HOLDOUT IN PROCESS"},
    {"54", "ERROR IN PROCESS"},
    {"55", "VEHICLE VALUE"},
    {"56", "TRANSFER ONLY"},
    {"57", "HEAVY VEHICLE USE TAX VERIFICATION"},
    {"58", "ELP DISPLAY PLATE ISSUED"},
    {"59", "SPECIALIZED TRANSPORTATION VEHICLE EXEMPTION"},
    {"60", "EMPLOYER FINANCIAL RESPONSIBILITY"},
    {"61", "LIEN SALES"},
    {"62", "REGISTRATION DEFERRED"},
    {"63", "VESSEL REGISTERED WITH AN OUT OF STATE ADDRESS/SITUS"},
    {"64", "CONFIDENTIAL ADDRESS"},
    {"65", "DOJ/DMV IN-HOUSE RECORD"},
    {"66", "CITATION MOVED FROM VEHICLE ON TRANSFER"},
    {"67", "CITATION MOVED TO VEHICLE UPON TRANSFER"},
    {"68", "VESSELS WITH DELINQUENT TAXES"},
    {"69", "PNO (PLANED NON-OPERATION)"},
    {"70", "VLF REFUND"},
    {"71", "PERFECTION OF LIENS"},
    {"72", "JUDGEMENT STOP"},
    {"73", "NON RESIDENT SMOG IMPACT DUE ($300)"},
    {"74", "MANUFACTURER EMISSION RECALL"},
    {"75", "SMOG NONCOMPLIANCE REVOCATION"},
    {"76", "ELP REFUND"},
    {"77", "NON RESIDENT SERVICE FEE DUE"},
};

// Sub-codes of status "05"; continuation puts the matched text after a space rather than a colon,
// so an unmatched sub-code adds only that space.
const CodeText kTableA[] = {
    {"01", "HONOR NOTHING PRIOR TO"},
    {"02", "DO NOT HONOR CERTIFICATES ISSUED A SPECIFIC DATE"},
    {"03", "POT UPDATE IN QUESTION"},
    {"23", "SHIP NOTHING IN FILE"},
    {"28", "UNMATCH CERTIFICATES"},
    {"38", "VESSEL LIEN SALE $1500 OR UNDER"},
    {"39", "VESSEL LIEN SALE OVER $1500"},
    {"40", "PLATES SURRENDERED FOR EXPORT"},
    {"41", "ROUTE TO REG COMPLIANCE IAC UNIT"},
    {"51", "INVALID TITLE"},
    {"52", "JEOPARDY SEIZURE"},
    {"53", "CORRESPONDENCE **WARNING THIS MUST BE CLEARED BEFORE LIEN SALE CAN BE STARTED**"},
    {"54", "CORRECTION IN VLF CLASS, WEIGHT, OR AXLES"},
    {"55", "DISHONORED CHECK"},
    {"56", "NOTICE OF NON PAYMENT"},
    {"57", "LIEN SALE DENIAL"},
    {"58", "INVALID LIEN SALE NOTICE"},
    {"59", "REGISTRATION NOT CURRENTLY PAID (DC)"},
    {"60", "UREGNT REFERRAL **WARNING THIS MUST BE CLEARED BEFORE LIEN SALE CAN BE STARTED**"},
    {"61", "EXPIRATION YEAR MAY BE INCCORRECT (DC)"},
    {"62", "REG REVOKED.  2ND DC LETTER"},
    {"63", "REG REVOKED.  SEIZURE AND SALE"},
    {"64", "REG REVOKED.  RELIEF OF ACCOUNTABILITY"},
    {"65", "DEALER STOP."},
    {"66", "EXPIRATION YEAR MAY BE INCCORRECT.  (PARTIAL DC PAYMENT MADE"},
    {"70", "OBSOLETE DP/DV PLATE"},
    {"72", "FR PROOF REQUIRED FOR RENEWAL"},
    {"74", "REG REVOLKED. COUNTERFIT SMOG"},
    {"75", "UNDEFINED CODE"},
    {"78", "REG SUSPENDED 16503 VC"},
    {"79", "UNDEFINED CODE"},
    {"80", "UNDEFINED CODE"},
    {"81", "UNDEFINED CODE"},
    {"82", "UNDEFINED CODE"},
    {"83", "UNDEFINED CODE"},
    {"84", "UNDEFINED CODE"},
    {"85", "UNDEFINED CODE"},
    {"86", "REGISTARTION COMPLIANCE STOP"},
    {"87", "NOTICE OF VIOLATION"},
    {"88", "NOTICE TO APPEAR"},
    {"89", "DIRECT IMPORT"},
    {"90", "REGISTRATION REFUSED 49 STATE VEHICLE"},
};

// Kinds of status "20", keyed by the NoticeKind field rather than the sub-code; letter and digit
// codes share the table and are matched as whole strings.
const CodeText kTableB[] = {
    {"PR", "POTENTIAL RETURNED"},
    {"PD", "POTENTIAL OWNER DECEASED"},
    {"RR", "RC LETTER RETURNED UNCLAIMED"},
    {"RD", "RC LETTER OWNER DECEASED"},
    {"LR", "LEGAL OWNER RETURNED UNCLAIMED"},
    {"LD", "LEGAL OWNER RETURNED DECEASED"},
    {"SD", "INCOMPLETE NOTICE OF RELEASE OF LIABILITY"},
    {"00", "LEGAL OWNER TITLE"},
    {"01", "SOLE OWNER TITLE"},
    {"07", "TITLE/PLATES"},
    {"09", "SALVAGES CERTIFICATE"},
};

// Sub-codes of status "49".
const CodeText kTableC[] = {
    {"01", "JUNK"},
    {"02", "PRIOR SALVAGE"},
    {"03", "SALVAGE RETENTION"},
    {"04", "PRIOR TAXI"},
    {"05", "PRIOR POLICE"},
    {"06", "ORIGINAL TAXI"},
    {"07", "ORIGANAL POLICE"},
    {"08", "REMANUFACTURED VEHICLE"},
    {"09", "NON USA VEHICLE"},
    {"10", "WARRANTY RETURN VEHICLE"},
};

// The keys carry a trailing space so that they can match a two-character field whose second
// character is blank; codeText compares whole strings, so "D" alone would not match "D ".
const CodeText kDojStop[] = {
    {"D ", "DOJ STOLEN"}, {"A ", "ARMED/DANGEROUS"}, {"W ", "WANTED"}, {"F ", "FELONY VEHICLE"}};

// Prefixes of status "19" notices; each ends in " - " so that the notice text can follow directly.
const CodeText kNoticePrefixes[] = {
    {"01", "ENHANCED BILLING NOTICE - "},
    {"02", "ADDRESS CHANGE - "},
    {"03", "NOTICE OF DELINQUENT REGISTRATION - "},
    {"04", "407 MUTILATED BILLING NOTICE - "},
    {"05", "407 MUTILATED NDR - "},
};

// Sub-codes of status "46" other than the generic code and the smog-due code, which continuation
// tests before it looks here.
const CodeText kInspection[] = {
    {"01", "PERMANENTLY EXEMPT"},
    {"02", "EXEMPT BY ADDRESS"},
    {"03", "ELECTRONIC SMOG CERTIFICATE"},
    {"09", "EXPIRED ELECTRONIC SMOG CERTIFICATE"},
};

// Sub-codes of status "60".
const CodeText kFinancial[] = {
    {"01", "FR PROOF REQUIRED"}, {"02", "FR PROOF ON FILE"}, {"03", "FR PROOF CANCELLED"}};

// Sub-codes of status "61".
const CodeText kLienSales[] = {
    {"01", "LIEN SALE IN PROCESS"}, {"02", "LIEN SALE AUTORIZED"}, {"03", "LIEN SALE DENIED"}};

// Sub-codes of status "62".
const CodeText kDeferred[] = {
    {"01", "REGISTERED OUT OF STATE"}, {"02", "IRP"},
    {"03", "SPECIAL EQUIPMENT"},       {"04", "EXEMPT BY STATUTE"},
    {"05", "DEALER INVENTORY"},        {"06", "UNRECOVERED STOLEN VEHICLE"},
};

// Keyed by the one character in column 108.
const CodeText kSmogSelection[] = {{"1", "GROSS POLLUTER ANNUAL SELECTION"},
                                   {"2", "RANDOM SELECTION"},
                                   {"3", "VEHICLE PROFILE SELECTION"}};
// Status "78", keyed by the one-character SubKey.
const CodeText kExported[] = {{"1", "EXPORTED PERMANENTLY"}, {"2", "EXPORTED TEMPORARILY"}};
// Status "81", keyed by the one-character SubKey.
const CodeText kDismantled[] = {{"1", "SURGICAL STRIP"},
                                {"2", "COMPLETE BURN"},
                                {"3", "OWNER DECLARED"},
                                {"4", "NONREPAIRABLE VEHICLE RETENTION"}};

// Marks a status "46" line as generic: for the report reader when the Generic field holds this
// code, for the decoder when the sub-code does.
const CodeText kInspectionGeneric{"00", "GENERIC"};
// Status "46" sub-code that shows a due date from Date2 instead of a table text.
constexpr std::string_view kSmogDue = "04";
// Prefix for a status "19" line whose sub-code has no notice prefix.
constexpr std::string_view kUndefined = "UNDINED CODE ";

// Trims both ends; used on the parts of the fallback continuation so that padded fields do not add
// spaces.
std::string trim(const std::string& s) { return xbTrimBoth(s); }

// The continuation of a status line after its description.
std::string continuation(const std::string& line, StatusReader reader) {
    const std::string code = take(line, e1::Code);
    const std::string sub = take(line, e1::Sub);
    const std::string subKey = take(line, e1::SubKey);
    // Only codes "19" and "46" and the fallback differ between the two readers.
    const bool report = reader == StatusReader::Report;
    // The plate is shown as taken, without trimming.
    if (code == "02" || code == "07" || code == "31") return ": " + take(line, e1::Plate);
    if (code == "03") return ": " + sub;
    if (code == "05") return " " + codeText(kTableA, sub);
    if (code == "06") return ": " + codeText(kDojStop, sub);
    // Example: sub-code "02" with notice "X" gives ": ADDRESS CHANGE - X". An unknown sub-code
    // gets the undefined prefix, followed by the whole line for the report reader only.
    if (code == "19") {
        const std::string notice = take(line, report ? e1::NoticeReport : e1::NoticeDecoded);
        std::string prefix = codeText(kNoticePrefixes, sub);
        if (prefix.empty())
            prefix = std::string(kUndefined) + (report ? line : std::string()) + " - ";
        return ": " + prefix + notice;
    }
    // The kind's text, a space, then the notice date as YymmddToText renders it; an unknown kind
    // leaves ": " followed directly by that space.
    if (code == "20")
        return ": " + codeText(kTableB, take(line, e1::NoticeKind)) + " " +
               YymmddToText(take(line, e1::NoticeDate));
    // Order matters: the generic test comes first, so a generic line never shows a smog date, even
    // if its sub-code is "04".
    if (code == "46") {
        const bool generic = report ? take(line, e1::Generic) == kInspectionGeneric.code
                                    : sub == kInspectionGeneric.code;
        if (generic) return ": " + std::string(kInspectionGeneric.text);
        if (sub == kSmogDue) return ": SMOG DUE " + YymmddToText(take(line, e1::Date2));
        return ": " + codeText(kInspection, sub);
    }
    if (code == "49") return ": " + codeText(kTableC, sub);
    if (code == "55") return ": " + take(line, e1::Value);
    if (code == "60") return ": " + codeText(kFinancial, sub);
    if (code == "61") return ": " + codeText(kLienSales, sub);
    if (code == "62") return ": " + codeText(kDeferred, sub);
    // The first line and city are joined with no separator and without trimming, then a space and
    // the zip.
    if (code == "64")
        return ": " + take(line, e1::ConfFirst) + take(line, e1::ConfCity) + " " +
               take(line, e1::ConfZip);
    if (code == "78") return ": " + codeText(kExported, subKey);
    if (code == "80") return ": " + codeText(kSmogSelection, subKey);
    if (code == "81") return ": " + codeText(kDismantled, subKey);
    // Every other code: the report reader starts with the formatted Date, the decoder with the
    // sub-code. Text, sub-code and Sub2 follow, each trimmed and separated by single spaces, so
    // empty fields leave double spaces. Example: a decoder line with sub-code "AB" and blank Text
    // and Sub2 gives " AB  AB ".
    const std::string first = report ? YymmddToText(take(line, e1::Date)) : sub;
    return " " + trim(first) + " " + trim(take(line, e1::Text)) + " " + trim(sub) + " " +
           trim(take(line, e1::Sub2));
}

}  // namespace

// Spans over the local arrays, so their lengths follow the arrays and no count is kept by hand.
const std::span<const CodeText> KsrStatusCodes{kStatusCodes};
const std::span<const CodeText> KsrSubCodesA{kTableA};
const std::span<const CodeText> KsrSubCodesB{kTableB};
const std::span<const CodeText> KsrSubCodesC{kTableC};

// A linear scan that compares whole strings. The first matching row wins, and a code absent from
// the table yields an empty string, so callers joining the result with a prefix then show the
// prefix alone.
std::string codeText(std::span<const CodeText> table, std::string_view code) {
    for (const CodeText& row : table)
        if (row.code == code) return std::string(row.text);
    return {};
}

// Empty for any code outside "00" to "77" as listed.
std::string StatusCodeText(std::string_view code) { return codeText(KsrStatusCodes, code); }

// The code, the status date and the trimmed description are each followed by a space, and the
// continuation brings its own ": " or space. Example: a status "02" line gives "02 <date>
// <description>: <plate>".
std::string statusLine(const std::string& line, const std::string& description,
                       StatusReader reader) {
    return take(line, e1::Code) + " " + YymmddToText(take(line, e1::Date)) + " " +
           trim(description) + continuation(line, reader);
}
