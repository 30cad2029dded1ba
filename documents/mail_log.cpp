#include "documents/mail_log.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/company.h"
#include "data/data_module.h"
#include "data/failure_reason.h"
#include "data/order.h"
#include "data/rli.h"
#include "data/text_helpers.h"
#include "documents/cert_numbers.h"
#include "documents/document_context.h"
#include "documents/filter_scope.h"
#include "documents/form_pen.h"
#include "documents/packets.h"
#include "documents/parties.h"
#include "documents/print_job_scope.h"
#include "documents/run_records.h"
#include "platform/core/exception.h"
#include "platform/core/typed_date.h"
#include "platform/dataset/db_error.h"
#include "platform/print/print_font.h"
#include "platform/print/report_printer.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_expr_literal.h"
#include "xb_text.h"

namespace {

constexpr double kFirstRowY = 1.3;
constexpr double kRowHeight = 0.12;
constexpr double kNameX = 0.85;
constexpr double kVinX = 8.85;
constexpr double kAmountX = 10.65;
// An amount ends a blank's width before this: inside the sheet, whatever its width.
constexpr double kAmountEdge = 10.95;

void setFont(DocumentContext& c, double size, bool bold) {
    c.state.PrintFont.size = size;
    c.state.PrintFont.bold = bold;
}

void text(DocumentContext& c, const std::string& s, double x, double y) {
    c.frame.PrintTextAt(0, s, x, y, c.state.PrintFont);
}

// A value of a log line cut at the column of the next one.
void within(DocumentContext& c, const std::string& s, double x, double next, double y) {
    text(c, cutToWidth(s, c.state.PrintFont, next - x), x, y);
}

// A line's id ("order-TYPE-class") whole at the line's start; returns where the name may
// begin: its column, or a blank after a longer id.
double lineId(DocumentContext& c, const std::string& id, double y) {
    text(c, id, 0.25, y);
    const PrintFont& f = c.state.PrintFont;
    return std::max(kNameX, 0.25 + textWidthInches(f, ui::fromAnsi(id + " ")));
}

// The end of a line: the VIN's last six characters, the certified number (none when empty) at
// `certX` and the amount, each figure whole and the amount inside the sheet; a wide amount
// moves the number left, and the VIN tail is cut before whichever follows it.
void lineEnd(DocumentContext& c, const std::string& vinTail, const std::string& number,
             double certX, const std::string& amount, double y) {
    const PrintFont& font = c.state.PrintFont;
    const PlacedText money = placeFigure(amount, font, kAmountX, kAmountEdge);
    double vinEnd = number.empty() ? kAmountX : certX;
    if (!number.empty()) {
        const PlacedText cert = placeFigure(number, font, certX, money.x);
        c.frame.PrintTextAt(0, number, cert.x, y, cert.font);
        vinEnd = std::min(vinEnd, cert.x);
    }
    within(c, vinTail, kVinX, std::min(vinEnd, money.x), y);
    c.frame.PrintTextAt(0, amount, money.x, y, money.font);
}

std::string trim(const std::string& s) { return xbTrimSpaces(s); }

// The fees of a mail date as texts: certified, then mailing.
std::pair<std::string, std::string> feesOf(const TCompany& company, TDateTime date) {
    const auto after = [&](int y, int m, int d) {
        return std::floor(date) > dates::EncodeDate(y, m, d);
    };
    const auto before = [&](int y, int m, int d) {
        return std::floor(date) < dates::EncodeDate(y, m, d);
    };
    std::pair<std::string, std::string> fees{"3.74", "0.25"};
    if (after(2007, 5, 13))
        fees = {company.Cert.toString(2), company.MFee.toString(2)};
    else if (after(2006, 1, 7) && before(2007, 5, 14))
        fees = {"4.64", "0.30"};
    else if (after(2002, 6, 29) && before(2006, 1, 8))
        fees = {"4.42", "0.30"};
    else if (after(2001, 6, 30) && before(2002, 6, 30))
        fees = {"3.94", "0.25"};
    if (company.Cert > Currency()) fees.first = company.Cert.toString(2);
    return fees;
}

// The record numbers of the current order's owners and interested parties that its notices
// address, in tag order: a row beyond the party list's room got no notice, so it is no piece.
std::vector<int> keptParties(DocumentContext& c) {
    std::vector<int> rows;
    TXbDataSet& parties = c.data.tbRLI;
    const int orderNo = c.order.Order;
    parties.First();
    if (!parties.Locate("ORDER", Variant(orderNo), 0)) return rows;
    int listed = 0;
    for (; !parties.Eof() && parties.FieldByName("ORDER").AsInteger() == orderNo; parties.Next()) {
        const std::string type = parties.FieldByName("TYPE").AsString();
        const bool piece = type == "R" || type == "L" || type == "I";
        if (!piece && type != "B") continue;
        if (listed++ >= kMaxParties) break;
        if (piece) rows.push_back(parties.RecNo());
    }
    return rows;
}

// What the certified column of a party's line shows, and where.
struct CertColumn {
    enum Kind { Nothing, Given, Kept } kind = Nothing;  // Given: a new number or the stored one
    double x = 9.35;
};

// The certified column of party `p` of the current order: by the order's class, the party's
// type and the company's options.
CertColumn certColumn(DocumentContext& c, const TRli& p, bool renumber) {
    const TOrder& o = c.order;
    const TCompany& co = c.company;
    const bool legal = c.state.LegalNotice;
    const bool certifiedCondition =
        co.CustomerLegal && (legal || o.CustUseNotice || co.SerialOption2);
    const bool allLegal = legal && o.CustUseNotice && co.CustomerLegal;
    const std::string cls = Left(o.Hold, 1);
    const bool boat = Right(o.Hold, 1) == "B";
    const bool legalOwner = p.Type == "L";
    const bool stored = !IsBlank(p.CertNo);
    using K = CertColumn;
    if (cls == "L" && !boat && legalOwner) {
        if (certifiedCondition) return {K::Given};
    } else if (cls == "R") {
        return {K::Given};
    } else if (cls == "S" && legalOwner) {
        if (allLegal) return {K::Given};
        if (stored) return {K::Kept, 9.25};
    } else if (cls == "N" && legalOwner) {
        if (certifiedCondition) return {K::Given};
        if (stored) return {K::Kept};
    } else if (cls == "V" && legalOwner) {
        if (allLegal) return {K::Given};
        if (!renumber) return {K::Kept};
    }
    if (cls == "L" && boat && co.NoBoatIPCertified) return {K::Given};
    return {};
}

// The numbers of order `orderNo`'s parties that a new number must not repeat: every stored one,
// or, when the run gives numbers afresh, those its lines keep. Loads the order.
void addKeptNumbers(DocumentContext& c, int orderNo, bool renumber) {
    TXbDataSet& parties = c.data.tbRLI;
    if (renumber) {
        c.order.LoadByOrderNo(orderNo);
        for (const int recNo : keptParties(c)) {
            c.rli.LoadByRecNo(recNo);
            if (!IsBlank(c.rli.CertNo) && certColumn(c, c.rli, true).kind == CertColumn::Kept)
                c.state.RunCertNumbers.insert(c.rli.CertNo);
        }
        return;
    }
    parties.First();
    if (!parties.Locate("ORDER", Variant(orderNo), 0)) return;
    for (; !parties.Eof() && parties.FieldByName("ORDER").AsInteger() == orderNo; parties.Next()) {
        const std::string n = parties.FieldByName("CERTNO").AsString();
        if (!IsBlank(n)) c.state.RunCertNumbers.insert(n);
    }
}

// The notices of the current order addressed its state's DMV office: the party list had room.
bool dmvOfficeAddressed(DocumentContext& c) {
    const TOrder& o = c.order;
    CollectNames(c, o.Order, Right(o.Hold, 1), o.TowType, o.State, o.Letter);
    const auto& lines = c.state.PartyLines;
    return std::any_of(lines.begin(), lines.end(),
                       [](const Lines& l) { return l.CertNo == "DMV"; });
}

std::string zipText(const std::string& five, const std::string& four) {
    return trim(four).size() == 4 ? five + "-" + four : five;
}

// Gives the party in c.rli a new number, or keeps its stored one; returns the number to show.
std::string certify(DocumentContext& c, bool renumber, const std::string& cert,
                    std::string& amount) {
    TPrintState& s = c.state;
    if (IsBlank(c.rli.CertNo) || renumber) {
        const auto taken = [&s](const std::string& n) { return s.RunCertNumbers.count(n) > 0; };
        if (s.BatchCertNumber.size() == 22) {
            // The counter steps once per numbered line, after the line: GetNextCertNumber's
            // own step is taken back so that the numbers follow without gaps.
            const int count = s.CertCount;
            std::string n = GetNextCertNumber(c);
            while (taken(n)) n = GetNextCertNumber(c);
            s.LastCertNumber = n;
            s.CertCount = count;
        } else {
            const std::string& dmv2 = c.order.DMV2;
            const std::string digits = dmv2.size() >= 19 ? dmv2.substr(10, 9) : "";
            if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit))
                throw EConvertError("'" + digits + "' is not a valid integer value");
            const int base = std::stoi(digits);
            std::string n = CalCertNumber(c, base + s.CertCount, renumber);
            while (taken(n)) n = CheckCertNumber(s, base + ++s.CertCount);
            s.LastCertNumber = n;
        }
        c.rli.CertNo = s.LastCertNumber;
    } else {
        s.LastCertNumber = c.rli.CertNo;
    }
    s.RunCertNumbers.insert(s.LastCertNumber);
    amount = cert;
    return s.LastCertNumber;
}

