#pragma once

#include <string>
#include <string_view>

#include "platform/core/date_format.h"

// The request records the DMV records vendors read, as bytes: the SRS record, the RR inquiry
// line and the data-link inquiry line, built from an order's values. Every field is counted in
// bytes of the tables' single-byte text, and control characters inside a field become blanks,
// so that no value can shift a column or start a record of its own.

// Which vendor layout a request run writes.
enum class RequestLayout { Srs, Rr, DataLink };

// The values of an order (a JOB.DBF row) that the request records and their selection use,
// texts as read (trailing blanks dropped).
struct RequestOrder {
    int Order = 0;
    std::string Hold, Lic, Vin, Customer, Color, ReqNo;
    TDateTime Request = 0;
    bool Form1 = false;
};

// The data link's account: section "DataLink" of the settings file, without defaults.
struct DataLinkCredentials {
    std::string ClientNumber, User, Password;

    // Whether every value is set and fits its field (five digits; 10 and 16 bytes).
    bool complete() const;
};
DataLinkCredentials readDataLinkCredentials(const std::string& settingsFile);

// Whether the order is requested by a run of this layout: lien class S, V, L, T or N, no
// request date yet, a plate or VIN to search by; for RR also not printed and without a DMV
// control number.
bool requestQualifies(RequestLayout layout, const RequestOrder& order);

// The order number as sent: decimal text cut or blank-filled to six bytes.
std::string requestOrderNumber(int order);

// One SRS record of exactly 80 bytes, without separator.
std::string srsRequestRecord(const RequestOrder& order, const std::string& cst,
                             const std::string& customerName);
// Whether the bytes are SRS request records as a request run writes them (records of 80 bytes,
// each beginning with six blanks and "1"), not an answer file. Line ends anywhere (added by a
// copy or an editor) are passed over.
bool isSrsRequestFile(std::string_view bytes);
// One RR inquiry line: 56 bytes, then CR LF.
std::string rrInquiryLine(const RequestOrder& order, const std::string& userName);
// Whether every line that is not blank is an RR inquiry line (56 bytes, "V" or "P" first, "99"
// in columns 46-47), and there is one.
bool isRrInquiryFile(std::string_view bytes);
// One data-link inquiry line, then CR LF.
std::string dataLinkInquiryLine(const RequestOrder& order, const DataLinkCredentials& account);
