#pragma once
// The built-in information tests and the processor-type table of the core
// library.  An information test replaces the parameter loop by a report.

#include "support/bqString.h"
#include "engine/bqTest.h"
#include "tvkcore.h"

class __bqInfoTest : public bqTest
{
public:
    __bqInfoTest(bqString className, bqString name, bqString description, bqString sourcePath);
    void loopData() override;
    void outputRegInfo() override {}
    virtual void printInformation() {}
};

class __bqKelvoCpuTest : public __bqInfoTest
{
public:
    using __bqInfoTest::__bqInfoTest;
    void printInformation() override;
};

// Lookups in the processor-type table.
class bqCpuType
{
public:
    static bqString cpuLabel(TvkCpuType code);
    static bqString cpuName(TvkCpuType code);
    static TvkCpuType cpuType(bqString label);
    // One line per known processor type, for the help of -T.
    static bqString optimizedList();
};

// Pads s with blanks to 9 characters.
bqString formatLabel(bqString& s);