// A stored number shown as it is, with the certified fee; returns the number to show.
std::string showStored(DocumentContext& c, const std::string& cert, std::string& amount) {
    c.state.LastCertNumber = c.rli.CertNo;
    c.state.RunCertNumbers.insert(c.rli.CertNo);
    amount = cert;
    return c.state.LastCertNumber;
}

void pageBreak(DocumentContext& c, int count, const std::string& dateText) {
    mEnding(c, count, dateText);
    mHeading(c);
}

}  // namespace

void mHeading(DocumentContext& c) {
    setFont(c, 10, true);
    if (++c.state.MailLogPage > 1 && c.frame.Printer().Printing()) c.frame.Printer().NewPage();
    c.frame.DrawLine(2, 0.25, 1.2, 10.75, 1.2);
    // The company's name ends where the heading begins.
    within(c, c.company.CName, 0.25, 3.25, 0.45);
    within(c, c.company.Address, 0.25, 6.25, 0.6);
    within(c, trim(c.company.City) + " " + c.company.Zip, 0.25, 6.25, 0.75);
    text(c, "CERTIFICATE OF MAILING", 3.25, 0.35);
    text(c, "POST MARK AND DATE", 6.25, 0.35);
    text(c, "PAGE: " + std::to_string(c.state.MailLogPage), 9.75, 0.85);
    c.state.PrintFont.size = 7;
}

