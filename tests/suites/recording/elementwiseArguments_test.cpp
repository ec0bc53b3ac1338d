// What the wrappers of the element-wise suites hand the library, read back
// from the recording stand-in: the registered test builds its objects for
// one parameter combination, exactly as a run does, and its call wrapper
// makes one call.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/zqmGlobals.h"
#include "data/zqmTest.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "session/bqReg.h"
#include "tests/data/zqmTestSupport.h"
#include "tests/suites/recording/elementwiseRecorder.h"
#include "tests/suites/suiteProbe.h"

namespace {

// An argument as the lists spell it: "data(src1)", "ptrs(dst)", a number,
// "value(src2)".
std::string spelled(const RecordedArgument& a, bool is64)
{
    struct Object {
        const char* name;
        const zqmMatrice* m;
    } objects[] = {{"src1", &gm_pSrc1}, {"src2", &gm_pSrc2}, {"dst", &gm_pDst}};
    for (const Object& o : objects) {
        if (a.kind == RecordedArgument::Pointer) {
            const void* data = is64 ? static_cast<const void*>(o.m->m_pData64f) : o.m->m_pData32f;
            const void* ptrs = is64 ? static_cast<const void*>(o.m->m_ptrArray64f) : o.m->m_ptrArray32f;
            if (data && a.pointer == reinterpret_cast<std::uintptr_t>(data))
                return std::string("data(") + o.name + ")";
            if (ptrs && a.pointer == reinterpret_cast<std::uintptr_t>(ptrs))
                return std::string("ptrs(") + o.name + ")";
        }
        if (a.kind == RecordedArgument::Floating && o.m != &gm_pDst) {
            double first = 0;
            if (is64) {
                Tvk64f v;
                std::memcpy(&v, o.m->m_p64f, sizeof v);
                first = v;
            } else {
                Tvk32f v;
                std::memcpy(&v, o.m->m_p32f, sizeof v);
                first = v;
            }
            if (a.floating == first)
                return std::string("value(") + o.name + ")";
        }
    }
    if (a.kind == RecordedArgument::Integer)
        return std::to_string(a.integer);
    return a.kind == RecordedArgument::Pointer ? "unknown pointer" : "unknown value";
}

class ElementwiseArguments : public ZqmFixture {
protected:
    void SetUp() override
    {
        ZqmFixture::SetUp();
        recordedCalls().clear();
        g_recordedStatus = tvkStsNoErr;
    }

