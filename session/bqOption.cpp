// The echo (<key>_info) and effect (<key>_apply) of every option.  Both get
// their own copy of the argument.

#include "session/bqOption.h"

#include "session/bqSession.h"
#include "session/bqCommandList.h"
#include "session/bqConditions.h"
#include "session/bqCpuTest.h"
#include "session/bqReg.h"
#include "support/bqCStream.h"
#include "support/bqIStream.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "engine/bqTool.h"

namespace {

// The exit text in place of a key's own when the exit level is at least n.
bqString exitOr(int n, bqString own)
{
    return bqSession::isExit(n) ? bqSession::getExitInfo() : own;
}

bool cmdHasKey(char key)
{
    return bqSession::pCmdList && bqSession::pCmdList->isKey(key);
}

char firstChar(const bqString& arg)
{
    return arg.isEmpty() ? 0 : arg[0];
}

// Ask letters of -A: T timing, P common parameters, M misalignment;
// nothing recognised means everything.
int askValue(const bqString& arg)
{
    int value = 0;
    for (int i = 0; i < arg.length(); ++i) {
        if (arg[i] == 'T')
            value |= 1;
        if (arg[i] == 'P')
            value |= 2;
        if (arg[i] == 'M')
            value |= 4;
    }
    return value ? value : 15;
}

// Level letters of -L, OR-ed over the whole argument.
int levelValue(const bqString& arg)
{
    int value = 0;
    for (int i = 0; i < arg.length(); ++i) {
        switch (arg[i]) {
        case 'E':
            value |= 1;
            break;
        case 'W':
            value |= 3;
            break;
        case 'P':
            value |= 7;
            break;
        case 'I':
            value |= 15;
            break;
        case 'T':
            value |= 23;
            break;
        case 'M':
            value |= 39;
            break;
        case 'D':
            value |= 71;
            break;
        default:
            break;
        }
    }
    return value;
}

int priorityValue(const bqString& arg)
{
    switch (firstChar(arg)) {
    case 'H':
        return 1;
    case 'N':
        return 2;
    case 'L':
        return 3;
    default:
        return 0;
    }
}

// Splits a pattern argument into its prefix ('+', '-', '=' or 0) and pattern.
char patternPrefix(bqString& arg)
{
    char c = firstChar(arg);
    if (c == '+' || c == '-' || c == '=') {
        arg = arg.substr(1);
        return c;
    }
    return 0;
}

void addPatternCondition(char key, bqString arg, bqSession* session)
{
    RunCondition* condition = bqMakeCondition(key, arg);
    if (condition)
        session->addCondition(condition);
}

// One more output file of key for targets.
void addFile(bqTargetList& targets, char key, bqString const& path, bool append, bqSession* session)
{
    if (!targets.addStream(path, append, key))
        session->unopenedFile();
}

bqString hintInfo(bqString arg, char self, const char* plain, const char* full)
{
    if (arg.isEmpty())
        return plain;
    if (arg[0] == self)
        return full;
    bqString text("type extended help for -");
    return text << arg[0] << " key and exit";
}

const char* const s_noCore = "ignored: <tvkcore.h> is not included before <zq.h> in test files";

}  // namespace

// ---- B: batch mode ----
bqString B_info(bqString)
{
    return exitOr(1, "batch mode");
}
void B_apply(bqString, bqSession* session)
{
    session->setBatMode(true);
}

// ---- A: what is asked at the console ----
bqString A_info(bqString arg)
{
    static const char* const items[]
        = {" timing method", " common parameters", " data misalignment", " each test parameters"};
    int value = askValue(arg);
    bqString text("ask");
    bool first = true;
    for (int bit = 0; bit < 4; ++bit) {
        if (!(value & (1 << bit)))
            continue;
        if (!first)
            text << ",";
        text << items[bit];
        first = false;
    }
    return exitOr(1, text << " from console");
}
void A_apply(bqString arg, bqSession* session)
{
    session->addAskMode(askValue(arg));
}