void mEnding(DocumentContext& c, int count, const std::string& dateText) {
    setFont(c, 8, true);
    c.frame.DrawLine(2, 0.25, 6.7, 10.75, 6.7);
    c.frame.DrawLine(2, 0.25, 7.55, 10.75, 7.55);
    text(c, "TOTAL PIECES", 0.25, 6.85);
    text(c, std::to_string(count), 1.25, 6.85);
    text(c, "VERIFIED RECEIVED", 0.25, 7.15);
    text(c, "AT POST OFFICE __________", 0.25, 7.45);
    text(c, "NOTE: THESE LIEN SALE WERE MAILED BY U.S. POSTAL SERVICE CERTIFICATE OF MAILING", 0.25,
         7.65);
    text(c, "Bundled With Cert #" + c.state.BatchCertNumber, 8.2, 6.85);
    text(c, "Date Prepared: " + dateText, 8.2, 6.97);
    text(c, "DEPARTMENT OF MOTOR VEHICLES", 8.2, 7.08);
    text(c, "LIEN SALE UNIT MS H-143", 8.2, 7.2);
    text(c, "PO BOX 932317", 8.2, 7.32);
    text(c, "SACRAMENTO, CA 94232-2170", 8.2, 7.44);
    c.state.PrintFont.size = 7;
}

