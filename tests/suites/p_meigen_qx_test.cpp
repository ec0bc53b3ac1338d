// The eigen suite: its 60 registrations, a batch run of the file, and its
// retry protocol driven through the whole framework by a test-only program
// whose eigenvalue function fails on demand (suites/eigenretry).
#include <algorithm>

#include "suiteCheck.h"

namespace {

// The expected registration order: the symmetric variants first, each form in 32f then 64f.
const std::vector<std::string> kEigenNames = {
    "tvkmEigenValuesVectorsSym_m_32f",
    "tvkmEigenValuesVectorsSym_m_64f",
    "tvkmEigenValuesVectorsSym_m_32f_P",
    "tvkmEigenValuesVectorsSym_m_64f_P",
    "tvkmEigenValuesVectorsSym_ma_32f",
    "tvkmEigenValuesVectorsSym_ma_64f",
    "tvkmEigenValuesVectorsSym_ma_32f_P",
    "tvkmEigenValuesVectorsSym_ma_64f_P",
    "tvkmEigenValuesVectorsSym_ma_32f_L",
    "tvkmEigenValuesVectorsSym_ma_64f_L",
    "tvkmEigenValuesSym_m_32f",
    "tvkmEigenValuesSym_m_64f",
    "tvkmEigenValuesSym_m_32f_P",
    "tvkmEigenValuesSym_m_64f_P",
    "tvkmEigenValuesSym_ma_32f",
    "tvkmEigenValuesSym_ma_64f",
    "tvkmEigenValuesSym_ma_32f_P",
    "tvkmEigenValuesSym_ma_64f_P",
    "tvkmEigenValuesSym_ma_32f_L",
    "tvkmEigenValuesSym_ma_64f_L",
    "tvkmEigenValuesVectors_m_32f",
    "tvkmEigenValuesVectors_m_64f",
    "tvkmEigenValuesVectors_m_32f_P",
    "tvkmEigenValuesVectors_m_64f_P",
    "tvkmEigenValuesVectorsRight_m_32f",
    "tvkmEigenValuesVectorsRight_m_64f",
    "tvkmEigenValuesVectorsRight_m_32f_P",
    "tvkmEigenValuesVectorsRight_m_64f_P",
    "tvkmEigenValuesVectorsLeft_m_32f",
    "tvkmEigenValuesVectorsLeft_m_64f",
    "tvkmEigenValuesVectorsLeft_m_32f_P",
    "tvkmEigenValuesVectorsLeft_m_64f_P",
    "tvkmEigenValuesVectors_ma_32f",
    "tvkmEigenValuesVectors_ma_64f",
    "tvkmEigenValuesVectors_ma_32f_P",
    "tvkmEigenValuesVectors_ma_64f_P",
    "tvkmEigenValuesVectors_ma_32f_L",
    "tvkmEigenValuesVectors_ma_64f_L",
    "tvkmEigenValuesVectorsRight_ma_32f",
    "tvkmEigenValuesVectorsRight_ma_64f",
    "tvkmEigenValuesVectorsRight_ma_32f_P",
    "tvkmEigenValuesVectorsRight_ma_64f_P",
    "tvkmEigenValuesVectorsRight_ma_32f_L",
    "tvkmEigenValuesVectorsRight_ma_64f_L",
    "tvkmEigenValuesVectorsLeft_ma_32f",
    "tvkmEigenValuesVectorsLeft_ma_64f",
    "tvkmEigenValuesVectorsLeft_ma_32f_P",
    "tvkmEigenValuesVectorsLeft_ma_64f_P",
    "tvkmEigenValuesVectorsLeft_ma_32f_L",
    "tvkmEigenValuesVectorsLeft_ma_64f_L",
    "tvkmEigenValues_m_32f",
    "tvkmEigenValues_m_64f",
    "tvkmEigenValues_m_32f_P",
    "tvkmEigenValues_m_64f_P",
    "tvkmEigenValues_ma_32f",
    "tvkmEigenValues_ma_64f",
    "tvkmEigenValues_ma_32f_P",
    "tvkmEigenValues_ma_64f_P",
    "tvkmEigenValues_ma_32f_L",
    "tvkmEigenValues_ma_64f_L",
};

TEST(EigenSuite, RegistersSixtyTestsInOrder)
{
    expectRegistered("p_meigen_qx", "zqmTest_Eigen", kEigenNames);
    for (bqTest* t : testsOfFile("p_meigen_qx")) {
        const std::string fn = t->m_funcName.c_str();
        zqmTest* m = dynamic_cast<zqmTest*>(t);
        // Only symmetric forms use a buffer, and only symmetric forms that also return vectors use
        // a destination. All 60 read one source.
        const bool sym = fn.find("Sym") != std::string::npos;
        EXPECT_EQ(m->useSrcCount(), 1) << fn;
        EXPECT_EQ(m->useBuffer(), sym) << fn;
        EXPECT_EQ(m->useDst(), sym && fn.find("Vectors") != std::string::npos) << fn;
    }
}

TEST(EigenSuite, BatchRunSucceedsWithOneRowPerCombination)
{
    const ProgramOutput r = runLumetra("-m=p_meigen_qx");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("| .Number of tests : 60 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| .Successes       : 60 "), std::string::npos) << r.out;
    // With no "--TVK" line and no "--try" line, no combination printed an error or warning, and
    // none needed a retry.
    EXPECT_EQ(r.out.find("--TVK"), std::string::npos);
    EXPECT_EQ(r.out.find("--try"), std::string::npos);
    for (const std::string& fn : kEigenNames) {
        SCOPED_TRACE(fn);
        EXPECT_NE(r.out.find("| -OK         " + fn + " "), std::string::npos);
        expectDefaultRows(r.csv, fn);
    }
}

