#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/bqException.h"
#include "support/bqString.h"

namespace {

TEST(bqException, ParameterErrorKeepsBareTextAsInfo)
{
    bqException e(bqString("Invalid value of size = 0"));
    EXPECT_STREQ(e.info(), "Invalid value of size = 0");
    EXPECT_STREQ(e.msg(), "--TVK. Exception: Invalid value of size = 0");
}

TEST(bqException, SignalTextGoesToMessageOnly)
{
    bqException e("Illegal instruction.");
    EXPECT_STREQ(e.info(), "");
    EXPECT_STREQ(e.msg(), "--TVK. Signal: Illegal instruction.");
}

TEST(bqException, LongTextsAreCutAtTheFieldSize)
{
    const std::string longText(300, 'x');
    bqException fromString(bqString(longText.c_str()));
    EXPECT_EQ(std::strlen(fromString.info()), 255u);
    EXPECT_EQ(std::string(fromString.info()), longText.substr(0, 255));
    ASSERT_EQ(std::strlen(fromString.msg()), 255u);
    EXPECT_EQ(std::string(fromString.msg()).rfind("--TVK. Exception: xxx", 0), 0u);

    bqException fromSignal(longText.c_str());
    ASSERT_EQ(std::strlen(fromSignal.msg()), 255u);
    EXPECT_EQ(std::string(fromSignal.msg()).rfind("--TVK. Signal: xxx", 0), 0u);
}

TEST(bqException, CopiesOwnTheirText)
{
    bqString text("Conflict between iterator limits and operation");
    bqException original(text);
    text = "changed";
    bqException copy = original;
    EXPECT_STREQ(copy.info(), "Conflict between iterator limits and operation");
    EXPECT_STREQ(copy.msg(), original.msg());
}

}  // namespace
