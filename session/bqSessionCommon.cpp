// The settings that hold for the whole run: timing method, common test
// parameters and data alignment.  Each is read through g_istrm from the
// common section, so a "-d" item wins over the INI file, which wins over the
// console, which wins over the default.

#include "session/bqSession.h"
#include "session/bqDefaultAlign.h"
#include "session/bqReg.h"
#include "support/bqIStream.h"
#include "support/bqMalloc.h"
#include "support/bqRunSignals.h"
#include "engine/bqDefault.h"
#include "engine/bqParameter.h"
#include "engine/bqTool.h"

namespace {

// Attaches the console when the ask mode has the bit, with the group's box;
// otherwise, or once the run was told to stop, the group is read without
// questions.  Returns the bit used.
int askGroup(int askMode, int bit, const char* title)
{
    if (!(askMode & bit) || bqInterruptSignal() != 0) {
        g_istrm.setIStream(nullptr);
        return 0;
    }
    g_istrm.setIStream(&c_in);
    g_ostrm << msgError << bqSession::getEnterTitle(title) << msgEnd;
    return bit;
}

int readInt(const char* name, int def, const char* prompt = "")
{
    bqDefault<int> parm(def, name, prompt);
    parm.fromIStream(g_istrm);
    return parm.value();
}

bool readYesNo(bqMapDefault<bool>& parm)
{
    parm.fromIStream(g_istrm);
    return parm.value();
}

}  // namespace

bqString bqSession::getEnterTitle(bqString text)
{
    int n = text.length();
    int h = (80 - n) / 2;
    bqString rule(" ");
    for (int i = 0; i < 78; ++i)
        rule << '*';
    rule << "\n";
    bqString middle(" *");
    for (int i = 0; i < h - 2; ++i)
        middle << ' ';
    middle << text;
    for (int i = 0; i < 78 - n - h; ++i)
        middle << ' ';
    middle << "*\n";
    return rule + middle + rule;
}

void bqSession::readCommonData()
{
    // The common settings live in the common section, whatever a test left.
    g_istrm.setIniSection(BQ_COMMON_SECTION);
    int asked = readTimingMethod();
    asked += readTestParameters();
    asked += readDataOffset();
    if (asked != 0)
        g_ostrm << msgError << getEnterTitle("End of common specifications") << msgEnd;
}

void readAccuracy(int method)
{
    if (method == BQ_TIMING_MANUAL || method == BQ_TIMING_STATISTIC)
        return;
    double target = readInt("Accuracy", 5, "Accuracy, %") * 0.01;
    if (target < 0.01 || target > 0.5)
        target = 500.0;
    g_tool.m_accuracyTarget = target;
}

int bqSession::readTimingMethod()
{
    // The defaults come from a tool set up as a suite wants it.
    bqTool preset;
    if (initTimingMethod)
        initTimingMethod(preset);
    else
        preset.setMethodAuto();

    int asked = askGroup(m_askMode, 1, "Specify timing method, please");

    bqMapDefault<int> method(preset.m_method, "Method", "Method");
    method[BQ_TIMING_AUTO] = "Auto";
    method[BQ_TIMING_MANUAL] = "Manual";
    method[BQ_TIMING_STATISTIC] = "Statistic";
    method[BQ_TIMING_ITERATIVE] = "Iterative";
    method.fromIStream(g_istrm);
    int chosen = method.value();

    switch (chosen) {
    case BQ_TIMING_MANUAL: {
        int loops = 10;
        preset.getMethodLoop(loops);
        // Taken as written: the setter makes a count below 1 one loop.
        g_tool.setMethodLoop(readInt("NumLoops", loops));
        break;
    }
    case BQ_TIMING_STATISTIC: {
        int calls = 3;
        long long clocks = 10000;
        preset.getMethodStat(calls, clocks);
        // Calls are timed until both minimums are met: with no call and no
        // clock asked for, nothing would be measured at all.
        DefaultAtLeast numCalls(0, calls, "NumCalls");
        numCalls.fromIStream(g_istrm);
        DefaultAtLeast totalClocks(numCalls.value() > 0 ? 0 : 1, int(clocks), "TotalCpuClocks");
        totalClocks.fromIStream(g_istrm);
        g_tool.setMethodStat(numCalls.value(), totalClocks.value());
        break;
    }
    case BQ_TIMING_ITERATIVE: {
        int start = 1;
        int stop = 2048;
        long long clocks = 10000;
        bqTool::getAutoParameters(start, stop, clocks);
        preset.getMethodBest(start, stop, clocks);
        // Taken as written: the setter makes a start below 1 one loop, and a
        // stop below 1 leaves only the prior measurement (scaled up once
        // when one loop falls short of the minimum clocks).
        int startLoops = readInt("StartNumLoops", start);
        int stopLoops = readInt("StopNumLoops", stop);
        int minClocks = readInt("MinCpuClocks", int(clocks));
        g_tool.setMethodBest(startLoops, stopLoops, minClocks);
        break;
    }
    default:
        g_tool.setMethodAuto();
        break;
    }
    readAccuracy(chosen);
    return asked;
}

int bqSession::readTestParameters()
{
    if (!g_pParmList || g_pParmList->isEmpty())
        return 0;
    int asked = askGroup(m_askMode, 2, "Specify common test parameters, please");
    for (bqParameter* parm : *g_pParmList) {
        parm->fromIStream(g_istrm);
        // The tests that share it take the value as read here, unless one
        // reads it again for itself.
        parm->m_input = false;
    }
    return asked;
}

int bqSession::readDataOffset()
{
    int asked = askGroup(m_askMode, 4, "Specify vectors alignment, please");

    bqMapDefault<bool> byByte(false, "AlignVectorsBy", "AlignVectorsBy");
    byByte[true] = "byte";
    byByte[false] = "element";
    bool countBytes = readYesNo(byByte);
    bqSetAlignByByte(countBytes);

    DefaultAlign align(
        0, "VectorAlign", countBytes ? "VectorAlign by Byte, 0..63" : "VectorAlign by Element, 0..63");
    align.fromIStream(g_istrm);
    bqSetVectorAlign(align.value());

    if (align.value() != 0) {
        bqMapDefault<bool> firstOnly(true, "MisalignFirstVectorOnly", "MisalignFirstVectorOnly");
        firstOnly[true] = "yes";
        firstOnly[false] = "no";
        bqSetAlignSrc(readYesNo(firstOnly));
    }

    DefaultShift shift(512, "MutualVectorShift", "MutualVectorShift in Bytes, divisible by 64");
    shift.fromIStream(g_istrm);
    bqSetVectorShift(shift.value());
    return asked;
}
