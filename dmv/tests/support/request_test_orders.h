#pragma once

#include <string>
#include <vector>

#include "dmv/request_run.h"
#include "platform/core/date_format.h"

class TMyDataModule;

// What the request tests put into a data folder and read back from it.

// A new order row with the columns a request run reads.
struct RequestSeed {
    int order;
    std::string hold, lic = {}, vin = {}, customer = {};
    bool form1 = false;
    std::string reqNo = {};
    TDateTime request = 0;
};
void insertRequestOrders(const std::vector<RequestSeed>& orders);
void setCompanyCode(TMyDataModule& dm, const std::string& cst);
void insertCustomer(TMyDataModule& dm, const std::string& code, const std::string& name);

// The order's REQUEST ("yyyymmdd", "blank" for an empty column, "" for another unset date),
// REQTIME and REQNO, joined by "|", read whatever filter the screens left on.
std::string requestStamp(TMyDataModule& dm, int order);

// The bytes of a file; "missing" when there is none.
std::string fileBytes(const std::string& file);

// A run display that keeps what it was shown.
class RecordingDisplay final : public RunDisplay {
  public:
    std::string status = "Ready";
    std::vector<std::string> statusTexts;
    int parts = -1, steps = 0, ends = 0;
    bool busy = false;

    std::string statusText() const override { return status; }
    void setStatusText(const std::string& text) override {
        status = text;
        statusTexts.push_back(text);
    }
    void startProgress(int n) override {
        parts = n;
        steps = 0;
    }
    void stepProgress() override { ++steps; }
    void endProgress() override { ++ends; }
    void setBusy(bool b) override { busy = b; }
};
