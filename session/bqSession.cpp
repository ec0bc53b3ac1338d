/*
 * Carries one run of the test suite from the command line to the exit status. run() first points
 * the engine's hooks at the session, builds the option table in initSession and parses the command
 * line. It then either prints help, the version or a test list, or it starts the core library,
 * reads the common settings and runs the registered tests against m_pConditions. The static paths,
 * name modes and exit level are shared with the engine through the hooks that
 * bqInstallSessionLinks installs. Finally it checks every output file, and any file that lost
 * output makes the result 2.
 */
#include "session/bqSession.h"

#include <cstdio>
#include <ctime>

#include "session/bqCommandList.h"
#include "session/bqConditions.h"
#include "session/bqCpuTest.h"
#include "session/bqOptionTexts.h"
#include "session/bqReg.h"
#include "support/bqCpu.h"
#include "support/bqCStream.h"
#include "support/bqIStream.h"
#include "support/bqPaths.h"
#include "support/bqRunSignals.h"
#include "engine/bqEnumList.h"
#include "engine/bqRegLibInfo.h"
#include "engine/bqReportHeader.h"
#include "engine/bqSessionLink.h"
#include "engine/bqSummary.h"
#include "engine/bqTest.h"
#include "engine/bqTestList.h"
#include "engine/bqTestTitle.h"

#ifndef LUMETRA_VERSION
// Fallback version text for a build that does not define LUMETRA_VERSION.
#define LUMETRA_VERSION "0.0.0"
#endif

bqString bqSession::m_exePath;
bqString bqSession::m_defName;
bqString bqSession::m_inDir;
bqString bqSession::m_outDir;
bqCommandList* bqSession::pCmdList = nullptr;
int bqSession::m_nameMode = 0;
bool bqSession::m_nameExit = false;
// Set by parseCommandLine: 1 for -e, 2 for -h or -?, 3 for -v, 0 otherwise. isExit(n) tests
// m_exitLevel >= n, so isExit(2) holds for -h, -? and -v but not for -e.
int bqSession::m_exitLevel = 0;

// Reset at the start of every parseCommandLine; hintOutput, hint and initTvkLibrary read them
// after the options are applied.
char s_hintArg = 0;
bool s_hintHide = true;
bool s_version = false;
int s_cpuType = -1;
int s_numThreads = 0;

const char* bqProgramVersion()
{
    return LUMETRA_VERSION;
}

// ---------------------------------------------------------------------------
// Hooks of the lower layers

namespace {

// Each hook reads the session state at call time, so values that a later parse sets are still seen
// by the engine.
bool acceptByConditions(bqConditions& conditions, const bqTest* test)
{
    return conditions.tobeRun(test);
}
const bqStringList* hotList()
{
    return g_pHotList;
}
int nameMode()
{
    return bqSession::m_nameMode;
}
bool nameExit()
{
    return bqSession::m_nameExit;
}
bqString exePath()
{
    return bqSession::m_exePath;
}

}  // namespace

// Called by the static initializer and again by run(); it only assigns the same function pointers,
// so repeating it changes nothing.
void bqInstallSessionLinks()
{
    bqSessionLink::conditionsAccept = acceptByConditions;
    bqSessionLink::hotList = hotList;
    bqSessionLink::nameMode = nameMode;
    bqSessionLink::nameExit = nameExit;
    bqSessionLink::exePath = exePath;
    bqSetPathResolvers(bqSession::getInPath, bqSession::getOutPath);
    bqCpuNameHook = bqCpuType::cpuName;
}

// ---------------------------------------------------------------------------
// Construction

bqSession::bqSession()
        : m_pConditions(nullptr), m_askMode(0), m_batMode(false), m_levelMode(msgError), m_quickMode(false),
          m_enumMode(100), m_unopenedFile(false), m_iniWrite(false)
{
}

// The session owns every option and the conditions, so both are freed here.
bqSession::~bqSession()
{
    for (bqOption* option : m_optionList)
        delete option;
    m_optionList.clear();
    deleteConditions();
}

void bqSession::deleteConditions()
{
    // Nothing but the session refers to its conditions once the run is over
    // (the tests only see them while the list runs them).
    if (!m_pConditions)
        return;
    // The condition list owns its RunCondition objects, so each is deleted before the list itself.
    for (RunCondition* condition : *m_pConditions)
        delete condition;
    delete m_pConditions;
    m_pConditions = nullptr;
}

