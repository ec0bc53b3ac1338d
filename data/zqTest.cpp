/*
 * Connects the engine's test base to the library under test. It keeps the function name as a
 * zqFunc for ordering, grouping and float detection, and turns library status codes into results
 * and messages. It resets shared state before each run and registers width-height parameters
 * through a size cache iterator in cache mode. Its data dump walks the allocator's block registry
 * and prints each owned block as typed elements when the owner is a zqVector, or as hex bytes
 * otherwise.
 */
#include "data/zqTest.h"

#include <cstdint>

#include "data/bqCacheIteratorSize.h"
#include "data/zqVector.h"
#include "support/bqCStream.h"
#include "support/bqCpu.h"
#include "support/bqMalloc.h"
#include "support/bqOStream.h"
#include "support/bqTrace.h"

// Static, so the static checkStatus overload can read it without a test object.
bool zqTest::m_checkErrorsOnly = false;

zqTest::zqTest(funcCall call, funcInit init, funcLoop loop, funcStat stat, bqString name, bqString sourcePath,
    bqString info)
        : bqTest(call, init, loop, stat, name, sourcePath, info), m_func(name)
{
}

zqTest::~zqTest() { }

bool zqTest::tobeRun(bqConditions& conditions)
{
    return bqTest::tobeRun(conditions);
}

bqResult zqTest::run()
{
    // Cleared before the base run so a setting made in one test does not carry into the next.
    m_checkErrorsOnly = false;
    // Every test starts the random data from the same seed, so its data do
    // not depend on the tests that ran before it.
    zqVector::m_seed = 7;
    return bqTest::run();
}

int zqTest::compareFunc(bqTest const* other) const
{
    // Tests of different kinds are ordered by compareKinds alone; only same-kind ties fall through
    // to the zqFunc order of the function names.
    if (int r = compareKinds(other))
        return r;
    return m_func.compare(zqFunc(other->m_funcName));
}

// The prefix and base name, which zqFunc's order compares first.
bqString zqTest::sortGroup() const
{
    return m_func.prefix() + m_func.baseName();
}

int zqTest::sortKind() const
{
    return bqTest::sortKind() + 1;
}

void zqTest::funcToCstrm()
{
    g_cstrm << (m_func.prefix() + m_func.baseName()) << m_func.typeName() << m_func.descrName();
}

bool zqTest::isFloatFunction()
{
    // Both must hold: the base must judge the test a float one, and the name must contain 32f or
    // 64f, which a 32fc name also does.
    return bqTest::isFloatFunction()
        && (m_func.find("32f", 0) != bqString::npos || m_func.find("64f", 0) != bqString::npos);
}

bqString zqTest::regInfo()
{
    bqString text = bqTest::regInfo();
    // Only the first BQ_ is replaced, so "BQ_X(f)" becomes "ZQ_X(f)"; text without BQ_ is returned
    // unchanged.
    int pos = text.find("BQ_", 0);
    if (pos != bqString::npos)
        text = text.substr(0, pos) + bqString("ZQ_") + text.substr(pos + 3);
    return text;
}

bqResult zqTest::checkStatus(TvkStatus status, bqString name)
{
    if (status == 0)
        return BQ_RES_OK;
    // Positive statuses are warnings, and with m_checkErrorsOnly set they pass silently; negative
    // ones are always reported.
    if (status > 0 && m_checkErrorsOnly)
        return BQ_RES_OK;
    bool error = status < 0;
    // A core library without a text for the status (or no core library at
    // all) leaves the text empty.
    const char* text = tvk_GetStatusString ? tvk_GetStatusString(status) : nullptr;
    g_ostrm << (error ? msgError : msgWarning) << (error ? "--TVK ERROR. " : "--TVK WARNING. ")
            << "status = " << (int)status;
    if (!name.isEmpty())
        g_ostrm << " in " << name;
    g_ostrm << ": " << (text ? text : "") << "\n" << msgEnd;

    // The returned code keeps the warning even when the raised result is OK, so callers still see
    // BQ_RES_FUNCWRN.
    bqResult code = error ? BQ_RES_FUNCFAIL : BQ_RES_FUNCWRN;
    // Below output level 2 a warning is not shown, and it counts as success.
    if (g_ostrm.getOutLevel() > 1 || error)
        raiseResult(code);
    else
        raiseResult(BQ_RES_OK);
    return code;
}

