// The shared state of the matrix tests: the operands of the current
// parameter combination with their sizes and strides, which the suites'
// call wrappers read, and the size, count and stride parameters that every
// matrix test iterates.  Only one test runs at a time, so one set serves all.
#pragma once
#include "engine/bqIterator.h"
#include "tvkcore.h"
#include "data/zqVector.h"
#include "data/zqmMatrice.h"

// Vector lengths and square sizes.  A size below 1 leaves nothing to lay
// out, so it is refused like a value that does not convert.
class zqmSizeItr : public bqIterator<unsigned> {
public:
    unsigned validItem(bqString text) override;
};

// Square sizes: written to the tables in the "size" column as "5x5", so
// square and rectangular sizes share one column and one form.
class zqmWidthHeightItr : public zqmSizeItr {
public:
    bqCStream& toCStream(bqCStream& csv) const override;
    bqCStream& nameToCStream(bqCStream& csv) const override;
};

// Element strides in bytes.  A stride below the element size would lay
// elements over each other, so such a value is refused like any value that
// does not convert; 0 stands for the element size itself.
//
// A test iterates it under a name of its own layout ("stride0", "stride2"),
// and the common read takes it under whatever name the last test gave it.
// Values that an item of that name (-d or INI) gave belong to that name
// only, so the read notes where they came from: a test that names the
// stride otherwise starts from the values offered without the item.
class zqmStrideItr : public bqIterator<unsigned> {
public:
    explicit zqmStrideItr(int itemSize) : m_itemSize(itemSize) { }
    unsigned validItem(bqString text) override;
    bqIStream& fromIStream(bqIStream& in) override;

    // Back to the values that the last read offered, were there no item.
    void dropReadItem();

    int m_itemSize;
    bqString m_readName;          // the name the last read looked up
    bool m_readFromItem = false;  // an item of that name gave its values
    bqString m_readDefault;       // the values it offered without one
};

// Matrices per array: a count below 1 leaves nothing to lay out, in a list
// and as a limit of the step form alike.
class zqmCountItr : public bqStepIterator<int> {
public:
    int validItem(bqString text) override;
};

// ---- sizes of the current combination (setMatriceParms) ----
extern int gm_width;        // columns
extern int gm_height;       // rows; 1 for vector functions
extern int gm_length;       // vector length (gm_width)
extern int gm_widthHeight;  // square size (gm_width)
extern int gm_count;        // matrices per array; 1 without arrays
extern int gm_minStride;    // element stride in bytes; 0 = element size

// ---- strides in bytes of the five operands (setStrides) ----
extern unsigned gm_srcStride0, gm_srcStride1, gm_srcStride2;
extern unsigned gm_src1Stride0, gm_src1Stride1, gm_src1Stride2;
extern unsigned gm_src2Stride0, gm_src2Stride1, gm_src2Stride2;
extern unsigned gm_src3Stride0, gm_src3Stride1, gm_src3Stride2;
extern unsigned gm_dstStride0, gm_dstStride1, gm_dstStride2;

// ---- operands (objects, whatever the names say) ----
extern zqmMatrice gm_pSrc;   // the source of one-source tests (object 0)
extern zqmMatrice gm_pSrc1;  // first source of two- and three-source tests (object 0)
extern zqmMatrice gm_pSrc2;  // second source (object 1); also a constant operand
extern zqmMatrice gm_pSrc3;  // third source (object 2)
extern zqmMatrice gm_pDst;   // destination
extern zqVector gm_pBuffer;  // work buffer of the tests that ask for one

// ---- the common parameters of the matrix tests ----
extern zqmSizeItr gm_lengthParm;              // "length"
extern zqmWidthHeightItr gm_widthHeightParm;  // "widthHeight"
extern bqIterator<TvkiSize> gm_sizeParm;      // "size", width x height
extern zqmCountItr gm_countParm;              // "count"
extern zqmStrideItr gm_minStrideParm_32f;     // "minStride_for_32f", renamed per test
extern zqmStrideItr gm_minStrideParm_64f;     // "minStride_for_64f", renamed per test
