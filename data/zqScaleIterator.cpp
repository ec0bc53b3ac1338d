/*
 * Builds the ScaleFactor parameter for one library function name. init checks the descriptor, and
 * only for a scaling function does it name the parameter and give it several factors; any other
 * function keeps one unnamed 0. The init overloads that take factors pass them to initFactors.
 */
#include "data/zqScaleIterator.h"

#include "engine/bqTest.h"

namespace {

bool contains(const bqString& text, const char* what)
{
    return text.find(what, 0) != bqString::npos;
}

}  // namespace

zqScaleIterator::zqScaleIterator() : m_isScaled(false) { }

zqScaleIterator::~zqScaleIterator() { }

int zqScaleIterator::colmIndex() const
{
    // Columns count from 0, so with 5 parameter columns the factor goes to column 4.
    return bqTest::m_numParmsColm - 1;
}

bool zqScaleIterator::isScaled(zqFunc func)
{
    bqString descr = func.descrName();
    // "Sfs" or "Fix" anywhere in the descriptor marks scaling, as the "Sfs" of
    // "tvksMul_16u16s_Sfs" does.
    return contains(descr, "Sfs") || contains(descr, "Fix");
}

void zqScaleIterator::init(bqString funcName)
{
    m_isScaled = isScaled(zqFunc(funcName));
    if (m_isScaled) {
        bqIterator<int>::init("ScaleFactor");
        for (int f : {0, 1, 2, -1})
            add(f);
    } else {
        bqIterator<int>::init(bqString());
        add(0);
    }
}

void zqScaleIterator::initFactors(bqString funcName, std::initializer_list<int> factors)
{
    // init sets m_isScaled first. For a function that does not scale, the given factors are
    // ignored and the single 0 stays.
    init(funcName);
    if (!m_isScaled)
        return;
    bqIterator<int>::init("ScaleFactor");
    for (int f : factors)
        add(f);
}

void zqScaleIterator::init(bqString funcName, int f1)
{
    initFactors(funcName, {f1});
}

void zqScaleIterator::init(bqString funcName, int f1, int f2)
{
    initFactors(funcName, {f1, f2});
}

void zqScaleIterator::init(bqString funcName, int f1, int f2, int f3)
{
    initFactors(funcName, {f1, f2, f3});
}

void zqScaleIterator::init(bqString funcName, int f1, int f2, int f3, int f4)
{
    initFactors(funcName, {f1, f2, f3, f4});
}

void zqScaleIterator::init(bqString funcName, int f1, int f2, int f3, int f4, int f5)
{
    initFactors(funcName, {f1, f2, f3, f4, f5});
}

void zqScaleIterator::init(bqString funcName, int f1, int f2, int f3, int f4, int f5, int f6)
{
    initFactors(funcName, {f1, f2, f3, f4, f5, f6});
}
