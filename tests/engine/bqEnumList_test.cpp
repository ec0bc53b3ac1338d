// The enumeration list: numbered selected tests, or library functions
// marked by whether a test covers them.
#include "bqRunTestSupport.h"
#include "engine/bqEnumList.h"
#include "engine/bqRegLibInfo.h"

namespace {

bool acceptByName(bqConditions& c, bqTest const* t)
{
    return c.m_mustContain.empty()
        || std::string(t->m_funcName.c_str()).find(c.m_mustContain) != std::string::npos;
}

// Swaps in a library function list of its own for one case (null: none).
class LibFuncSwap {
public:
    explicit LibFuncSwap(std::vector<char const*> const* names) : m_saved(g_pLibFuncList)
    {
        g_pLibFuncList = nullptr;
        if (names != nullptr) {
            g_pLibFuncList = new bqStringList;
            for (char const* name : *names)
                g_pLibFuncList->append(name);
        }
    }
    ~LibFuncSwap()
    {
        delete g_pLibFuncList;
        g_pLibFuncList = m_saved;
    }

private:
    bqStringList* m_saved;
};

class EnumList : public EngineRunFixture {
protected:
    void SetUp() override
    {
        EngineRunFixture::SetUp();
        bqSessionLink::conditionsAccept = acceptByName;
        add("__bqKelvoCpu", "session/bqSession.cpp", "__bqKelvoCpuTest/Kelvo CPU information");
        add("tvkmAdd_mm_32f", "suites/p_madd_qx.cpp", "TimmAdd/Add matrices/ZQ_REG");
        add("tvkmCopy_m_64f", "suites/p_mcopy_qx.cpp", "TimmCopy//ZQ_REG");
        add("tvkmAdd_vv_64f", "suites/p_madd_qx.cpp", "TimmAdd//ZQ_REG");
    }

    void add(char const* name, char const* source, char const* info)
    {
        m_tests.emplace_back(new bqTest(call0, nullptr, loop1000, stat1000, name, source, info));
        m_list.append(m_tests.back().get());
    }

    // The list's console text, its table text and its summary-table text.
    std::string console(bqReportList& list)
    {
        StreamCapture<bqOStream> out(g_ostrm);
        g_ostrm << msgError << list << msgEnd;
        return out.text();
    }
    std::string table(bqReportList& list)
    {
        StreamCapture<bqCStream> csv(g_cstrm);
        g_cstrm << list;
        return csv.text();
    }