int mDetail(DocumentContext& c, int row, const std::string& dateText, bool renumber,
            MailLogLines* lines) {
    MailLogLines ignored;
    MailLogLines& out = lines ? *lines : ignored;
    const std::vector<int> kept = keptParties(c);
    out.parties = static_cast<int>(kept.size());
    TOrder& o = c.order;
    const auto [cert, mail] = feesOf(c.company, dates::TypedDate(dateText));
    setFont(c, 7, false);
    const std::string cls = Left(o.Hold, 1);
    const std::string orderNo = std::to_string(o.Order);
    const std::string vinTail = Right(trim(o.Vin), 6);
    int legalOwners = 0;

    for (const int recNo : kept) {
        c.rli.LoadByRecNo(recNo);
        TRli& p = c.rli;
        if (p.Type == "L") ++legalOwners;
        const double y = kFirstRowY + kRowHeight * row;
        std::string amount = mail;
        const bool noAddress = IsBlank(p.Address);
        const double nameX = lineId(c, orderNo + "-" + p.Type + "-" + cls, y);
        within(c, noAddress ? trim(p.Name) : trim(p.Name) + " " + trim(p.Name2), nameX, 4.45, y);
        within(c, noAddress ? trim(p.Name2) : trim(p.Address), 4.45, 6.55, y);
        within(c, trim(p.City) + ", " + p.State + " " + zipText(p.Zip5, p.Zip4), 6.55, 8.25, y);
        within(c, o.Lic, 8.25, kVinX, y);
        const CertColumn shown = certColumn(c, p, renumber);
        std::string number;
        if (shown.kind == CertColumn::Given)
            number = certify(c, renumber, cert, amount);
        else if (shown.kind == CertColumn::Kept)
            number = showStored(c, cert, amount);
        lineEnd(c, vinTail, number, shown.x, amount, y);
        ++out.drawn;

        if (++row > kMailLogLastRow) {
            pageBreak(c, row, dateText);
            row = 0;
            setFont(c, 8, false);
        }
        if (!IsBlank(p.CertNo)) ++c.state.CertCount;
        p.Save();
    }

    // The DMV office of a vehicle registered in another state, when the notices had room for it.
    TXbDataSet& offices = c.data.tbDMV;
    if (!o.Letter && o.State != "CA" && dmvOfficeAddressed(c) &&
        offices.Locate("STATE", Variant(o.State), 0)) {
        const auto field = [&](const char* name) { return offices.FieldByName(name).AsString(); };
        const std::string title = trim(field("TITLE")), a1 = trim(field("ADDRESS1")),
                          a2 = trim(field("ADDRESS2")), zip = trim(field("ZIP"));
        const double y = kFirstRowY + kRowHeight * row;
        const double nameX = lineId(c, cls + "-" + orderNo + "-I", y);
        within(c, IsBlank(a2) ? title : title + " " + a1, nameX, 4.45, y);
        within(c, IsBlank(a2) ? a1 : a2, 4.45, 6.55, y);
        const std::string zipLine =
            zip.size() == 9 ? zip.substr(0, 5) + "-" + zip.substr(5, 4) : Left(zip, 5);
        within(c, trim(field("CITY")) + ", " + field("STATE") + " " + zipLine, 6.55, 8.25, y);
        within(c, o.Lic, 8.25, kVinX, y);
        lineEnd(c, vinTail, "", 0, mail, y);
        ++out.drawn;
        ++row;
    }
    out.whole = true;

    o.Mileage = legalOwners;
    o.Rli = static_cast<int>(kept.size());
    if (!o.Save(o.Order)) throw EDatabaseError("Order " + orderNo + " could not be saved.");
    return row;
}

namespace {

// mDetail in a run: an order whose numbers cannot be stored ends the log there, told with the
// lines of it that came out.
int markedDetail(DocumentContext& c, int row, const std::string& dateText, bool renumber) {
    MailLogLines lines;
    try {
        return mDetail(c, row, dateText, renumber, &lines);
    } catch (const std::exception& e) {
        throw Exception(linesNotMarkedMessage(c.order.Order, lines.drawn,
                                              lines.whole || lines.drawn >= lines.parties,
                                              failureReason(e)));
    }
}

// The run's values start from the batch number, the legal-notice choice and the mail date; the
// date text of the pages.
std::string beginRun(DocumentContext& c, const std::string& batchNumber, bool legalCertified,
                     TDateTime day) {
    TPrintState& s = c.state;
    s.MailLogPage = 0;
    s.CertCount = 0;
    s.BatchCertNumber = batchNumber;
    s.LastCertNumber = batchNumber;
    s.RunCertNumbers = {batchNumber};
    s.LegalNotice = legalCertified;
    return InVal(day);
}

}  // namespace