    // Builds the objects of the single combination the lists leave and
    // runs visit once inside it.
    template <class Visit>
    void inCombination(zqmTest* t, const char* size, const char* count, const char* stride, Visit visit)
    {
        SuiteCombination combination(*t, size, count, stride);
        ASSERT_TRUE(combination.built());
        visit(std::string(t->m_funcName.c_str()).find("_64f") != std::string::npos);
        EXPECT_FALSE(t->canContinue()) << "more than one combination";
    }
};

struct Example {
    const char* function;
    const char* size;                   // "size" or "length"
    const char* count;                  // "" when the test has no count
    const char* stride;                 // "" when the test has no stride parameter
    std::vector<std::string> integers;  // integer and pointer arguments, in order
    const char* floating;               // the floating argument, "" for none
};

// The worked examples of the call lists, and one of each further form.
const Example kExamples[] = {
    // single matrices; the transposed first operand is 20 columns wide
    {"tvkmAdd_tm_32f", "10x20", "", "4",
        {"data(src1)", "128", "4", "data(src2)", "64", "4", "data(dst)", "128", "4", "10", "20"}, ""},
    {"tvkmSub_mt_64f_P", "20x10", "", "",
        {"ptrs(src1)", "0", "ptrs(src2)", "0", "ptrs(dst)", "0", "20", "10"}, ""},
    // a single matrix and an array
    {"tvkmSub_mta_64f_L", "10x20", "50", "8",
        {"data(src1)", "128", "8", "ptrs(src2)", "0", "192", "8", "ptrs(dst)", "0", "192", "8", "10", "20",
            "50"},
        ""},
    {"tvkmSub_tma_32f_P", "10x20", "50", "4",
        {"ptrs(src1)", "0", "ptrs(src2)", "0", "4", "ptrs(dst)", "0", "4", "10", "20", "50"}, ""},
    // an array and a single matrix
    {"tvkmAdd_mat_64f", "10x20", "2", "16",
        {"data(src1)", "3840", "192", "16", "data(src2)", "320", "16", "data(dst)", "6400", "320", "16", "10",
            "20", "2"},
        ""},
    {"tvkmSub_tam_32f_P", "10x20", "250", "4",
        {"ptrs(src1)", "0", "4", "ptrs(src2)", "0", "ptrs(dst)", "0", "4", "10", "20", "250"}, ""},
    {"tvkmAdd_tat_32f_L", "4x4", "10", "8",
        {"ptrs(src1)", "0", "64", "8", "data(src2)", "64", "8", "ptrs(dst)", "0", "64", "8", "4", "4", "10"},
        ""},
    // two arrays
    {"tvkmSub_mata_32f", "10x20", "2", "4",
        {"data(src1)", "1280", "64", "4", "data(src2)", "1280", "128", "4", "data(dst)", "2560", "128", "4",
            "10", "20", "2"},
        ""},
    {"tvkmAdd_tama_64f_P", "3x3", "2", "8",
        {"ptrs(src1)", "0", "8", "ptrs(src2)", "0", "8", "ptrs(dst)", "0", "8", "3", "3", "2"}, ""},
    // vectors
    {"tvkmAdd_vava_32f", "5", "10", "4",
        {"data(src1)", "64", "4", "data(src2)", "64", "4", "data(dst)", "64", "4", "5", "10"}, ""},
    {"tvkmSub_vva_64f_P", "3", "250", "16",
        {"ptrs(src1)", "0", "ptrs(src2)", "0", "16", "ptrs(dst)", "0", "16", "3", "250"}, ""},
    {"tvkmAdd_vav_32f_L", "80", "2", "8",
        {"ptrs(src1)", "0", "8", "data(src2)", "8", "ptrs(dst)", "0", "8", "80", "2"}, ""},
    {"tvkmSub_vv_64f_P", "6", "", "", {"ptrs(src1)", "0", "ptrs(src2)", "0", "ptrs(dst)", "0", "6"}, ""},
    // a vector and a constant
    {"tvkmAdd_vca_32f", "10", "2", "8",
        {"data(src1)", "8", "data(src2)", "64", "data(dst)", "128", "8", "10", "2"}, ""},
    {"tvkmSub_cav_32f", "10", "2", "8",
        {"data(src2)", "8", "data(src1)", "64", "data(dst)", "128", "8", "10", "2"}, ""},
    {"tvkmSub_cava_64f_P", "5", "10", "16",
        {"ptrs(src2)", "0", "16", "data(src1)", "64", "ptrs(dst)", "0", "16", "5", "10"}, ""},
    {"tvkmAdd_vaca_32f_L", "3", "2", "4",
        {"ptrs(src1)", "0", "4", "ptrs(src2)", "0", "ptrs(dst)", "0", "4", "3", "2"}, ""},
    {"tvkmAdd_vac_64f_P", "6", "250", "8", {"ptrs(src1)", "0", "8", "ptrs(dst)", "0", "8", "6", "250"},
        "value(src2)"},
    {"tvkmSub_cv_64f", "4", "", "8", {"data(src2)", "8", "data(dst)", "8", "4"}, "value(src1)"},
    {"tvkmAdd_vc_64f", "4", "", "8", {"data(src1)", "8", "data(dst)", "8", "4"}, "value(src2)"},
    {"tvkmAdd_vc_32f_P", "5", "", "", {"ptrs(src1)", "0", "ptrs(dst)", "0", "5"}, "value(src2)"},
    {"tvkmSub_cv_32f_P", "5", "", "", {"ptrs(src2)", "0", "ptrs(dst)", "0", "5"}, "value(src1)"},
    {"tvkmSub_cva_32f_L", "3", "2", "4", {"ptrs(src2)", "0", "4", "ptrs(dst)", "0", "4", "3", "2"},
        "value(src1)"},
    {"tvkmSub_vca_64f_L", "3", "2", "8",
        {"data(src1)", "8", "ptrs(src2)", "0", "ptrs(dst)", "0", "8", "3", "2"}, ""},
    // a constant array in a _P function goes by data pointer and stride0 64
    {"tvkmSub_vca_32f_P", "3", "2", "16",
        {"ptrs(src1)", "0", "data(src2)", "64", "ptrs(dst)", "0", "16", "3", "2"}, ""},
};

TEST_F(ElementwiseArguments, TheWrappersPassTheListedArguments)
{
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.function);
        zqmTest* t = registeredTest(e.function);
        ASSERT_NE(t, nullptr);
        inCombination(t, e.size, e.count, e.stride, [&](bool is64) {
            recordedCalls().clear();
            EXPECT_EQ(t->m_funcCall(), tvkStsNoErr);
            ASSERT_EQ(recordedCalls().size(), 1u);
            EXPECT_EQ(recordedCalls()[0].function, e.function);
            std::vector<std::string> integers;
            std::string floating;
            for (const RecordedArgument& a : recordedCalls()[0].arguments)
                (a.kind == RecordedArgument::Floating ? floating : integers.emplace_back())
                    = spelled(a, is64);
            EXPECT_EQ(integers, e.integers);
            EXPECT_EQ(floating, e.floating);
        });
    }
}

