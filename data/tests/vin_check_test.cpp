#include "data/vin_check.h"

#include <gtest/gtest.h>

namespace vin_check_test {

namespace {

TEST(CheckVin, AcceptsVinsWhoseNinthCharacterIsTheirCheckDigit) {
    for (const char* vin :
         {"1HGCM82633A004352", "JH4KA7561PC008269", "5GZCZ43D13S812715", "11111111111111111",
          "1M8GDM9AXKP042788",  // weighted sum leaves 10: check digit X
          "1hgcm82633a004352", "1m8gdm9axkp042788"})
        EXPECT_TRUE(CheckVin(vin)) << vin;
}

TEST(CheckVin, RefusesAVinWithAnyOtherCharacter) {
    const std::string valid = "1HGCM82633A004352";
    // Each position but the ninth (weight 0) changed to a character of another value.
    for (size_t i = 0; i < valid.size(); ++i) {
        if (i == 8) continue;
        std::string changed = valid;
        changed[i] = valid[i] == '2' ? '4' : '2';  // no other character here is worth 2
        EXPECT_FALSE(CheckVin(changed)) << changed;
    }
    EXPECT_FALSE(CheckVin("1HGCM82643A004352"));  // wrong check digit
    EXPECT_FALSE(CheckVin("1M8GDM9A0KP042788"));  // sum leaves 10, but no X
}

TEST(CheckVin, RefusesCharactersThatNoVinHolds) {
    for (const char* vin : {"1HGCM8I633A004352", "1HGCM8O633A004352", "1HGCM8Q633A004352",
                            "1HGCM8-633A004352", "1HGCM8 633A004352"})
        EXPECT_FALSE(CheckVin(vin)) << vin;
}

TEST(CheckVin, PassesTextsThatAreNotSeventeenCharactersLong) {
    for (const char* text : {"", "1HGCM82633A00435", "1HGCM82633A0043521", "CF 1234 AB", "IOQ"})
        EXPECT_TRUE(CheckVin(text)) << text;
}

}  // namespace

}  // namespace vin_check_test
