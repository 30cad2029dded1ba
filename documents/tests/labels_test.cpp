/*
 * Tests the label printers against a DocumentKit whose recording backend keeps every print
 * operation. The helpers turn the recorded operations into texts tagged with their page, so a test
 * can check where a given string landed. Each test first files orders into a batch and day with
 * mail, and adds parties or customer rows. It then calls PrtGreenCardLabels, BatchCustomers,
 * PrintCustomerLabels or PrintInvoiceLabels and checks positions in inches, page counts, job
 * titles and the messages shown.
 */
#include "documents/labels.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/data_module.h"
#include "support/document_kit.h"

namespace labels_test {

namespace {

// Batch number that mail writes into an order's DMV2 field; most orders in these tests share it.
constexpr const char* kBatch = "94071118990000000018";

// One recorded text, with the page it fell on and its top-left position in inches.
struct Placed {
    int page;
    double x, y;
    std::string text;
};

// Every text of the recorded job with its page (1 on).
std::vector<Placed> placed(const RecordingBackend& rec) {
    std::vector<Placed> out;
    // Counting starts at page 1, and each NewPage operation raises it for the texts recorded after
    // it.
    int page = 1;
    for (const PrintOp& op : rec.ops()) {
        if (op.kind == PrintOp::Kind::NewPage) ++page;
        if (op.kind == PrintOp::Kind::Text) out.push_back({page, op.x1, op.y1, op.text});
    }
    return out;
}

// Returns the first text that matches exactly, so later duplicates are never checked; the pointer
// stays valid only while the vector lives.
const Placed* find(const std::vector<Placed>& texts, const std::string& text) {
    for (const Placed& p : texts)
        if (p.text == text) return &p;
    return nullptr;
}

void expectAt(const std::vector<Placed>& texts, const std::string& text, int page, double x,
              double y) {
    const Placed* p = find(texts, text);
    // An ASSERT inside a helper returns from the helper only, so the test goes on to its next
    // check.
    ASSERT_NE(p, nullptr) << text;
    EXPECT_EQ(p->page, page) << text;
    // The tight tolerance means positions must match the layout's numbers exactly, up to
    // floating-point rounding.
    EXPECT_NEAR(p->x, x, 1e-9) << text;
    EXPECT_NEAR(p->y, y, 1e-9) << text;
}

int pages(const RecordingBackend& rec) {
    int n = 1;
    // A bool adds 0 or 1, so an empty recording still counts one page.
    for (const PrintOp& op : rec.ops()) n += op.kind == PrintOp::Kind::NewPage;
    return n;
}

void mail(DocumentKit& kit, int orderNo, const std::string& batch, TDateTime date,
          const std::string& customer = "") {
    // The order is loaded, changed and saved back, so later lookups by batch and date find it; an
    // empty customer keeps the order's current one.
    kit.loadOrder(orderNo);
    kit.order.DMV2 = batch;
    kit.order.Lien = date;
    if (!customer.empty()) kit.order.Customer = customer;
    ASSERT_TRUE(kit.order.Save(orderNo));
}

TEST(GreenCardLabels, FillRowsLeftRightMiddleAndStartAPageAfterTenRows) {
    DocumentKit kit;
    mail(kit, 1001, kBatch, dates::EncodeDate(2024, 2, 1));
    // Order 1004 is in another batch and has a numbered party, so it shows that labels are limited
    // to the batch asked for.
    mail(kit, 1004, "94071118990000000025", dates::EncodeDate(2024, 2, 1));
    kit.addParty(1004, "L", "OTHER BATCH", "", "", "", "", "", "70000000000000000001");
    // The kit's three parties of 1001 hold no number; 31 more do.
    kit.addParty(1001, "L", "FIRST BANK", "", "1 Vault Rd", "Reno", "NV", "895010000",
                 "70000000000000000100");
    // Together with the bank this makes 31 numbered labels, one more than the 10 rows of 3 on a
    // page.
    for (int i = 1; i <= 30; ++i)
        kit.addParty(1001, "I", "CLAIMANT " + std::to_string(i), "ATTN DESK", "", "", "", "",
                     "7000000000000000" + std::to_string(1000 + i));
    DocumentContext c = kit.context();
    // A batch whose parties hold no number (or no order at all) opens no job.
    for (const char* none : {"94071118990000000032", "94071118990000000049"})
        EXPECT_FALSE(PrtGreenCardLabels(c, none));
    mail(kit, 1002, "94071118990000000032", dates::EncodeDate(2024, 2, 1));
    // Order 1002 is now in the batch, but its parties hold no numbers, so there is still no job.
    EXPECT_FALSE(PrtGreenCardLabels(c, "94071118990000000032"));
    // None of the failed calls may leave a job or any text on the recorder.
    EXPECT_TRUE(kit.recorder().ops().empty());
    EXPECT_TRUE(PrtGreenCardLabels(c, kBatch));

    const RecordingBackend& rec = kit.recorder();
    EXPECT_EQ(rec.ops().front().job.title, "Green Card Labels for: 94071118990000000018");
    EXPECT_FALSE(rec.ops().front().job.duplex);
    const auto texts = placed(rec);
    // A blank NAME2 puts the name on the label's second line.
    expectAt(texts, "FIRST BANK", 1, 0.5, 0.8);
    expectAt(texts, "1 Vault Rd", 1, 0.5, 0.95);
    expectAt(texts, "Reno NV 895010000", 1, 0.5, 1.1);
    expectAt(texts, "*Certified*", 1, 0.5, 1.25);
    expectAt(texts, "1001 REF1001 B1", 1, 1.25, 1.25);
    expectAt(texts, "70000000000000000100", 1, 1.25, 1.4);
    expectAt(texts, "CLAIMANT 1", 1, 5.92, 0.65);
    expectAt(texts, "ATTN DESK", 1, 5.92, 0.8);
    // Labels fill left, then right, then middle: the bank goes left, claimant 1 at 5.92 and
    // claimant 2 at 3.12; claimant 3 starts row 2 one inch lower.
    expectAt(texts, "CLAIMANT 2", 1, 3.12, 0.65);
    expectAt(texts, "CLAIMANT 3", 1, 0.5, 1.65);
    // Claimant 29 is the 30th label, the middle of row 10; claimant 30 is the 31st and opens page
    // 2.
    expectAt(texts, "CLAIMANT 29", 1, 3.12, 9.65);
    expectAt(texts, "CLAIMANT 30", 2, 0.5, 0.65);
    EXPECT_EQ(pages(rec), 2);
    EXPECT_EQ(find(texts, "OWNER 1001"), nullptr);  // no number, no label
    EXPECT_EQ(find(texts, "OTHER BATCH"), nullptr);
}

// Two orders share a customer, one order's customer has no row: customer labels keep the
// order of first appearance, invoice labels sort; the missing customer leaves its place empty.
TEST(BatchLabels, OneLabelPerCustomerOfTheBatchAndDay) {
    DocumentKit kit;
    const TDateTime day = dates::EncodeDate(2024, 2, 1);
    // Orders 1001, 1003 and 1004 keep the kit's customers, 1005 falls on the next day and 1006 is
    // in another batch, so none of the last two count.
    mail(kit, 1001, kBatch, day);
    mail(kit, 1002, kBatch, day, "BZ");
    mail(kit, 1003, kBatch, day);
    mail(kit, 1004, kBatch, day);
    mail(kit, 1005, kBatch, day + 1);
    kit.addRow("tbCustomers", {{"CUSCODE", "C3"}});
    mail(kit, 1006, "94071118990000000025", day, "C3");
    DocumentContext c = kit.context();

    const auto customers = BatchCustomers(c, day, kBatch, false, true);
    EXPECT_EQ(customers, (std::vector<std::string>{"B1", "BZ", "C2"}));
    // After this call the orders table keeps a filter string but is not filtered.
    EXPECT_TRUE(kit.data->tbOrders.Filter().size() > 0);
    EXPECT_FALSE(kit.data->tbOrders.Filtered());
    kit.dialogs.expectMessage(ui::MessageKind::Information, "3 Customers found");
    PrintCustomerLabels(c, customers);
    auto texts = placed(kit.recorder());
    // BZ has no customer row, yet its place stays empty, so C2 lands in the third column at 6.12
    // rather than the second.
    expectAt(texts, "BAY TOW", 1, 0.62, 0.6);
    expectAt(texts, "COAST MARINA STORAGE", 1, 6.12, 0.6);
    EXPECT_EQ(kit.recorder().ops().front().job.title, "Lien Labels for Customer");
    // The customer record is left on the last customer printed.
    EXPECT_EQ(c.customer.CusCode, "C2");

    kit.recorder().clear();
    const auto sorted = BatchCustomers(c, day, kBatch, true, false);
    EXPECT_EQ(sorted, (std::vector<std::string>{"B1", "BZ", "C2"}));
    // The sorted call leaves no filter on the orders table.
    EXPECT_EQ(kit.data->tbOrders.Filter(), "");
    // The order number given here appears in the invoice job's title.
    kit.order.Order = 1001;
    PrintInvoiceLabels(c, {"C2", "BZ", "B1", "C3"});
    texts = placed(kit.recorder());
    EXPECT_EQ(kit.recorder().ops().front().job.title, "Notice and Billing 1001");
    expectAt(texts, "COAST MARINA STORAGE", 1, 0.75, 0.5);
    expectAt(texts, "400 Pier Road", 1, 6.4, 0.62);
    expectAt(texts, "Alameda, CA 94501", 1, 6.4, 0.74);
    // A customer row with a blank name: its code and a blank on one line.
    kit.recorder().clear();
    kit.dialogs.expectMessage(ui::MessageKind::Information, "1 Customers found");
    PrintCustomerLabels(c, {"C3"});
    // With a blank name the label reads the code, then a space.
    expectAt(placed(kit.recorder()), "C3 ", 1, 0.62, 0.6);
}

// A full sheet holds 30 customer labels and 33 invoice labels; a missing customer keeps its
// place, so the labels after it still stop at the sheet's last row.
TEST(BatchLabels, APageBreaksByPositionOnTheSheet) {
    DocumentKit kit;
    std::vector<std::string> codes;
    // Forty codes, K10 to K49, which is more than either sheet holds.
    for (int i = 0; i < 40; ++i) {
        const std::string code = "K" + std::to_string(10 + i);
        codes.push_back(code);
        if (i != 3)  // the first of a row: its row still counts
            kit.addRow("tbCustomers", {{"CUSCODE", code},
                                       {"CNAME", "CUSTOMER " + code},
                                       {"ADDRESS", "1 Road"},
                                       {"CITY", "Town"},
                                       {"ADDRESS2", "PO Box 1"},
                                       {"MCITY", "Town"}});
    }
    DocumentContext c = kit.context();
    const struct {
        bool invoice;
        double firstX, firstY, lastX, lastRowY;
        int perPage;
    } sheets[] = {{false, 0.62, 0.6, 6.12, 9.6, 30}, {true, 0.75, 0.5, 6.4, 10.5, 33}};
    for (const auto& sheet : sheets) {
        kit.recorder().clear();
        if (sheet.invoice) {
            PrintInvoiceLabels(c, codes);
        } else {
            kit.dialogs.expectMessage(ui::MessageKind::Information, "40 Customers found");
            PrintCustomerLabels(c, codes);
        }
        const auto texts = placed(kit.recorder());
        EXPECT_EQ(find(texts, "CUSTOMER K13"), nullptr);
        // Every text, including a label's lower lines, must stay within 0.31 in below the top of
        // the last row.
        for (const Placed& p : texts) EXPECT_LE(p.y, sheet.lastRowY + 0.31) << p.text;
        // Because K13's place still counts, label number perPage opens page 2; for example K40 and
        // K39 on the customer sheet. If the empty place were dropped, K40 would still fit on page
        // 1.
        const std::string next = "CUSTOMER K" + std::to_string(10 + sheet.perPage);
        expectAt(texts, next, 2, sheet.firstX, sheet.firstY);
        expectAt(texts, "CUSTOMER K" + std::to_string(9 + sheet.perPage), 1, sheet.lastX,
                 sheet.lastRowY);
        EXPECT_EQ(pages(kit.recorder()), 2);
    }
}

}  // namespace

}  // namespace labels_test