int StartMailLog(DocumentContext& c, const std::string& batchNumber, bool legalCertified,
                 bool renumber, TDateTime mailDate) {
    const TDateTime day = std::floor(mailDate);
    const std::string dateText = beginRun(c, batchNumber, legalCertified, day);

    c.frame.StartPrintJob("Lien Mail Log - " + batchNumber, "Landscape", "Simplex");
    TXbDataSet& orders = c.data.tbOrders;
    std::vector<std::string> chosen;
    {
        PrintJobScope job(c.frame);
        mHeading(c);

        orders.SetIndexName("LIENDT");
        for (orders.First(); !orders.Eof(); orders.Next()) {
            const std::string hold = orders.FieldByName("HOLD").AsString();
            if (std::floor(orders.FieldByName("LIEN").AsDateTime()) == day &&
                orders.FieldByName("DMV2").AsString() == batchNumber && !hold.empty() &&
                std::string("LNRSV").find(hold[0]) != std::string::npos)
                chosen.push_back(trim(orders.FieldByName("ORDER").AsString()));
        }
        std::sort(chosen.begin(), chosen.end());
        for (const std::string& number : chosen) addKeptNumbers(c, std::stoi(number), renumber);

        if (!chosen.empty()) {
            int row = 0;
            for (const std::string& number : chosen) {
                loadRunOrder(c, std::stoi(number));
                const int pieces = CountNotifiedParties(c);
                if (pieces + row > kMailLogLastRow) {
                    pageBreak(c, row, dateText);
                    setFont(c, 8, false);
                    row = 0;
                }
                if (pieces > 0) row = markedDetail(c, row, dateText, renumber);
            }
            mEnding(c, row, dateText);
        }

        c.data.tbRLI.SetIndexName("RPI");
        c.data.tbRLI.SetFiltered(false);
        job.end();
    }
    c.frame.Printer().SetOrientation(TOrientation::Portrait);
    orders.SetIndexName("JB");
    orders.First();
    return static_cast<int>(chosen.size());
}

void StartMailLogBoats(DocumentContext& c, const std::string& batchNumber, bool legalCertified,
                       bool renumber, TDateTime mailDate) {
    const TDateTime day = std::floor(mailDate);
    const std::string dateText = beginRun(c, batchNumber, legalCertified, day);

    c.frame.StartPrintJob("Short Boat Lien Mail Log", "Portrait", "Duplex");
    PrintJobScope job(c.frame);
    mHeading(c);
    TXbDataSet& orders = c.data.tbOrders;
    std::vector<int> chosen;
    {
        const FilterScope batch(orders, "DMV2 = " + xbTextLiteral(batchNumber), false);
        for (orders.First(); !orders.Eof(); orders.Next())
            if (std::floor(orders.FieldByName("LIEN").AsDateTime()) == day &&
                Left(orders.FieldByName("HOLD").AsString(), 1) == "S")
                chosen.push_back(orders.FieldByName("ORDER").AsInteger());
    }
    for (const int number : chosen) addKeptNumbers(c, number, renumber);
    int row = 0;
    for (const int number : chosen) {
        loadRunOrder(c, number);
        row = markedDetail(c, row, dateText, renumber);
    }
    mEnding(c, row, dateText);
    job.end();
}

bool RunMailLog(DocumentContext& c, const MailLogSettings& settings, int* listed) {
    std::string number = settings.certNumber;
    if (!AcceptCertNumber(number)) return false;
    if (settings.renumberCerts && !ui::askYesNo(kRenumberCertsQuestion)) return false;
    const int orders =
        StartMailLog(c, number, settings.legalNotice, settings.renumberCerts, settings.mailDate);
    if (listed) *listed = orders;
    return true;
}