// Restores the same defaults as the constructor for these five modes; m_unopenedFile and the INI
// fields are reset by parseCommandLine instead.
void bqSession::resetModes()
{
    m_batMode = false;
    m_askMode = 0;
    m_quickMode = false;
    m_enumMode = 100;
    m_levelMode = msgError;
}

void bqSession::initOption(
    char key, bqString help, bqOptionInfo info, bqOptionApply apply, bqString descr, bool hidden)
{
    // The list takes ownership, and the order of appends is the order in which the help lists the
    // keys.
    m_optionList.append(new bqOption(key, help, info, apply, descr, hidden));
}

bqOption* bqSession::getOption(char key)
{
    // Linear search where the first match wins; an unknown key gives null, which applyOption and
    // hint_descr report.
    for (bqOption* option : m_optionList)
        if (option->m_key == key)
            return option;
    return nullptr;
}

void bqSession::initSession()
{
    // Both the conditions and the option table are rebuilt, so a second call neither leaks nor
    // duplicates keys.
    deleteConditions();
    m_pConditions = new bqConditions;
    resetModes();
    for (bqOption* option : m_optionList)
        delete option;
    m_optionList.clear();

    initOption('B', ::B_help, ::B_info, ::B_apply, ::B_descr, false);
    initOption('A', ::A_help, ::A_info, ::A_apply, ::A_descr, false);
    initOption('d', ::d_help, ::d_info, ::d_apply, ::d_descr, false);
    initOption('i', ::i_help, ::i_info, ::i_apply, ::i_descr, false);
    initOption('I', ::I_help, ::I_info, ::I_apply, ::I_descr, false);
    initOption('P', ::P_help, ::P_info, ::P_apply, ::P_descr, false);
    initOption('o', ::o_help, ::o_info, ::o_apply, ::o_descr, false);
    initOption('O', ::O_help, ::O_info, ::O_apply, ::O_descr, false);
    initOption('L', ::L_help, ::L_info, ::L_apply, ::L_descr, false);
    initOption('r', ::r_help, ::r_info, ::r_apply, ::r_descr, false);
    initOption('R', ::R_help, ::R_info, ::R_apply, ::R_descr, false);
    // -q and -Q are offered only when qKeys is set.
    if (qKeys) {
        initOption('q', ::q_help, ::q_info, ::q_apply, ::q_descr, false);
        initOption('Q', ::Q_help, ::Q_info, ::Q_apply, ::Q_descr, false);
    }
    initOption('u', ::u_help, ::u_info, ::u_apply, ::u_descr, false);
    initOption('U', ::U_help, ::U_info, ::U_apply, ::U_descr, false);
    initOption('g', ::g_help, ::g_info, ::g_apply, ::g_descr, false);
    initOption('n', ::n_help, ::n_info, ::n_apply, ::n_descr, false);
    initOption('p', ::p_help, ::p_info, ::p_apply, ::p_descr, false);
    initOption('l', ::l_help, ::l_info, ::l_apply, ::l_descr, false);
    initOption('f', ::f_help, ::f_info, ::f_apply, ::f_descr, false);
    initOption('t', ::t_help, ::t_info, ::t_apply, ::t_descr, false);
    initOption('m', ::m_help, ::m_info, ::m_apply, ::m_descr, false);
    initOption('k', ::k_help, ::k_info, ::k_apply, ::k_descr, false);
    initOption('F', ::F_help, ::F_info, ::F_apply, ::F_descr, false);
    initOption('Y', ::Y_help, ::Y_info, ::Y_apply, ::Y_descr, false);
    initOption('H', ::H_help, ::H_info, ::H_apply, ::H_descr, false);
    // -T and -N exist only with a core library: its tvkInit answers
    // anything but "not supported".
    if (tvk_Init && tvk_Init() != tvkStsNotSupportedErr) {
        initOption('T', ::T_help, ::T_info, ::T_apply, ::T_descr, false);
        initOption('N', ::N_help, ::N_info, ::N_apply, ::N_descr, false);
    }
    // -S and -C are hidden, so they show up only in help asked for with -?.
    initOption('S', ::S_help, ::S_info, ::S_apply, ::S_descr, true);
    initOption('C', ::C_help, ::C_info, ::C_apply, ::C_descr, true);
    initOption('s', ::s_help, ::s_info, ::s_apply, ::s_descr, false);
    initOption('e', ::e_help, ::e_info, ::e_apply, ::e_descr, false);
    initOption('v', ::v_help, ::v_info, ::v_apply, ::v_descr, false);
    // Has no info or apply function, so applyOption rejects an '@' that reaches it;
    // parseCommandLine expands response files before any option is applied.
    initOption('@', ::ha_help, nullptr, nullptr, ::ha_descr, false);
    initOption('h', ::h_help, ::h_info, ::h_apply, ::h_descr, false);
    initOption('?', ::hq_help, ::hq_info, ::hq_apply, ::hq_descr, false);
}

