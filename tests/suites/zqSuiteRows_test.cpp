// Every row of every suite file linked into the program, held against what
// the name grammar makes of the function's name: the matrix-test base builds
// the data from the name, the wrappers pass arguments from the row's tokens,
// and the two must agree.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/zqSuiteRows.h"
#include "data/zqmGrammar.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "session/bqReg.h"
#include "tests/suites/suiteProbe.h"

namespace {

std::string fileName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

TEST(SuiteRows, EveryRowAgreesWithTheGrammarOfItsName)
{
    ASSERT_FALSE(zqSuiteRows().empty());
    for (const zqSuiteRow& row : zqSuiteRows()) {
        SCOPED_TRACE(row.function);
        zqmNameShape shape;
        shape.parse(bqString(row.function));
        bqString objects[3];
        getThreeObjects(shape.m_descr, objects);
        for (int i = 0; i < 3; ++i)
            EXPECT_STREQ(objects[i].c_str(), row.objects[i]) << "object " << i;
        EXPECT_STREQ(shape.m_typeStr.c_str(), row.type);
        const std::string layout = row.layout;
        EXPECT_STREQ(shape.m_layoutStr.c_str(), layout == "S" ? "" : row.layout);
        EXPECT_EQ(shape.m_useCount, row.anyArray) << "count passed iff an operand is an array";
        EXPECT_EQ(shape.m_isVector, row.allVector) << "gm_length passed iff every operand is a vector";
    }
}

TEST(SuiteRows, EveryRowIsOneRegisteredTestOfItsClassAndFile)
{
    std::set<std::string> seen;
    for (const zqSuiteRow& row : zqSuiteRows()) {
        SCOPED_TRACE(row.function);
        EXPECT_TRUE(seen.insert(row.function).second) << "registered twice";
        bqTest* t = registeredTest<bqTest>(row.function);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->m_testInfo.m_testClass.c_str(), row.testClass);
        EXPECT_EQ(std::string(t->m_fileName.c_str()), fileName(row.source));
        EXPECT_NE(t->m_funcCall, nullptr);
        EXPECT_NE(t->m_funcLoop, nullptr);
        EXPECT_NE(t->m_funcStat, nullptr);
    }
}

}  // namespace
