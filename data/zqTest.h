// zqTest: the primitive-test base between the engine's bqTest and the tests
// of a numerical library.  Keeps the function name as a zqFunc, turns library
// status codes into results and messages, restarts the random data for
// every test and dumps the test's data blocks at the data message level.
#pragma once
#include "engine/bqTest.h"
#include "tvkcore.h"
#include "data/zqFunc.h"

class zqVector;

class zqTest : public bqTest {
public:
    zqTest(funcCall call, funcInit init, funcLoop loop, funcStat stat, bqString name, bqString sourcePath,
        bqString info);
    ~zqTest() override;

    bool tobeRun(bqConditions& conditions) override;
    bqResult run() override;
    int compareFunc(bqTest const* other) const override;
    void funcToCstrm() override;
    bool isFloatFunction() override;
    void printAllMemoryBlocks(bqString title) override;
    bqString regInfo() override;
    bqString sortGroup() const override;
    int sortKind() const override;

    virtual void printFirstDebugLine(bqString title);
    virtual void printLastDebugLine(bqString title);
    virtual void printFirstBlockLine(int i, bqObject* owner, int size);
    virtual void printLastBlockLine(int i, bqObject* owner);
    virtual void printVectorBlock(zqVector* vector);
    virtual void printByteBlock(void* block, int size);

    // The data dump behind printAllMemoryBlocks: the number of blocks
    // printed, 0 when the data level is off.
    int dumpMemoryBlocks(bqString title);

    // Turns one library status into a result: 1 for 0, 9 with an error line
    // for a negative status, 5 with a warning line for a positive one.
    static bqResult checkStatus(TvkStatus status, bqString name);
    bqResult checkStatus(TvkStatus status);

    // Registers a width-height parameter.  In the in/out-of-cache mode the
    // first such registration wraps it in a size cache iterator that tunes
    // the size of the data object (an image, say) or, without one, the
    // total of all data blocks; otherwise the parameter itself is appended.
    void regCacheParm(bqIterator<TvkiSize>& parm, zqVector& data, ResizeFunc resize);
    void regCacheParm(bqIterator<TvkiSize>& parm, ResizeFunc resize);
    using bqTest::regCacheParm;

    // When set, warnings count as success in checkStatus; cleared by run.
    static bool m_checkErrorsOnly;

    zqFunc m_func;
};