// An addition function and its subtraction twin, and the three wrappers
// of each function, pass one and the same list.
TEST_F(ElementwiseArguments, TwinsAndWrappersPassTheSameList)
{
    struct Case {
        const char* add;
        const char* sub;
        const char* size;
    } cases[] = {
        {"tvkmAdd_vaca_64f_L", "tvkmSub_vaca_64f_L", "5"},
        {"tvkmAdd_tam_64f_L", "tvkmSub_tam_64f_L", "10x20"},
        {"tvkmAdd_vava_64f_L", "tvkmSub_vava_64f_L", "20"},
    };
    auto spell = [](const RecordedCall& c, bool is64) {
        std::vector<std::string> out;
        for (const RecordedArgument& a : c.arguments)
            out.push_back(spelled(a, is64));
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add);
        std::vector<std::string> lists[2];
        int i = 0;
        for (const char* fn : {c.add, c.sub}) {
            zqmTest* t = registeredTest(fn);
            ASSERT_NE(t, nullptr);
            inCombination(t, c.size, "10", "16", [&](bool is64) {
                recordedCalls().clear();
                long long clocks = 0;
                EXPECT_EQ(t->m_funcLoop(2, &clocks), BQ_RES_OK);
                int count = 2;
                clocks = 0;
                EXPECT_EQ(t->m_funcStat(&count, &clocks), BQ_RES_OK);
                EXPECT_EQ(t->m_funcCall(), tvkStsNoErr);
                ASSERT_GE(recordedCalls().size(), 7u);  // 1 + 2 looped, 1 + 2 or more timed one by one, 1
                lists[i] = spell(recordedCalls().front(), is64);
                for (const RecordedCall& call : recordedCalls()) {
                    EXPECT_EQ(call.function, fn);
                    EXPECT_EQ(spell(call, is64), lists[i]);
                }
            });
            ++i;
        }
        EXPECT_EQ(lists[0], lists[1]);
    }
}

// The constant is read from its object at every call: a new first element
// reaches the next call.
TEST_F(ElementwiseArguments, TheConstantIsReadAfreshAtEveryCall)
{
    struct Case {
        const char* function;
        zqmMatrice* constant;
    } cases[] = {
        {"tvkmAdd_vc_32f", &gm_pSrc2},
        {"tvkmSub_vac_64f_L", &gm_pSrc2},
        {"tvkmSub_cv_64f_P", &gm_pSrc1},
        {"tvkmSub_cva_32f", &gm_pSrc1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        zqmTest* t = registeredTest(c.function);
        ASSERT_NE(t, nullptr);
        inCombination(t, "4", "2", "8", [&](bool is64) {
            std::vector<double> seen;
            for (double value : {123.5, -7.25}) {
                if (is64) {
                    const Tvk64f v = value;
                    std::memcpy(c.constant->m_p64f, &v, sizeof v);
                } else {
                    const Tvk32f v = Tvk32f(value);
                    std::memcpy(c.constant->m_p32f, &v, sizeof v);
                }
                recordedCalls().clear();
                t->m_funcCall();
                ASSERT_EQ(recordedCalls().size(), 1u);
                for (const RecordedArgument& a : recordedCalls()[0].arguments)
                    if (a.kind == RecordedArgument::Floating)
                        seen.push_back(a.floating);
            }
            EXPECT_EQ(seen, (std::vector<double>{123.5, -7.25}));
        });
    }
}

TEST_F(ElementwiseArguments, ALibraryStatusReachesTheResults)
{
    struct Case {
        TvkStatus status;
        bqResult result;
    } cases[]
        = {{tvkStsNoErr, BQ_RES_OK}, {tvkStsSizeErr, BQ_RES_FUNCFAIL}, {tvkStsSmallValueWrn, BQ_RES_FUNCWRN}};
    zqmTest* t = registeredTest("tvkmSub_cava_32f_L");
    ASSERT_NE(t, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        g_recordedStatus = c.status;
        inCombination(t, "3", "2", "4", [&](bool) {
            EXPECT_EQ(t->m_funcCall(), c.status);
            long long clocks = 0;
            EXPECT_EQ(t->m_funcLoop(1, &clocks), c.result);
            int count = 1;
            clocks = 0;
            EXPECT_EQ(t->m_funcStat(&count, &clocks), c.result);
        });
    }
    g_recordedStatus = tvkStsNoErr;
}

}  // namespace