bqResult zqTest::checkStatus(TvkStatus status)
{
    return checkStatus(status, m_func);
}

// ---- cache parameters ----

namespace {

void regSizeParm(bqTest& test, bqIterator<TvkiSize>& parm, bqObject* object, bqTest::ResizeFunc resize)
{
    // Only the first size parameter of a test is wrapped, and only in cache mode; later ones, or
    // any registered outside cache mode, are appended as they are.
    if (bqTest::m_cache && test.m_pCacheIterator == nullptr) {
        test.m_pCacheIterator = new bqCacheIteratorSize(parm, object, resize);
        test.m_parmList.append(test.m_pCacheIterator);
        return;
    }
    test.m_parmList.append(&parm);
}

}  // namespace

void zqTest::regCacheParm(bqIterator<TvkiSize>& parm, zqVector& data, ResizeFunc resize)
{
    regSizeParm(*this, parm, &data, resize);
}

void zqTest::regCacheParm(bqIterator<TvkiSize>& parm, ResizeFunc resize)
{
    regSizeParm(*this, parm, nullptr, resize);
}

// ---- data dump ----

void zqTest::printAllMemoryBlocks(bqString title)
{
    dumpMemoryBlocks(title);
}

int zqTest::dumpMemoryBlocks(bqString title)
{
    if (!g_ostrm.beginMessage(msgData))
        return 0;
    g_trace.traceIn("printAllMemoryBlocks");
    printFirstDebugLine(title);
    int i = 0;
    int size = 0;
    void* owner = nullptr;
    // Walks every registered allocation; i counts only the blocks printed, so skipped sub-object
    // and unowned blocks leave no gaps in the numbering.
    for (void* block = bqMallocFirst(&size, &owner); block; block = bqMallocNext(&size, &owner)) {
        bqObject* object = static_cast<bqObject*>(owner);
        if (!object || object == MEM_OBJECT_IS_SUBOBJECT)
            continue;
        ++i;
        printFirstBlockLine(i, object, size);
        // The buffer marker is not an object, so it is compared before any dynamic_cast; owners
        // that are not zqVector fall back to a hex dump.
        zqVector* vector = object == MEM_OBJECT_IS_BUFFER ? nullptr : dynamic_cast<zqVector*>(object);
        if (vector)
            printVectorBlock(vector);
        else
            printByteBlock(block, size);
        printLastBlockLine(i, object);
    }
    printLastDebugLine(title);
    g_ostrm.endMessage();
    g_trace.traceOut("printAllMemoryBlocks");
    return i;
}

void zqTest::printFirstDebugLine(bqString title)
{
    g_ostrm << msgData << "======== OBJECTS OUTPUT START === " << title
            << " === OBJECTS OUTPUT START ========\n"
            << msgEnd;
}

void zqTest::printLastDebugLine(bqString title)
{
    g_ostrm << msgData << "======== OBJECTS OUTPUT END === " << title << " === OBJECTS OUTPUT END ========\n"
            << msgEnd;
}

void zqTest::printFirstBlockLine(int i, bqObject* owner, int size)
{
    if (!g_ostrm.beginMessage(msgData))
        return;
    bqString descr;
    // An owner that reads as a non-positive integer is not dereferenced; its line shows only the
    // block size.
    if ((intptr_t)owner <= 0)
        descr << "MemoryBlock size=" << size;
    else
        descr = owner->objectInfo();
    g_ostrm << "======== Object " << i << ": " << descr << "\n";
    g_ostrm.endMessage();
}

void zqTest::printLastBlockLine(int, bqObject*)
{
    g_ostrm << msgData << "\n" << msgEnd;
}

void zqTest::printVectorBlock(zqVector* vector)
{
    if (!g_ostrm.beginMessage(msgData))
        return;
    g_ostrm << vector->getString() << "\n";
    g_ostrm.endMessage();
}

void zqTest::printByteBlock(void* block, int size)
{
    if (!g_ostrm.beginMessage(msgData))
        return;
    g_ostrm << zqVector::getByteString(block, size) << "\n";
    g_ostrm.endMessage();
}
