#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "xb_error.h"
#include "xb_failure.h"

namespace failure_text_test {

namespace {

// A failure under a staged name is told with the user's name, and stays the same failure: its
// message code and its system error, which callers tell failures apart by.
TEST(FailureText, AStagedNameIsToldAsTheUsersAndTheFailureStaysTheSame) {
    const std::string told = xbFormat(XbMsg::WriteError, {"/data/NEW.DBF"});
    try {
        xbUnderUserNames({{"/data/ab12cd34.dbf", "/data/NEW.DBF"}}, [] {
            throw EXbError(XbMsg::WriteError, {"/data/ab12cd34.dbf"}).WithSystemError(ENOSPC);
        });
        FAIL() << "the failure was lost";
    } catch (const EXbError& e) {
        EXPECT_EQ(std::string(e.what()), told);
        EXPECT_EQ(e.Code(), XbMsg::WriteError);
        EXPECT_EQ(e.SystemError(), ENOSPC);
        EXPECT_EQ(xbFailureText(e), "The disk is full: " + told);
    }
}

}  // namespace

}  // namespace failure_text_test