bool bqSession::startSession()
{
    return true;
}

void bqSession::logicCondition(int logic)
{
    // m_pConditions exists only after initSession, so the options that call this must be applied
    // after it.
    m_pConditions->m_logic = logic;
}

void bqSession::addCondition(RunCondition* condition)
{
    m_pConditions->append(condition);
}

void bqSession::setIniMode(bqString path, bool write)
{
    m_iniPath = path;
    m_iniWrite = write;
}

void bqSession::setSglName(bqString name)
{
    // The name is resolved against the output directory, which parseCommandLine sets from -l
    // before it applies any option.
    m_sglName = genOutPath(name, extSgl);
}

bqString bqSession::getExitInfo()
{
    // applyOption compares an option's echo text with this string to tell which file keys it must
    // skip.
    switch (m_exitLevel) {
    case 1:
        return "ignored because of -e option";
    case 2:
        return "ignored because of -h option";
    case 3:
        return "ignored because of -v option";
    default:
        return "ignored";
    }
}

// ---------------------------------------------------------------------------
// Help

bool bqSession::hintOutput()
{
    // A true result makes run() skip the tests, which makes the run a help or version run.
    if (!s_version && s_hintArg == 0)
        return false;
    if (s_version)
        g_ostrm << "\n"
                << "Lumetra version " << bqProgramVersion() << "\n";
    if (s_hintArg != 0)
        hint(s_hintArg, s_hintHide);
    return true;
}

void bqSession::hint(char key, bool hide)
{
    if (key == 1)
        hint_quick(hide);
    else if (key == 'h' && hide)
        hint_full(true);
    else if (key == '?' && !hide)
        hint_full(false);
    else
        hint_descr(key);
}

void bqSession::hint_quick(bool hide)
{
    g_ostrm << "QUICK HELP";
    if (!hide)
        g_ostrm << " with hidden keys";
    g_ostrm << "\n";
    // Options with empty help text write nothing here.
    for (bqOption* option : m_optionList)
        if (!(hide && option->m_hidden))
            g_ostrm << option->m_help;
}

void bqSession::hint_full(bool hide)
{
    g_ostrm << "EXTENDED HELP";
    if (!hide)
        g_ostrm << " with hidden keys";
    g_ostrm << "\n";
    for (bqOption* option : m_optionList) {
        // An empty help text marks a deprecated key, which the full list leaves out.
        if (option->m_help.isEmpty() || (hide && option->m_hidden))
            continue;
        g_ostrm << "\n" << option->m_help;
        if (option->m_hidden)
            g_ostrm << "This is hidden key used by developers only\n";
        g_ostrm << option->m_descr;
    }
}

void bqSession::hint_descr(char key)
{
    g_ostrm << "EXTENDED KEY HELP\n";
    bqOption* option = getOption(key);
    if (!option) {
        g_ostrm << "Key -" << key << " is not valid\n";
    } else {
        if (option->m_help.isEmpty())
            g_ostrm << "Key -" << key << " is deprecated\n";
        else
            g_ostrm << option->m_help;
        if (option->m_descr.isEmpty())
            g_ostrm << "No extended description for this key\n";
        else
            g_ostrm << option->m_descr;
    }
    g_ostrm << "\n"
            << "Use -h option to type full key list\n";
}

void bqSession::updateOptions()
{
    // Batch mode clears all ask bits. Without any bit, 3 asks for the timing method (bit 1) and
    // the common test parameters (bit 2), but not for alignment (bit 4).
    if (m_batMode)
        m_askMode = 0;
    else if (m_askMode == 0)
        m_askMode = 3;

    // The processor list goes where the description of -T has its tab.
    bqOption* option = getOption('T');
    if (option) {
        bqString descr = option->m_descr;
        // For example, "cpus:\tend" becomes "cpus:" followed by the processor list and then "end".
        // With no tab, the list is appended.
        int tab = descr.find("\t");
        if (tab == bqString::npos)
            option->m_descr = descr + bqCpuType::optimizedList();
        else
            option->m_descr = descr.substr(0, tab) + bqCpuType::optimizedList() + descr.substr(tab + 1);
    }
}

// ---------------------------------------------------------------------------
// The run

