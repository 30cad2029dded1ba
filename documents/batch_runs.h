#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/date_format.h"

struct DocumentContext;
struct ListedStamps;
class TDataSet;
class TXbDataSet;

// The print batches: the daily mailing run over the orders of SelectedLiens (vehicles or
// boats) and the bills-of-sale run of one mail date. A run opens one job per order, prints the
// order's packets and stamps the order (LIEN, SALE, BILLED, DMV2, FORM1) right after it, so an
// order printed before a failure or a stop keeps its stamps, and one whose stamps cannot be
// stored ends the run. Each order is read again under its record lock at its turn and held
// locked until its stamps are stored; one whose stamps another run changed since it was listed
// is left as it is.

// What the vehicle run prints: both packets, the mailing packets or the customer packets.
enum class PrintType { AllLiens = 0, MailingCopies = 1, CustomerPackets = 2 };

// The packets a run prints, one per lien kind and side; the program's set is lienPackets().
struct BatchPackets {
    using Packet = std::function<void(DocumentContext&)>;
    Packet shortVehMailing, shortVehCustomer;
    Packet longVehAppsMailing, longVehAppsCustomer;
    Packet longVehFinalMailing, longVehFinalCustomer;
    Packet disposalVehMailing, disposalVehCustomer;
    Packet shortBoatMailing, shortBoatCustomer;
    Packet longBoatAppsMailing, longBoatAppsCustomer;
    Packet longBoatFinalMailing, longBoatFinalCustomer;
};
const BatchPackets& lienPackets();

// The Print tab as a run reads it (the cover-sheet box comes with the context), and what the
// run reports back as it goes.
struct BatchRun {
    PrintType type = PrintType::AllLiens;
    TDateTime mailDate = 0;
    std::string certNumber;
    // After each order: its position in the list (from 0) and the last position.
    std::function<void(int position, int last)> progress;
    // Asked before each order after the first; true stops the run there.
    std::function<bool()> stopRequested;
};

// How a run over SelectedLiens ended.
struct BatchOutcome {
    int total = 0;    // orders in the list
    int walked = 0;   // orders reached before the end or a stop
    int printed = 0;  // orders whose pages came out
    bool stopped = false;
    // An order printed whose stamps could not be stored ends the run: what to tell.
    std::string stampFailure;
    // Orders that another run printed or stamped since the list was read, left as they are.
    std::vector<int> printedElsewhere;
};
// The run's last word: the stamp failure, a stop with what was done, or the count printed;
// then the orders left because another run printed them.
std::string batchEndWord(const BatchOutcome& outcome);

// The stamps of the JOB.DBF row under the cursor, as a list compares them.
ListedStamps stampsOfRow(TDataSet& row);
// Order numbers in number order, consecutive ones joined by an en dash: 5315 to 5600 and
// 5610 give "5315\x965600, 5610" (Windows-1252 text).
std::string orderRanges(std::vector<int> numbers);

// The orders other than `batch` already stamped with `certNumber` and mailed on `day`, in
// number order.
std::vector<int> ordersMailedUnder(TXbDataSet& orders, const std::string& certNumber, TDateTime day,
                                   const std::vector<std::string>& batch);
// The question a run asks before it stamps its orders with a number those orders hold.
std::string numberUsedQuestion(const std::string& certNumber, TDateTime day,
                               const std::vector<int>& others);

// The vehicle run over SelectedLiens; for customer packets SelectedLiens is first made the
// orders of the filtered tbOrders (the batch of the customer-copies set-up).
BatchOutcome bVLien(DocumentContext& c, const BatchRun& run,
                    const BatchPackets& packets = lienPackets());
// The boat run over SelectedLiens: both packets of short, long-application and long-final
// boats.
BatchOutcome bBLien(DocumentContext& c, const BatchRun& run,
                    const BatchPackets& packets = lienPackets());
// The new bills of sale of every short and long-final vehicle mailed on the run's date, on one
// simplex job; returns how many were printed.
int AllBillOfSales(DocumentContext& c, const BatchRun& run);
// The bills-of-sale run's last word.
std::string billsOfSaleEndWord(int printed, TDateTime mailDate);

// "Full Packet", "Mailing Packet" or "Customer Packet".
std::string runName(PrintType type);
