#pragma once

#include <string>

#include "reports/report_job.h"
#include "support/document_kit.h"

// Counts what a report shows of its progress.
class CountingProgress final : public ReportProgress {
  public:
    void start(int parts) override { total = parts, done = 0; }
    void step() override { ++done; }
    void end() override { ++ends; }
    void setBusy(bool on) override {
        busy = on;
        wasBusy = wasBusy || on;
    }
    int total = -1, done = 0, ends = 0;
    bool busy = false, wasBusy = false;
};

// Makes the kit's own orders cancelled ("CB"): no lien report lists them then.
void setAsideKitOrders(DocumentKit& kit);

// Appends an order of `customer` with class `hold` and more columns; returns its record number.
int addReportOrder(DocumentKit& kit, int order, const std::string& customer,
                   const std::string& hold, const RowValues& more = {});

// Puts bytes over one column of one record of a table file, as a damaged file holds them.
void damageColumn(const std::string& file, int recNo, const std::string& column,
                  const std::string& bytes);