namespace {

void writeStatusLine(TvkStatus status)
{
    // Negative statuses are errors and positive ones are warnings; callers never pass zero.
    bqString line(status < 0 ? "--TVK ERROR. " : "--TVK WARNING. ");
    line << "status = " << int(status) << ": " << tvk_GetStatusString(status) << "\n";
    g_ostrm << line;
}

}  // namespace

void bqSession::initTvkLibrary()
{
    // -1 means no processor was chosen with -T, so a plain tvkInit is used.
    if (s_cpuType == -1) {
        tvk_Init();
    } else {
        g_ostrm << msgError << "\n"
                << "--calling tvkInitCpu( tvkCpu" << bqCpuType::cpuLabel(TvkCpuType(s_cpuType)) << "="
                << s_cpuType << " )\n";
        TvkStatus status = tvk_InitCpu(TvkCpuType(s_cpuType));
        if (status == 0) {
            g_ostrm << "--status = tvkStsNoErr\n";
        } else if (status < 0) {
            // After a failed tvkInitCpu the library is started with tvkInit so that the run can go
            // on, and only a failure of that second call is reported.
            writeStatusLine(status);
            g_ostrm << "--calling tvkInit()\n";
            TvkStatus initStatus = tvk_Init();
            if (initStatus < 0)
                writeStatusLine(initStatus);
        } else {
            writeStatusLine(status);
        }
        g_ostrm << msgEnd;
    }

    g_ostrm << msgError;
    // The fallback leaves its output unset, so start from a known count.
    int numThreads = 0;
    TvkStatus status = tvk_GetNumThreads(&numThreads);
    if (status < 0) {
        g_ostrm << "\n"
                << "--calling tvkGetNumThreads\n";
        writeStatusLine(status);
    } else {
        g_ostrm << "\n"
                << "--calling tvkGetNumThreads: numThreads = " << numThreads << "\n";
        if (status > 0)
            writeStatusLine(status);
    }
    // Only a positive count from -N is applied; 0 keeps the library's own count.
    if (s_numThreads > 0) {
        g_ostrm << "--calling tvkSetNumThreads( " << s_numThreads << " )\n";
        status = tvk_SetNumThreads(s_numThreads);
        if (status == 0)
            g_ostrm << "--status = tvkStsNoErr\n";
        else
            writeStatusLine(status);
    }
    g_ostrm << msgEnd;

    setTvkEnvironment();
}

void bqSession::registerLibVersions()
{
    // A getter that returns null is skipped; each library is recorded as "Name, Version,
    // BuildDate".
    for (bqTvkVersionFunc getter : *tvkVersionList) {
        const TvkLibraryVersion* version = getter();
        if (!version)
            continue;
        bqString line;
        line << bqString(version->Name) << ", " << bqString(version->Version) << ", "
             << bqString(version->BuildDate);
        bqRegLibInfo(line);
    }
    g_ostrm << msgPerformance << "TVK libraries information has been set into BQ\n" << msgEnd;
}

int bqSession::run(int argc, char** argv)
{
    bqInstallSessionLinks();
    g_ostrm.setMsgLevel(msgPerformance);
    bool hasConsole = false;
    // The console is appended only when it is missing, so its text is not written twice.
    for (o_stream* target : g_ostrm)
        hasConsole = hasConsole || target == &c_out;
    if (!hasConsole)
        g_ostrm.append(&c_out);

    setTvkEnvironment();
    initSession();

    bqRegTest(new __bqKelvoCpuTest("__bqKelvoCpuTest", "__bqKelvoCpu", "Kelvo CPU information", __FILE__));
    // Recorded before parsing, so the start time covers help and failed runs too.
    pTestList->m_startTime = time(nullptr);

    int result = 0;
    bool parsed = parseCommandLine(argc, argv);
    // Short-circuit order matters: startSession and hintOutput run only after a successful parse.
    // A help or version run returns 0, and a failed parse returns 2.
    if (!parsed || !startSession() || hintOutput()) {
        // A run that could not start is no success.
        result = parsed ? 0 : 2;
        pTestList->m_endTime = time(nullptr);
    } else {
        if (tvkEnvironment)
            initTvkLibrary();
        if (tvkVersionList)
            registerLibVersions();
        // The build links the suite files in an order of its own.
        pTestList->orderBySourceFile();
        // Quick mode (-Q) skips sorting the functions.
        if (!m_quickMode) {
            printf("Sorting functions...");
            fflush(stdout);
            pTestList->sortFunc();
            printf("\n");
        }
        pTestList->startWithCpuTest();
        outputHeader();

        // An enumeration mode of 0 or 1 lists the tests instead of running them; the default of
        // 100 runs them.
        if (enumOutput()) {
            pTestList->m_endTime = time(nullptr);
        } else {
            if (s_parmFunc)
                s_parmFunc();
            selectTestParameters();
            beginCommonData();
            readCommonData();
            endCommonData();
            // The engine's hot-list hook may read g_pHotList while the tests run, so an empty list
            // is created when no option made one.
            if (!g_pHotList)
                g_pHotList = new bqStringList;
            putTableTitle();

            // Gives 1 when runTests returns true and 0 otherwise; the later checks may still raise
            // it to 2.
            result = pTestList->runTests(*m_pConditions) ? 1 : 0;
            pTestList->m_endTime = time(nullptr);
            outputFooter();
        }
    }

    // The INI file of -I and the output files are complete now; an end-of-run
    // file written after them tells a watcher that they can be read.  A file
    // that lost output makes the run a failure.
    if (!closeIniFile())
        result = 2;
    if (!checkOutputFiles())
        result = 2;
    if (!outputSignal())
        result = 2;
    // After an interrupt signal the output files are closed here explicitly.
    if (bqInterruptSignal() != 0)
        closeOutputFiles();

    // Each test is deleted and its slot cleared before the list is freed; pTestList is null after
    // this.
    for (bqTest*& test : *pTestList) {
        delete test;
        test = nullptr;
    }
    delete pTestList;
    pTestList = nullptr;
    return result;
}

