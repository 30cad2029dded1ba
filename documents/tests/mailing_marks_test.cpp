// The certified-mail number and the mailing day on an order's papers: a batch run's context
// prints the batch's; every other print, the order's own, whatever an earlier batch printed.
#include "documents/mailing_marks.h"

#include <algorithm>
#include <functional>

#include "data/text_helpers.h"
#include "documents/certifications.h"
#include "documents/disposal_notices.h"
#include "documents/letters.h"
#include "documents/notices.h"
#include "support/document_test.h"

namespace mailing_marks_test {

namespace {

constexpr const char* kOwn = "9400111899223100099990";  // the order's DMV2
constexpr const char* kBatch = "94071118990000000018";  // another batch's number
const TDateTime kMailed = day(2026, 3, 9), kBatchDay = day(2026, 3, 10);

using Printer = std::function<void(DocumentContext&)>;

class MailingMarks : public DocumentTest {
  protected:
    // The texts `printer` prints for `order` mailed on `lien` under kOwn, in a batch or not.
    std::vector<std::string> printed(int order, const char* towType, TDateTime lien,
                                     const Printer& printer, bool inBatch) {
        kit.loadOrder(order);
        if (towType) kit.order.TowType = towType;
        kit.order.DMV2 = kOwn;
        kit.order.Lien = lien;
        kit.order.Billed = 0;
        kit.batch.reset();
        if (inBatch) kit.batch = BatchMark{kBatch, kBatchDay};
        return textsOf(print(printer));
    }
    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    static bool mentions(const std::vector<std::string>& texts, const std::string& part) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }
};

TEST_F(MailingMarks, EachNumberIsTheOrdersOwnOutsideABatchAndTheBatchsInIt) {
    struct Case {
        const char* what;
        int order;
        const char* towType;
        Printer printer;
        std::string prefix;
        bool storedWins;  // the order's stored number prints in a batch too
    } cases[] = {
        {"short vehicle certification", 1001, nullptr, CertVShort, "Bundled Under Cert # ", false},
        {"long vehicle certification", 1006, nullptr, CertVLong, "Bundled on Cert No: ", true},
        {"short vessel certification", 1003, nullptr, CertBShort, "Bundled under Cert#: ", false},
        {"long vessel certification", 1007, nullptr, CertBLong, "", false},
        {"short vehicle notice", 1001, nullptr, [](DocumentContext& c) { NotVShort(c, 1, ""); }, "",
         false},
        {"short vessel notice", 1003, nullptr, [](DocumentContext& c) { NotBShort(c, 1, ""); },
         "Bundled with Cert# ", false},
        {"disposal notice", 1008, nullptr, [](DocumentContext& c) { NotU300(c, 1, ""); },
         "Bundled with Cert# ", false},
        {"abandoned disposal notice", 1008, "E", [](DocumentContext& c) { NotU300e(c, 1, ""); },
         "Bundled with Cert# ", false},
    };
    for (const Case& k : cases) {
        const auto outside = printed(k.order, k.towType, kMailed, k.printer, false);
        EXPECT_TRUE(has(outside, k.prefix + kOwn)) << k.what;
        EXPECT_FALSE(mentions(outside, kBatch)) << k.what;
        const auto inBatch = printed(k.order, k.towType, kMailed, k.printer, true);
        EXPECT_TRUE(has(inBatch, k.prefix + (k.storedWins ? kOwn : kBatch))) << k.what;
        EXPECT_EQ(mentions(inBatch, kOwn), k.storedWins) << k.what;
    }
}

// Where a document prints the mailing day rather than the date it is given: outside a batch the
// order's date mailed (nothing for an order not mailed), in a batch the batch's day.
TEST_F(MailingMarks, EachMailingDayIsTheOrdersOwnOutsideABatchAndTheBatchsInIt) {
    const std::string mailed = InVal(kMailed), batchDay = InVal(kBatchDay);
    struct Case {
        const char* what;
        int order;
        TDateTime lien;
        Printer printer;
        std::string outside;  // the day printed outside a batch, "" for none
    } cases[] = {
        {"short vessel notice's signature", 1003, kMailed,
         [](DocumentContext& c) { NotBShort(c, 1, ""); }, mailed},
        {"long vehicle certification without BILLED", 1006, kMailed, CertVLong, mailed},
        {"disposal declaration", 1008, kMailed, DofOppe, mailed},
        {"out-of-state office letter", 1002, kMailed,
         [](DocumentContext& c) { OSDMVLetter(c, true); }, "Date: " + mailed},
        {"disposal notice not mailed", 1008, 0, [](DocumentContext& c) { NotU300(c, 1, ""); }, ""},
    };
    for (const Case& k : cases) {
        const auto outside = printed(k.order, nullptr, k.lien, k.printer, false);
        if (!k.outside.empty()) {
            EXPECT_TRUE(has(outside, k.outside)) << k.what;
        }
        EXPECT_FALSE(mentions(outside, batchDay)) << k.what;
        const auto inBatch = printed(k.order, nullptr, k.lien, k.printer, true);
        EXPECT_TRUE(mentions(inBatch, batchDay)) << k.what;
    }
    // A letter for an order not mailed is dated the day it prints.
    const auto unmailed = printed(
        1002, nullptr, 0, [](DocumentContext& c) { OSDMVLetter(c, true); }, false);
    EXPECT_TRUE(has(unmailed, "Date: " + InVal(dates::Today())));
}

}  // namespace

}  // namespace mailing_marks_test
