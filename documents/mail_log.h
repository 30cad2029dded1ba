#pragma once

#include <string>

#include "platform/core/date_format.h"

struct DocumentContext;

// The mail log of a print batch: a landscape certificate of mailing with one line per piece
// of every order mailed on `mailDate` under `batchNumber` (its DMV2). Certified pieces get
// numbers that follow the batch number; each party row keeps the number it ends with in
// CERTNO, and each order with parties stores its piece count in RLI and its legal-owner count
// in MILEAGE. The caller checks the number (AcceptCertNumber) first. Returns how many orders
// the log lists.
int StartMailLog(DocumentContext& c, const std::string& batchNumber, bool legalCertified,
                 bool renumber, TDateTime mailDate);

// The short-boat variant: a portrait log of the batch's class "S" orders mailed that day under
// one heading and one footer. Nothing in the program reaches it.
void StartMailLogBoats(DocumentContext& c, const std::string& batchNumber, bool legalCertified,
                       bool renumber, TDateTime mailDate);

// What the mail-log dialog collects; the commands that reuse the dialog read their part.
struct MailLogSettings {
    TDateTime mailDate = 0;
    std::string certNumber;
    bool legalNotice = false;
    bool receiptFee = false;
    bool dojAddress = false;
    bool renumberCerts = false;
    bool lienHolderReport = false;
    bool postingSheet = false;
    bool boats = false;
    bool transmittals = false;
};

inline constexpr const char* kRenumberCertsQuestion =
    "Every certified piece of this batch gets a new number. Renumber Certs?";

// The dialog's OK for the mail log: the number is checked and renumbering confirmed before
// anything is read or printed, then the log prints. False when it did not print; `listed`,
// when given, gets how many orders the log lists.
bool RunMailLog(DocumentContext& c, const MailLogSettings& settings, int* listed = nullptr);

// The pieces of one page: a page holds rows 0 to kMailLogLastRow.
inline constexpr int kMailLogLastRow = 44;

// Page heading and footer, and the lines of the current order (c.order) from row `row` of the
// page; returns the row after them.
void mHeading(DocumentContext& c);
void mEnding(DocumentContext& c, int count, const std::string& dateText);
// `lines`, when given, counts the order's lines as they come out (`drawn` of its `parties`
// lines), and `whole` is set once every line of the order has.
struct MailLogLines {
    int drawn = 0, parties = 0;
    bool whole = false;
};
int mDetail(DocumentContext& c, int row, const std::string& dateText, bool renumber,
            MailLogLines* lines = nullptr);
