#pragma once
// The built-in information tests and the processor-type table of the core
// library.  An information test replaces the parameter loop by a report.

#include "support/bqString.h"
#include "engine/bqTest.h"
#include "tvkcore.h"

class __bqInfoTest : public bqTest {
public:
    __bqInfoTest(bqString className, bqString name, bqString description, bqString sourcePath);
    // Prints the report at message level 1 instead of iterating parameters.
    void loopData() override;
    void outputRegInfo() override { }
    virtual void printInformation() { }
};

// The processor report: identification, multi-threading, cache parameters
// and the feature flags of the core library (session/bqCpuReport.cpp).
class __bqKelvoCpuTest : public __bqInfoTest {
public:
    using __bqInfoTest::__bqInfoTest;
    void printInformation() override;

    // The parts of the report, in the order printInformation writes them.
    static void printCpuIdInfo();
    static void printHeader();
    static void printMultiThreading();
    static void printCacheParms();
    static void printExtendedL2();
    // The short form for a processor without the identification instruction.
    static void printNoCpuIdInfo();
    // One call of the feature table: the header (bit 0, mask 0), a row
    // (bit not 0) or the line of bits no row printed (bit 0, mask not 0).
    static void printMaskFlag(
        Tvk64u mask, Tvk64u enabled, Tvk64u bit, const char* name, const char* description);
};

class __bqHostTest : public __bqInfoTest {
public:
    using __bqInfoTest::__bqInfoTest;
    void printInformation() override;
};

class __bqOSTest : public __bqInfoTest {
public:
    using __bqInfoTest::__bqInfoTest;
    void printInformation() override;
};

// Lookups in the processor-type table.
class bqCpuType {
public:
    static bqString cpuLabel(TvkCpuType code);
    static bqString cpuName(TvkCpuType code);
    static TvkCpuType cpuType(bqString label);
    // One line per known processor type, for the help of -T.
    static bqString optimizedList();
};

// Pads s with blanks to 9 characters.
bqString formatLabel(bqString& s);