    std::vector<std::unique_ptr<bqTest>> m_tests;
    bqTestList m_list;
};

TEST_F(EnumList, NumbersOnlyTheSelectedTests)
{
    LibFuncSwap none(nullptr);
    bqConditions add;
    add.m_mustContain = "Add";
    for (int mode : {0, 1, -1}) {
        SCOPED_TRACE(mode);
        bqReportList list(m_list, add, mode);
        EXPECT_EQ(console(list),
            "   #\tFunction\tTest\tSource\t\n"
            "   1\ttvkmAdd_mm_32f\tTimmAdd\tp_madd_qx.cpp\t\n"
            "   2\ttvkmAdd_vv_64f\tTimmAdd\tp_madd_qx.cpp\t\n");
        EXPECT_EQ(table(list),
            "   #,Function,Test,Source\n"
            "   1,tvkmAdd_mm_32f,TimmAdd,p_madd_qx.cpp\n"
            "   2,tvkmAdd_vv_64f,TimmAdd,p_madd_qx.cpp\n");
    }
}

TEST_F(EnumList, InformationTestFirstAndHeaderAloneWhenNothingIsSelected)
{
    LibFuncSwap none(nullptr);
    bqConditions all;
    bqReportList list(m_list, all, 0);
    std::string const text = console(list);
    EXPECT_EQ(text.substr(0, text.find("\n   2")),
        "   #\tFunction\tTest\tSource\t\n"
        "   1\t__bqKelvoCpu\t__bqKelvoCpuTest\tbqSession.cpp\t");

    bqConditions nothing;
    nothing.m_mustContain = "tvkmInvert";
    bqReportList empty(m_list, nothing, 0);
    EXPECT_EQ(console(empty), "   #\tFunction\tTest\tSource\t\n");
}

TEST_F(EnumList, ConsoleFormFollowsTheMessageLevel)
{
    LibFuncSwap none(nullptr);
    bqConditions all;
    bqReportList list(m_list, all, 0);
    StreamCapture<bqOStream> out(g_ostrm);
    g_ostrm << msgPerformance << list << msgEnd;  // output level 1: not shown
    EXPECT_EQ(out.text(), "");
}

TEST_F(EnumList, LibraryFunctionsMarkedByCoverage)
{
    std::vector<char const*> const names
        = {"tvkmAdd_mm_32f", "tvkmInit", "tvkmMalloc_32f", "tvkmGetLibVersion", "tvkmGet_Row_32f",
            "tvkmSetValue_32f", "tvkmSet_Diag_64f", "tvkmSub_mm_32f", "tvkmCopy_m_64f", "tvkmSub_mm_32f"};
    LibFuncSwap funcs(&names);
    bqConditions all;

    bqReportList marked(m_list, all, 1);
    EXPECT_EQ(table(marked),
        "Exist,Function\n"
        "+,tvkmAdd_mm_32f\n"
        "-,tvkmGet_Row_32f\n"
        "-,tvkmSet_Diag_64f\n"
        "-,tvkmSub_mm_32f\n"
        "+,tvkmCopy_m_64f\n"
        "-,tvkmSub_mm_32f\n");
    EXPECT_EQ(console(marked).find("Exist\tFunction\t\n+\ttvkmAdd_mm_32f\t\n-\t"), 0u);

    bqReportList missing(m_list, all, -1);
    EXPECT_EQ(table(missing),
        "Exist,Function\n"
        "-,tvkmGet_Row_32f\n"
        "-,tvkmSet_Diag_64f\n"
        "-,tvkmSub_mm_32f\n"
        "-,tvkmSub_mm_32f\n");

    bqReportList numbered(m_list, all, 0);
    EXPECT_EQ(table(numbered).substr(0, 25), "   #,Function,Test,Source");
}

// Both signed modes fall back to the whole numbered list of the selected
// tests, with nothing of the library's names left in it.
TEST_F(EnumList, AllFunctionsFilteredOutGivesTheTestList)
{
    std::vector<char const*> const names = {"tvkmInit", "tvkmFree", "tvkmGetSize", "tvkmDrawText_8u"};
    LibFuncSwap funcs(&names);
    bqConditions all;
    for (int mode : {1, -1}) {
        SCOPED_TRACE(mode);
        bqReportList list(m_list, all, mode);
        EXPECT_EQ(table(list),
            "   #,Function,Test,Source\n"
            "   1,__bqKelvoCpu,__bqKelvoCpuTest,bqSession.cpp\n"
            "   2,tvkmAdd_mm_32f,TimmAdd,p_madd_qx.cpp\n"
            "   3,tvkmCopy_m_64f,TimmCopy,p_mcopy_qx.cpp\n"
            "   4,tvkmAdd_vv_64f,TimmAdd,p_madd_qx.cpp\n");
    }
}

TEST_F(EnumList, SummaryTableFormSeparatesEveryString)
{
    LibFuncSwap none(nullptr);
    bqConditions one;
    one.m_mustContain = "Copy";
    bqReportList list(m_list, one, 0);
    StreamCapture<bqUStream> sum(g_ustrm);
    g_ustrm << list;
    EXPECT_EQ(sum.text(), "   #,Function,Test,Source,\n,   1,tvkmCopy_m_64f,TimmCopy,p_mcopy_qx.cpp,\n");
}

}  // namespace
