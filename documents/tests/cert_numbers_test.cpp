#include "documents/cert_numbers.h"

#include <gtest/gtest.h>

#include "data/data_module.h"
#include "platform/core/exception.h"
#include "support/document_kit.h"

namespace cert_numbers_test {

namespace {

// Worked by hand: three times the digits at odd positions plus those at even positions, then
// the digit that makes a multiple of ten.
//   1000000000000000000:    3 * 1                                     =   3 -> 7
//   9407111899000000001:    3 * (9+0+1+1+9+0+0+0+0+1) + (4+7+1+8+9)   =  92 -> 8
//   9407111899000000002:    3 * 22 + 29                               =  95 -> 5
//   920559017554770000001:  3 * (9+0+5+0+7+5+7+0+0+0+1) + 33          = 135 -> 5
//   920559017554770000002:  3 * 35 + 33                               = 138 -> 2
//   920559017554770000003:  3 * 36 + 33                               = 141 -> 9
constexpr const char* kBatch20 = "94071118990000000018";
constexpr const char* kBatch22 = "9205590175547700000015";

TEST(CertNumbers, CheckDigitsAgainstNumbersWorkedByHand) {
    EXPECT_EQ(CertCheckDigit("1000000000000000000"), '7');
    EXPECT_EQ(CertCheckDigit("9407111899000000001"), '8');
    EXPECT_EQ(CertCheckDigit("9407111899000000002"), '5');
    EXPECT_EQ(CheckCertNumber22("920559017554770000001"), "5");
    EXPECT_EQ(CheckCertNumber22("9205590175547700000020"), "2");  // the 22nd character is not read
    EXPECT_THROW(CheckCertNumber22("92055901755477000000"), EConvertError);
    EXPECT_THROW(CheckCertNumber22("92055901755477000000x1"), EConvertError);
}

TEST(CertNumbers, TwentyDigitNumbersFollowTheBatchPrefix) {
    DocumentKit kit;
    DocumentContext c = kit.context();
    c.state.BatchCertNumber = kBatch20;
    EXPECT_EQ(CheckCertNumber(c.state, 1), kBatch20);
    EXPECT_EQ(CheckCertNumber(c.state, 2), "94071118990000000025");
    EXPECT_NE(CheckCertNumber(c.state, 1), "94071118990000000019");

    // The party of the line (c.rli): its stored number unless renumbering, wherever tbRLI's
    // cursor rests.
    TXbDataSet& parties = kit.data->tbRLI;
    const int stored = kit.addParty(DocumentKit::kShortVehicle, "R", "HAS ONE", "", "1 St", "X",
                                    "CA", "90000", "70001234567890123456");
    const int blank = kit.addParty(DocumentKit::kShortVehicle, "R", "HAS NONE");
    kit.rli.LoadByRecNo(stored);
    parties.SetRecNo(blank);
    EXPECT_EQ(GetCertNumber(c, 2, false), "70001234567890123456");
    EXPECT_EQ(GetCertNumber(c, 2, true), "94071118990000000025");
    kit.rli.LoadByRecNo(blank);
    parties.SetRecNo(stored);
    EXPECT_EQ(GetCertNumber(c, 2, false), "94071118990000000025");

    // The number last shown is never given twice: the next serial's is, and the run counts it.
    c.state.LastCertNumber = kBatch20;
    c.state.CertCount = 4;
    EXPECT_EQ(CalCertNumber(c, 1, false), "94071118990000000025");
    EXPECT_EQ(c.state.CertCount, 5);
    EXPECT_EQ(CalCertNumber(c, 2, false), "94071118990000000025");
    EXPECT_EQ(c.state.CertCount, 5);
}

TEST(CertNumbers, TwentyTwoDigitNumbersCountOnFromTheOrdersNumber) {
    DocumentKit kit;
    DocumentContext c = kit.context();
    kit.order.DMV2 = kBatch22;
    EXPECT_EQ(GetNextCertNumber(c), "9205590175547700000022");
    EXPECT_EQ(GetNextCertNumber(c), "9205590175547700000039");
    EXPECT_EQ(c.state.CertCount, 2);
    // The serial wraps within its seven digits.
    kit.order.DMV2 = "9205590175547799999990";
    c.state.CertCount = 0;
    EXPECT_EQ(GetNextCertNumber(c).substr(14, 7), "0000000");

    for (const char* bad : {"92055901755477ABCDEFG5", "9205590175547", ""}) {
        kit.order.DMV2 = bad;
        EXPECT_THROW(GetNextCertNumber(c), EConvertError) << bad;
    }
}

// A number typed in groups, as the receipt prints it, is taken without its blanks; anything
// else unusable is refused with an error.
TEST(CertNumbers, ATypedNumberIsCheckedBeforeUse) {
    ui::ScriptedUserDialogs dialogs;
    const struct {
        const char* typed;
        const char* taken;
    } good[] = {
        {kBatch20, kBatch20},
        {kBatch22, kBatch22},
        {"9205590175547700000010", "9205590175547700000010"},
        {"9407 1118 9900 0000 0018", kBatch20},
        {"9205 5901 7554 7700 0000 15", kBatch22},
        {"94071118990000 000018", kBatch20},
        {" 94071118990000000018 ", kBatch20},
    };
    for (const auto& t : good) {
        std::string number = t.typed;
        EXPECT_TRUE(AcceptCertNumber(number)) << t.typed;
        EXPECT_EQ(number, t.taken);
    }
    const char* bad[] = {
        "",
        "9407111899000000001",      // 19 digits
        "94071118990000000019",     // a wrong check digit
        "940711189900000000181",    // 21 digits
        "92055901755477000000155",  // 23 digits
        "9407111899000000001A",     // a letter where the check digit goes
        "920559017554770000001 ",   // 21 digits and a blank
        "9407-1118-9900-0000-0018",
        "' OR .T. OR '",
    };
    for (const char* typed : bad) {
        dialogs.expectMessage(ui::MessageKind::Error, "Sorry!  Your Cert Number is invalid.");
        std::string number = typed;
        EXPECT_FALSE(AcceptCertNumber(number)) << typed;
        EXPECT_FALSE(CertNumberValid(typed)) << typed;
    }
    EXPECT_FALSE(CertNumberValid("9407 1118 9900 0000 0018"));
}

}  // namespace

}  // namespace cert_numbers_test