// ---- d: named data item ----
bqString d_info(bqString arg)
{
    if (arg.isEmpty())
        return exitOr(1, "ignored: empty data argument");
    int eq = arg.find("=");
    bqString name = eq == bqString::npos ? bqString() : arg.substr(0, eq);
    name.trim();
    if (eq == bqString::npos || name.isEmpty())
        return exitOr(1, "ignored: incorrect data format");
    return exitOr(1, "set BQ parameter " + arg);
}
void d_apply(bqString arg, bqSession*)
{
    g_istrm.dataList().set(arg);
}

// ---- i, I: INI file ----
bqString i_info(bqString arg)
{
    return exitOr(1, "read from " + bqSession::genInPath(arg, ".ini"));
}
void i_apply(bqString arg, bqSession* session)
{
    session->setIniMode(session->genInPath(arg, ".ini"), false);
}
bqString I_info(bqString arg)
{
    return exitOr(1, "write BQ parameters to " + bqSession::genInPath(arg, ".ini") + " and exit");
}
void I_apply(bqString arg, bqSession* session)
{
    session->setIniMode(session->genInPath(arg, ".ini"), true);
}

// ---- P: only functions with an INI section ----
bqString P_info(bqString)
{
    return exitOr(1, "read tested function names from ini-file if any");
}
void P_apply(bqString, bqSession*)
{
    bqTest::m_pressing = true;
}

// ---- o, O: text logs ----
bqString o_info(bqString arg)
{
    return "write console output to " + bqSession::genOutPath(arg, ".txt");
}
void o_apply(bqString arg, bqSession* session)
{
    addFile(g_ostrm, 'o', session->genOutPath(arg, ".txt"), false, session);
}
bqString O_info(bqString arg)
{
    return "add console output to " + bqSession::genOutPath(arg, ".txt");
}
void O_apply(bqString arg, bqSession* session)
{
    addFile(g_ostrm, 'O', session->genOutPath(arg, ".txt"), true, session);
}

// ---- L: console output level of the test run ----
bqString L_info(bqString arg)
{
    static const char* const names[] = {"errors", ",warnings", ",performance results", ",measurement process",
        ",tracing info", ",memory info", ",data info"};
    int value = levelValue(arg);
    if (value == 0)
        return exitOr(1, "ignored: incorrect level of console output");
    bqString text("write ");
    for (int bit = 0; bit < 7; ++bit)
        if (value & (1 << bit))
            text << names[bit];
    return exitOr(1, text << " to console");
}
void L_apply(bqString arg, bqSession* session)
{
    session->addLevelMode(levelValue(arg));
}

// ---- r, R: performance tables ----
bqString r_info(bqString arg)
{
    return "write performance result table to " + bqSession::genOutPath(arg, ".csv");
}
void r_apply(bqString arg, bqSession* session)
{
    addFile(g_cstrm, 'r', session->genOutPath(arg, ".csv"), false, session);
}
bqString R_info(bqString arg)
{
    return "add performance result table to " + bqSession::genOutPath(arg, ".csv");
}
void R_apply(bqString arg, bqSession* session)
{
    addFile(g_cstrm, 'R', session->genOutPath(arg, ".csv"), true, session);
}

// ---- q, Q: parameter-name tables ----
bqString q_info(bqString arg)
{
    if (firstChar(arg) == '+') {
        if (cmdHasKey('r') || cmdHasKey('R'))
            return exitOr(1, "add function parameter name lines to csv files defined by -r & -R keys");
        return exitOr(1, "ignored because -r or -R options are not present in command line");
    }
    return exitOr(1, "write function parameter name lines to " + bqSession::genOutPath(arg, "_name.csv"));
}
void q_apply(bqString arg, bqSession* session)
{
    if (firstChar(arg) == '+') {
        bqSession::m_nameMode |= 1;
        return;
    }
    bqSession::m_nameMode |= 2;
    addFile(g_qstrm, 'q', session->genOutPath(arg, "_name.csv"), false, session);
}
bqString Q_info(bqString)
{
    if (cmdHasKey('q'))
        return exitOr(1, "exit after function parameter name table creation and don't run tests");
    return exitOr(1, "ignored because -q option is not present in command line");
}
void Q_apply(bqString, bqSession*)
{
    if (cmdHasKey('q'))
        bqSession::m_nameExit = true;
}

