// zqScaleIterator: the "ScaleFactor" parameter of library functions that
// scale their results (descriptor with "Sfs" or "Fix").  For such a
// function it steps the factors 0, 1, 2, -1 (or the ones given); for any
// other it is an unnamed parameter with the single value 0, so that it is
// neither asked for nor shown and its table column stays empty.
#pragma once
#include <initializer_list>

#include "data/zqFunc.h"
#include "engine/bqIterator.h"

class zqScaleIterator : public bqIterator<int> {
public:
    zqScaleIterator();
    ~zqScaleIterator() override;

    // The factor always goes to the last parameter column of the
    // performance table, whatever its place in the parameter list.
    int colmIndex() const override;
    virtual bool isScaled(zqFunc func);

    void init(bqString funcName);
    void init(bqString funcName, int f1);
    void init(bqString funcName, int f1, int f2);
    void init(bqString funcName, int f1, int f2, int f3);
    void init(bqString funcName, int f1, int f2, int f3, int f4);
    void init(bqString funcName, int f1, int f2, int f3, int f4, int f5);
    void init(bqString funcName, int f1, int f2, int f3, int f4, int f5, int f6);

    bool m_isScaled;

private:
    void initFactors(bqString funcName, std::initializer_list<int> factors);
};
