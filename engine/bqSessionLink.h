#pragma once
// The few facts the test engine needs from the session layer above it.
// The engine links without the session, so it reaches them through these
// hooks; each has a harmless default and the session fills them in before
// tests run.

#include "support/bqString.h"
#include "support/bqList.h"

class bqTest;
class bqConditions;

struct bqSessionLink {
    // Run conditions (bqConditions::tobeRun); default: every test runs.
    static bool (*conditionsAccept)(bqConditions& conditions, const bqTest* test);
    // The hot-function names (g_pHotList); default: none.
    static const bqStringList* (*hotList)();
    // bqSession::m_nameMode (bit 1: name rows into the performance table,
    // bit 2: name rows into the separate name table); default 0.
    static int (*nameMode)();
    // bqSession::m_nameExit: only write name rows, measure nothing.
    static bool (*nameExit)();
    // bqSession::m_exePath: the program's path, for the summary table.
    static bqString (*exePath)();

    // Puts every hook back to its default (used by tests).
    static void reset();
};