// ---- u, U: summary tables ----
bqString u_info(bqString arg)
{
    return exitOr(1, "write summary table to " + bqSession::genOutPath(arg, extSum));
}
void u_apply(bqString arg, bqSession* session)
{
    addFile(g_ustrm, 'u', session->genOutPath(arg, extSum), false, session);
}
bqString U_info(bqString arg)
{
    return exitOr(1, "add summary table to " + bqSession::genOutPath(arg, extSum));
}
void U_apply(bqString arg, bqSession* session)
{
    addFile(g_ustrm, 'U', session->genOutPath(arg, extSum), true, session);
}

// ---- g: end-of-run file ----
bqString g_info(bqString arg)
{
    return "create file " + bqSession::genOutPath(arg, extSgl) + " at the end of BQ work";
}
void g_apply(bqString arg, bqSession* session)
{
    session->setSglName(arg);
}

// ---- n, p, l: taken before the keys are applied ----
bqString n_info(bqString arg)
{
    if (arg.isEmpty())
        return "ignored: empty default name";
    return "name ini-file and output files as " + arg + ".<proper-ext>";
}
void n_apply(bqString, bqSession*) { }
bqString p_info(bqString arg)
{
    if (arg.isEmpty())
        return "ignored: empty directory name";
    return "open test data files & ini-file in " + bqSession::genDirName(arg);
}
void p_apply(bqString, bqSession*) { }
bqString l_info(bqString arg)
{
    if (arg.isEmpty())
        return "ignored: empty directory name";
    return "open output files in " + bqSession::genDirName(arg);
}
void l_apply(bqString, bqSession*) { }

// ---- f, t, m: run conditions ----
bqString f_info(bqString arg)
{
    char prefix = patternPrefix(arg);
    if (arg.isEmpty())
        return exitOr(2, "ignored: empty function pattern");
    switch (prefix) {
    case '+':
        return exitOr(2, "don't test functions without '" + arg + "' in the name");
    case '-':
        return exitOr(2, "don't test functions containing '" + arg + "'");
    case '=':
        return exitOr(2, "test function equal to '" + arg + "'");
    default:
        return exitOr(2, "test functions containing '" + arg + "'");
    }
}
void f_apply(bqString arg, bqSession* session)
{
    addPatternCondition('f', arg, session);
}

bqString t_info(bqString arg)
{
    char prefix = patternPrefix(arg);
    if (arg.isEmpty())
        return exitOr(2, "ignored: empty test pattern");
    switch (prefix) {
    case '+':
        return exitOr(2, "don't run tests which doesn't contain '" + arg + "'");
    case '-':
        return exitOr(2, "don't run tests containing '" + arg + "'");
    case '=':
        return exitOr(2, "run test equal to '" + arg + "'");
    default:
        return exitOr(2, "run tests containing '" + arg + "'");
    }
}
void t_apply(bqString arg, bqSession* session)
{
    addPatternCondition('t', arg, session);
}

bqString m_info(bqString arg)
{
    char prefix = patternPrefix(arg);
    if (arg.isEmpty())
        return exitOr(2, "ignored: empty file pattern");
    switch (prefix) {
    case '+':
        return exitOr(2, "don't run tests from file which doesn't contain '" + arg + "' in file name");
    case '-':
        return exitOr(2, "don't run tests from file containing '" + arg + "' in file name");
    case '=':
        return exitOr(2, "run test equal from file with exact name '" + arg + "'");
    default:
        return exitOr(2, "run tests from file containing '" + arg + "' in file name");
    }
}
void m_apply(bqString arg, bqSession* session)
{
    addPatternCondition('m', arg, session);
}

// ---- k: AND / OR of the three targets ----
bqString k_info(bqString arg)
{
    if (firstChar(arg) == 'o')
        return "keys composition: -f<conditions> OR -t<conditions> OR -m<conditiosn>";
    return "keys composition: -f<conditions> AND -t<conditions> AND -m<conditions>";
}
void k_apply(bqString arg, bqSession* session)
{
    session->logicCondition(firstChar(arg) == 'o' ? 1 : 0);
}

// ---- F: start from a function ----
bqString F_info(bqString arg)
{
    return exitOr(1, "start testing from " + arg + " function");
}
void F_apply(bqString arg, bqSession*)
{
    bqTestList::m_startFunc = arg;
}