bool bqSession::closeIniFile()
{
    // The INI model reports its own write failure on the message stream.
    return g_istrm.deleteIniFile();
}

bool bqSession::checkOutputFiles()
{
    // Every stream is checked, so that each failed file gets its line.
    bool written = g_ostrm.checkWrites();
    // The call stands before && so that every stream is checked even after an earlier one failed.
    written = g_cstrm.checkWrites() && written;
    written = g_qstrm.checkWrites() && written;
    written = g_ustrm.checkWrites() && written;
    c_out.flushFile();
    // The console is flushed first, so a failed final write is also caught.
    if (c_out.hasFailed()) {
        // The console cannot show it; the text logs and standard error can.
        g_ostrm << msgError << "-- Can't write standard output\n" << msgEnd;
        fprintf(stderr, "%s: can't write standard output\n", m_exePath.getFileTitle().c_str());
        written = false;
    }
    return written;
}

void bqSession::closeOutputFiles()
{
    g_ostrm.close();
    g_cstrm.close();
    g_qstrm.close();
    g_ustrm.close();
}

void bqSession::outputHeader()
{
    // Each output stream gets the title, and only the summary table (g_ustrm) gets the column row.
    bqReportTitle title(*pTestList);
    g_ostrm << title;
    g_cstrm << title;
    g_qstrm << title;
    g_ustrm << title;
    bqReportTestResult columns(nullptr);
    g_ustrm << columns;
}

bool bqSession::enumOutput()
{
    // Values 0 and 1 select a list mode; anything larger means that no list was asked for.
    if (m_enumMode > 1)
        return false;
    listTests(m_enumMode);
    return true;
}

void bqSession::listTests(int mode)
{
    bqReportTitle title(*pTestList);
    g_ostrm << title;
    g_cstrm << title;
    // Only the tests that the conditions select are listed, in the given mode.
    bqReportList list(*pTestList, *m_pConditions, mode);
    g_ostrm << list;
    g_cstrm << list;
}

void bqSession::selectTestParameters()
{
    // With no common parameters registered, this step is skipped.
    if (g_pParmList && !g_pParmList->isEmpty())
        pTestList->selectCommonParms(*m_pConditions, *g_pParmList);
}

void bqSession::beginCommonData()
{
    // The full output level is used while common data are read, so prompts and boxes show up
    // whatever -L chose.
    g_ostrm.setOutLevel(7);
}

void bqSession::endCommonData()
{
    g_ostrm.setOutLevel(m_levelMode);
    // Unless ask bit 8 is set, the console is detached, so the tests read their inputs without
    // questions.
    if (!(m_askMode & 8))
        g_istrm.setIStream(nullptr);
}

void bqSession::outputFooter()
{
    // The summary goes to the text log at error level and to the summary table.
    bqReportEnd summary(*pTestList);
    g_ostrm << msgError << summary << msgEnd;
    g_ustrm << summary;
}

// Tests and tools that link the session without running it still get the
// session's view of conditions, hot list and paths.
static const bool s_linksInstalled = (bqInstallSessionLinks(), true);
