#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/parties.h"
#include "documents/vehicle_report.h"
#include "support/document_test.h"

// Documents that print no form image, named by a text only they print.
inline const std::pair<std::string, std::string> kTextDocuments[] = {
    {"ATTENTION Foreign State Vehicle Titling Authority:", "osdmv"},
    {"Instructions to Lienholder:", "cover"},
    {kVehicleReportHeading, "ksr"},
};

// formSequence, with the documents of kTextDocuments in it too.
inline std::string packetSequence(const std::vector<PrintOp>& ops) {
    std::string out;
    for (const PrintOp& op : ops) {
        std::string token = formSequence({op});
        if (token.empty() && op.kind == PrintOp::Kind::Text)
            for (const auto& [text, name] : kTextDocuments)
                if (op.text == text) token = name;
        if (token.empty()) continue;
        if (!out.empty()) out += ' ';
        out += token;
    }
    return out;
}

// What a case changes of the kit after its order was loaded (company options, order columns).
using PacketSetup = std::function<void(DocumentKit&)>;
inline const PacketSetup kNoSetup = [](DocumentKit&) {};

// A packet printed for one order mailed on `mailed`, after `setup`, and its expected sequence.
struct PacketCase {
    const char* what;
    int order;
    TDateTime mailed;
    void (*packet)(DocumentContext&);
    PacketSetup setup;
    std::string expected;
};

// A packet's test: the kit with marked forms for every document a packet prints, an order loaded
// as a run loads it, and the job read back as packetSequence.
class Packets : public DocumentTest {
  protected:
    Packets() {
        // Marked images and vector forms for the documents the kit leaves without.
        for (const char* number : {"256a", "343-1", "343-2", "wssb", "wssv"})
            kit.addFormImage(number, number);
        kit.reloadForms();
        for (int id : {31, 38, 42}) {
            kit.addRow("tbForms", {{"FORMID", std::to_string(id)}, {"PAGE", "P"}});
            kit.addRow("tbFData", {{"FORMID", std::to_string(id)},
                                   {"TYPE", "T"},
                                   {"X1", "0.5"},
                                   {"Y1", "0.5"},
                                   {"SIZE", "10"},
                                   {"TEXT", vectorFormMarker(id)}});
        }
    }
    // Loads the order mailed on `mailed` with its customer and parties, as a run does.
    void load(int orderNo, TDateTime mailed) {
        kit.loadOrder(orderNo);
        kit.order.Lien = mailed;
        kit.customer.LoadByCode(kit.order.Customer);
        DocumentContext c = kit.context();
        kit.state.RunPartyCount = kit.order.Rli =
            CollectNames(c, orderNo, Right(kit.order.Hold, 1), kit.order.TowType, kit.order.State,
                         kit.order.Letter);
        kit.state.RunMailDate = day(2026, 3, 2);
    }
    std::string sequence(const std::function<void(DocumentContext&)>& printer) {
        kit.recorder().clear();
        DocumentContext c = kit.context();
        c.frame.StartPrintJob("Packet", "Portrait", "Duplex");
        printer(c);
        c.frame.EndPrintJob();
        return packetSequence(kit.recorder().ops());
    }

  public:
    void check(const PacketCase& k) {
        load(k.order, k.mailed);
        kit.company.Load();
        kit.coverSheet = false;
        k.setup(kit);
        EXPECT_EQ(sequence(k.packet), k.expected) << k.what;
    }
};