TEST(EigenSuite, EachFormHasItsParameters)
{
    // Square size 3 and count 2 at level P. expectSquareParameters checks each name's listed
    // parameters.
    const ProgramOutput r = runLumetra("-LP -dwidthHeight=3 -dcount=2 -m=p_meigen_qx");
    EXPECT_EQ(r.status, 0) << r.out;
    expectSquareParameters(r.out, kEigenNames);
}

// ---- the retry protocol, on the one combination of
// tvkmEigenValues_m_64f_P at widthHeight 3 ----

struct RetryCase {
    const char* what;
    // Variable assignments handed to lumetra_eigenretry. They set how many eigenvalue calls fail,
    // whether a retry warns, and which attempt's set-up fails.
    const char* env;
    int fails;                // attempts whose eigenvalue call fails
    bool setupFails;          // the set-up of attempt 2 fails
    const char* result;       // the test's result word at output level 3
    const char* quietResult;  // ... and at level 1
    int status;               // exit status
    int rows;                 // performance-table rows
};

// Five failures still end in success on try 6, while six end in FUNCFAIL with no performance row.
// The set-up case asks for six failures but records one, since attempt 2's set-up fails first and
// ends the test with DATAFAIL. The warning case reads FUNCWRN only at level W and OK at E.
const RetryCase kRetryCases[] = {
    {"success after one failure", "LUMETRA_FAKE_FAILS=1", 1, false, "OK", "OK", 0, 1},
    {"success after five failures", "LUMETRA_FAKE_FAILS=5", 5, false, "OK", "OK", 0, 1},
    {"six failures", "LUMETRA_FAKE_FAILS=6", 6, false, "FUNCFAIL", "FUNCFAIL", 1, 0},
    {"a warning on a retry", "LUMETRA_FAKE_FAILS=2 LUMETRA_FAKE_WARN=1", 2, false, "FUNCWRN", "OK", 0, 1},
    {"set-up failure while a retry is pending", "LUMETRA_FAKE_FAILS=6 LUMETRA_FAKE_SETUP_FAIL=2", 1, true,
        "DATAFAIL", "DATAFAIL", 1, 0},
};

ProgramOutput retryRun(const RetryCase& c, const char* level, const char* method = "")
{
    // Always runs the one function at widthHeight 3 under the failing test program. method adds an
    // optional extra option and is empty by default.
    return runLumetra(
        std::string("-L") + level + " -dwidthHeight=3 " + method + " -f=tvkmEigenValues_m_64f_P",
        {.program = "lumetra_eigenretry", .env = c.env});
}

std::string seedLine(int attempt)
{
    // The retry after try i shows seed 7 + 23 × i, so 30 after try 1 and 122 after try 5.
    return "--recall function; seed = " + std::to_string(7 + 23 * attempt) + "\n";
}