// ---- Y: process priority while measuring ----
bqString Y_info(bqString arg)
{
    static const char* const names[] = {"", "high", "normal", "low"};
    int value = priorityValue(arg);
    if (value == 0)
        return exitOr(1, "ignored: incorrect process priority value");
    return exitOr(1, bqString("set ") + names[value] + " process priority");
}
void Y_apply(bqString arg, bqSession*)
{
    int value = priorityValue(arg);
    if (value != 0)
        bqTool::m_priority = value;
}

// ---- H: hot functions ----
bqString H_info(bqString arg)
{
    if (firstChar(arg) == 'O')
        return exitOr(2, "run tests for hot functions only");
    return exitOr(2, "add 'Interest' column to table file");
}
void H_apply(bqString arg, bqSession*)
{
    bqTest::m_hot = firstChar(arg) == 'O' ? 2 : 1;
}

// ---- T, N: core library processor type and threads ----
bqString T_info(bqString arg)
{
    if (!tvkEnvironment)
        return s_noCore;
    if (bqCpuType::cpuType(arg) == tvkCpuNoType)
        return "ignored: incorrect CPU type";
    return "call tvkInitStaticCpu ( tvkCpu" + arg + " )";
}
void T_apply(bqString arg, bqSession*)
{
    s_cpuType = bqCpuType::cpuType(arg);
}

static int threadCount(bqString arg)
{
    int n = 0;
    n << arg;
    return n;
}
bqString N_info(bqString arg)
{
    if (!tvkEnvironment)
        return s_noCore;
    if (threadCount(arg) > 0)
        return "call tvkSetNumThreads(" + arg + ")";
    return "ignored: incorrect number of threads";
}
void N_apply(bqString arg, bqSession*)
{
    // Anything but a positive count leaves no thread count.
    int n = threadCount(arg);
    s_numThreads = n > 0 ? n : 0;
}

// ---- S, C: hidden developer keys ----
bqString S_info(bqString)
{
    return exitOr(1, "include to measurement data set & use time");
}
void S_apply(bqString, bqSession*)
{
    g_tool.m_setAndUse = true;
}
bqString C_info(bqString)
{
    return exitOr(1, "test data size will be in cache and out of cache if that is supported by test");
}
void C_apply(bqString, bqSession*)
{
    bqTest::m_cache = true;
}

// ---- s: sorting ----
bqString s_info(bqString arg)
{
    return exitOr(2, firstChar(arg) == '-' ? "don't sort functions" : "sort functions");
}
void s_apply(bqString arg, bqSession* session)
{
    if (firstChar(arg) == '-')
        session->setQuickMode(true);
}

// ---- e: enumeration ----
bqString e_info(bqString arg)
{
    const char* own = arg == bqString("+") ? "enumerate applied and not applied library functions and exit"
        : arg == bqString("-")             ? "enumerate not applied library functions and exit"
                                           : "enumerate tested functions and exit";
    // Only -h and -? replace the text, not -v.
    return bqSession::m_exitLevel == 2 ? bqSession::getExitInfo() : bqString(own);
}
void e_apply(bqString arg, bqSession* session)
{
    session->setEnumMode(arg == bqString("-") ? -1 : arg == bqString("+") ? 1 : 0);
}

// ---- v: version banner ----
bqString v_info(bqString)
{
    return "type the version number of the Lumetra and exit";
}
void v_apply(bqString, bqSession*)
{
    s_version = true;
}

// ---- h, ?: help ----
bqString h_info(bqString arg)
{
    return hintInfo(arg, 'h', "type short help and exit", "type extended help and exit");
}
void h_apply(bqString arg, bqSession*)
{
    s_hintHide = true;
    s_hintArg = arg.isEmpty() ? 1 : arg[0];
}
bqString hq_info(bqString arg)
{
    return hintInfo(arg, '?', "type short help with hidden keys and exit",
        "type extended help with hidden keys and exit");
}
void hq_apply(bqString arg, bqSession*)
{
    s_hintHide = false;
    s_hintArg = arg.isEmpty() ? 1 : arg[0];
}
