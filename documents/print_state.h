#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/date_format.h"
#include "platform/print/print_backend.h"
#include "platform/print/print_font.h"

// One party to notify of the order being printed: up to four address lines, its role and its
// certified-mail number.
struct Lines {
    std::string Line1;      // name
    std::string Line2;      // second name line, or the street address
    std::string Line3;      // street address, or the city line
    std::string Line4;      // the city line when lines 2 and 3 are taken
    std::string PartyType;  // "R" registered owner, "L" legal owner, "I" interested party, "B"
    std::string CertNo;     // the stored certified-mail number; "DMV" for the DMV office

    bool operator==(const Lines&) const = default;
};

// What a batch run compares of an order with the list it was chosen from: a run prints and
// stamps it only while these are as listed (the mail date as "mm/dd/yyyy", empty when unset).
struct ListedStamps {
    bool form1 = false;
    std::string lien;
    std::string dmv2;

    bool operator==(const ListedStamps&) const = default;
};

// The face PrintFont starts with. Printers whose layout names no face set it, so that a
// document prints alike whatever printed before it.
inline constexpr const char* kDefaultPrintFace = "MS Sans Serif";

// A party list never holds more entries than this.
inline constexpr int kMaxParties = 15;

// Every printing value that the document printers share, and that keeps its value from one
// printer, job or run to the next until a writer changes it. The main window owns one and
// hands it to the printers with the print frame; nothing resets it between jobs.
struct TPrintState {
    // The orientation in force before the last job or report set its own; boxes over a form
    // image that is not itself landscape turn when it is landscape.
    TOrientation SavedOrientation = TOrientation::Portrait;
    // The next form image is turned a quarter anticlockwise before it is drawn.
    bool FormContrast = false;
    // Printers that end their document with a new page leave it out.
    bool SkipFinalNewPage = false;

    // The parties of the order collected last: entries 1 to PartyCount are filled, the others
    // empty. Entry 0 stays empty: a printer given party 0 prints the copy for the file.
    std::array<Lines, kMaxParties + 1> PartyLines;
    int PartyCount = 0;
    // How many qualifying parties the last collection had to leave out of the list.
    int PartiesLeftOut = 0;

    // The mail date of the run and the number of parties of the order being printed.
    TDateTime RunMailDate = 0;
    int RunPartyCount = 0;

    // Certified-mail numbers: the batch number, the number last issued or shown, and the
    // counter of a mail-log run.
    std::string BatchCertNumber;
    std::string LastCertNumber;
    int CertCount = 0;
    // The numbers a mail-log run may not give a new line: those printed so far, the batch's own
    // and those already stored on the run's lines.
    std::set<std::string> RunCertNumbers;
    // The page number of the mail log being printed.
    int MailLogPage = 0;
    // Form images and vector layouts a drawing asked for that the data folder lacks; whoever
    // runs the command tells them once at its end and empties the set.
    std::set<std::string> MissingForms;
    // The run's "Send Legal Notice Certified" choice (the Print tab's hidden LegalNotice).
    bool LegalNotice = false;
    // The Print tab's hidden "Number of Forms:" box; the long notices leave their party count.
    std::string FormCount;

    // The order numbers of the last batch picked, in their order.
    std::vector<std::string> SelectedLiens;
    // Their stamps as the list showed them, by order number. An order listed without them is
    // taken as it stands when the run starts.
    std::map<int, ListedStamps> SelectedAsListed;
    // The long-lien application prints in its lien-satisfied form.
    bool LienSatisfiedMode = false;

    // The font every printer sets before its texts; a setting stays until the next printer's.
    ::PrintFont PrintFont{kDefaultPrintFace, 8};
    // The font of the contact names after signature lines.
    ::PrintFont Label40{"Segoe Script", 12};

    // PrintFont in the default face at `size` points, bold or regular.
    void SetPrintFont(double size, bool bold) {
        PrintFont = ::PrintFont{kDefaultPrintFace, size};
        PrintFont.bold = bold;
    }
    // The signature font at 12 pt regular.
    void SetSignatureFont() {
        Label40.size = 12;
        Label40.bold = Label40.italic = Label40.underline = false;
    }
};