TEST(EigenRetry, WarningLevelShowsEveryAttempt)
{
    for (const RetryCase& c : kRetryCases) {
        SCOPED_TRACE(c.what);
        const ProgramOutput r = retryRun(c, "W");
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find("| -" + std::string(c.result) + " "), std::string::npos) << r.out;
        // Each failed try prints one "data fail" line and one status -16 error naming the
        // function.
        EXPECT_EQ(occurrences(r.out, ": data fail\n"), c.fails) << r.out;
        EXPECT_EQ(occurrences(r.out, "--TVK ERROR. status = -16 in tvkmEigenValues_m_64f_P: "), c.fails)
            << r.out;
        for (int i = 1; i <= c.fails; ++i) {
            EXPECT_NE(r.out.find("--try " + std::to_string(i) + ": data fail\n"), std::string::npos) << i;
            // every failed attempt but the sixth is followed by a retry
            EXPECT_EQ(r.out.find(seedLine(i)) != std::string::npos, i < 6) << i;
        }
        // At most five retries happen. The sixth failure prints neither a recall line nor a
        // parameter warning.
        EXPECT_EQ(occurrences(r.out, "--recall function; seed = "), std::min(c.fails, 5)) << r.out;
        EXPECT_EQ(occurrences(r.out, "-- warning on test parameters:"), std::min(c.fails, 5)) << r.out;
        // The success line sits on try fails + 1, for example "--try 2: successfully" after one
        // failure. It is absent when all six fail or when attempt 2's set-up fails.
        const bool endsInSuccess = c.fails < 6 && !c.setupFails;
        EXPECT_EQ(
            r.out.find("--try " + std::to_string(c.fails + 1) + ": successfully\n") != std::string::npos,
            endsInSuccess)
            << r.out;
        EXPECT_EQ(r.out.find("-- lib function error on test parameters:") != std::string::npos, c.fails == 6);
        // The set-up failure shows as status -5 from tvkmEigenValuesGetBufSize_64f.
        EXPECT_EQ(
            r.out.find("--TVK ERROR. status = -5 in tvkmEigenValuesGetBufSize_64f: ") != std::string::npos,
            c.setupFails);
        EXPECT_EQ(tableRowCount(r.csv, "tvkmEigenValues_m_64f_P"), c.rows) << r.csv;
    }
}

// At the default level a retried attempt leaves no trace; only the sixth
// failure (and a failed set-up) shows its error line.
TEST(EigenRetry, DefaultLevelShowsOnlyTheLastFailure)
{
    for (const RetryCase& c : kRetryCases) {
        SCOPED_TRACE(c.what);
        const ProgramOutput r = retryRun(c, "E");
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find("| -" + std::string(c.quietResult) + " "), std::string::npos) << r.out;
        // At level E no per-attempt lines appear at all. The -16 error shows once, and only when
        // the sixth failure ends the test.
        EXPECT_EQ(r.out.find("--try"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("--recall"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("-- warning on test parameters"), std::string::npos) << r.out;
        EXPECT_EQ(occurrences(r.out, "--TVK ERROR. status = -16 "), c.fails == 6 ? 1 : 0) << r.out;
        EXPECT_EQ(occurrences(r.out, "--TVK ERROR. status = -5 "), c.setupFails ? 1 : 0) << r.out;
        // Even the warning case prints no TVK warning at this level.
        EXPECT_EQ(occurrences(r.out, "--TVK WARNING."), 0) << r.out;
        EXPECT_EQ(r.out.find("-- lib function error on test parameters:") != std::string::npos, c.fails == 6);
        EXPECT_EQ(tableRowCount(r.csv, "tvkmEigenValues_m_64f_P"), c.rows) << r.csv;
    }
}

// A failed attempt under the statistic method, whose warm-up call failed,
// shows 0 clocks, never a negative figure.
TEST(EigenRetry, FailedStatisticWarmUpShowsNoNegativeClocks)
{
    // Case 0 fails once, so the failed first attempt's performance report comes before the one
    // recall line.
    const ProgramOutput r = retryRun(kRetryCases[0], "W", "-dMethod=Statistic");
    EXPECT_EQ(r.status, 0) << r.out;
    const size_t perf = r.out.find("-- performance:\n");
    ASSERT_NE(perf, std::string::npos) << r.out;
    // The search spans from the performance header to the next recall line, so only the failed
    // attempt's report is examined.
    const std::string text = r.out.substr(perf, r.out.find("--recall", perf) - perf);
    // The figure before "/ 9" must be 0, and the next check rejects a minus sign after "perf=" or
    // after "/ 9=".
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(perf= +0/ +9= )"))) << text;
    EXPECT_FALSE(std::regex_search(text, std::regex(R"(perf= *-|/ +9= *-)"))) << text;
}

}  // namespace
