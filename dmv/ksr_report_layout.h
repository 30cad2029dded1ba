#pragma once

#include <string>
#include <vector>

// The KSR report layout: the readable text that the RR response merge stores in KSR.DBF
// (D_LINES -1) and the decoder reads back. One block of lines per page of an answer.

// The lines of one owner as the response gives them.
struct OwnerLines {
    std::string First, Further1, Further2, Further3, City;
};

// One page of an answer, its fields as read (untrimmed unless the response's rules say).
struct KsrReportPage {
    std::string Control, AsOf, Inquiry, Reference;
    std::string Expiry, Plate, ModelYear, Make, Body, VesselLength, Vin, Engine;
    std::string Sold, Class, Axles, StarYear;
    std::string Typ, Veh, TypeBody, Locd, Pwr, Cc, Hull, Ocid, Rcid;
    OwnerLines Registered, Legal;
    std::string Message;
    // Collected groups: each line followed by CR LF.
    std::string Status, G1, G2, G3, J0, Release, W1, Fee;
};

// The block of one page: the short form (control line and message) when the message line is
// not blank and the VIN is, else the full form.
std::vector<std::string> ksrReportBlock(const KsrReportPage& page);

// The registered and legal owners' lines of the full form.
std::string registeredOwnerLine(const OwnerLines& o);
std::string legalOwnerLine(const OwnerLines& o);
