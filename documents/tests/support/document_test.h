#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/document_kit.h"
#include "support/form_markers.h"

inline TDateTime day(int y, int m, int d) { return dates::EncodeDate(y, m, d); }

// A place as placeOf reports it: "x y r<rotation> <font>".
inline std::string at(double x, double y, int rotation, const char* font) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.3f %.3f r%d %s", x, y, rotation, font);
    return buf;
}

inline Lines party(const std::string& type, const std::string& name, const std::string& line2 = "",
                   const std::string& line3 = "", const std::string& line4 = "",
                   const std::string& certNo = "") {
    return Lines{name, line2, line3, line4, type, certNo};
}

// A document printer's test: the kit, one job per print, the parties set by hand.
class DocumentTest : public ::testing::Test {
  protected:
    // The operations of one job in which `printer` ran.
    template <typename Printer>
    std::vector<PrintOp> print(Printer printer) {
        DocumentContext c = kit.context();
        return runJob(printer, c);
    }
    // The same with `tower` as the main window's copy of "Is Tower:" (the company's own
    // option is kit.company.Pause).
    template <typename Printer>
    std::vector<PrintOp> print(Printer printer, bool tower) {
        DocumentContext c = kit.context();
        c.isTower = tower;
        return runJob(printer, c);
    }
    void setParties(const std::vector<Lines>& parties) {
        kit.state.PartyLines.fill(Lines{});
        for (size_t i = 0; i < parties.size(); ++i) kit.state.PartyLines[i + 1] = parties[i];
        kit.state.PartyCount = static_cast<int>(parties.size());
    }
    // Each text at its place; a text listed again is its next occurrence.
    void expectPlaces(const std::vector<PrintOp>& ops,
                      const std::vector<std::pair<std::string, std::string>>& expected) {
        std::map<std::string, int> seen;
        for (const auto& [text, place] : expected)
            EXPECT_EQ(placeOf(ops, text, seen[text]++), place) << text;
    }
    DocumentKit kit;

  private:
    template <typename Printer>
    std::vector<PrintOp> runJob(Printer& printer, DocumentContext& c) {
        kit.recorder().clear();
        c.frame.StartPrintJob("Document", "Portrait", "Duplex");
        printer(c);
        c.frame.EndPrintJob();
        return kit.recorder().ops();
    }
};
