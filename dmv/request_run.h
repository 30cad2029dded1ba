#pragma once

#include <functional>
#include <string>

#include "dmv/request_records.h"
#include "dmv/vendor_exchange.h"

class TMyDataModule;
class TXbDataSet;

// Where a request run shows itself: the status bar's main pane, its progress pane and the busy
// cursor. The plain one shows nothing; the main window gives one over its status bar.
class RunDisplay {
  public:
    virtual ~RunDisplay() = default;
    virtual std::string statusText() const { return {}; }
    virtual void setStatusText(const std::string& text) { (void)text; }
    // Progress back to 0 with `parts` parts to go.
    virtual void startProgress(int parts) { (void)parts; }
    // One part done; the window is painted meanwhile, without taking user input.
    virtual void stepProgress() {}
    virtual void endProgress() {}
    virtual void setBusy(bool busy) { (void)busy; }
};

// Runs `row` on every row of the orders browse dataset on tag JB (its filter in force),
// stepping the display's progress once per row; a row that `row` changes so that the filter
// drops it does not make the walk miss the next one.
void forEachRow(TXbDataSet& orders, RunDisplay& display, const std::function<void()>& row);

// What a request run writes and with what.
struct RequestRunOptions {
    RequestLayout Layout = RequestLayout::Srs;
    std::string File;      // the request file (a local path)
    std::string Cst;       // the company's code at the SRS vendor
    std::string UserName;  // the logged-in user (RR)
    DataLinkCredentials Account;
    dmvx::Clock Clock = dmvx::systemClock();
};

// One request run: every row of the orders browse dataset that the layout requests (walked on
// tag JB, the Orders tab's filter in force) gets its record at the end of the request file and
// is stamped with the run's date and time (REQUEST, REQTIME). A row is locked before its record
// is written, and when it cannot be stamped its record is cut off again and "Error with
// Order#: %s." is shown. The run holds a write lock on the request file, so a second
// workstation gets "The Send File is in use by another workstation.". Ends with "%d Records
// Ready to Send."; gives the count, or -1 when nothing ran.
int runRequests(TMyDataModule& dm, const RequestRunOptions& options, RunDisplay& display);
