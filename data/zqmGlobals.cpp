/*
 * Defines the shared matrix-test state and the checks behind its iterators. Each validItem first
 * lets the base iterator convert the text, then refuses a size or count below 1, or a stride
 * outside its range, through bqRefuseValue. The stride read records the name it looked up, the
 * default text and where the value came from, so that dropReadItem can later put the default back.
 */
#include "data/zqmGlobals.h"

#include <climits>

#include "support/bqCStream.h"
#include "support/bqIStream.h"

namespace {

template <class T> T atLeastOne(T v, bqString const& name, bqString const& text)
{
    // Only the lower bound is checked; the converted value passes through unchanged, and for
    // unsigned T only 0 fails.
    if (v < 1)
        bqRefuseValue(name, text);
    return v;
}

}  // namespace

unsigned zqmSizeItr::validItem(bqString text)
{
    return atLeastOne(bqIterator<unsigned>::validItem(text), m_name, text);
}

int zqmCountItr::validItem(bqString text)
{
    return atLeastOne(bqStepIterator<int>::validItem(text), m_name, text);
}

bqCStream& zqmWidthHeightItr::toCStream(bqCStream& csv) const
{
    bqString text;
    text << m_value << "x" << m_value;
    placeInCStream(csv, text);
    return csv;
}

bqCStream& zqmWidthHeightItr::nameToCStream(bqCStream& csv) const
{
    placeInCStream(csv, bqString("size"));
    return csv;
}

unsigned zqmStrideItr::validItem(bqString text)
{
    // 0 passes as the element size; e.g. with m_itemSize 4, the values 1 to 3 are refused, while 4
    // and 12 pass.
    unsigned v = bqIterator<unsigned>::validItem(text);
    // The matrices keep their strides as int: a larger stride cannot be laid out.
    if ((v != 0 && v < static_cast<unsigned>(m_itemSize)) || v > static_cast<unsigned>(INT_MAX))
        bqRefuseValue(m_name, text);
    return v;
}

bqIStream& zqmStrideItr::fromIStream(bqIStream& in)
{
    // An input-less or unnamed iterator reads as the base does and leaves the read record
    // untouched.
    if (!m_input || m_name.isEmpty())
        return bqIterator<unsigned>::fromIStream(in);
    m_readName = m_name;
    // Taken before the read, so it holds the values offered without an item.
    m_readDefault = defaultString();
    bqIterator<unsigned>::fromIStream(in);
    int const source = in.valueSource();
    // Only a data item or the INI file counts as an item source; any other source leaves the flag
    // false.
    m_readFromItem = source == bqIStream::FromDataItem || source == bqIStream::FromIniFile;
    return in;
}

void zqmStrideItr::dropReadItem()
{
    // Without a recorded default nothing is translated, but the flag is still cleared, so a second
    // call changes nothing.
    if (m_readFromItem && !m_readDefault.isEmpty())
        translate(m_readDefault);
    m_readFromItem = false;
}

int gm_width = 0;
int gm_height = 0;
int gm_length = 0;
int gm_widthHeight = 0;
int gm_count = 0;
int gm_minStride = 0;

unsigned gm_srcStride0 = 0, gm_srcStride1 = 0, gm_srcStride2 = 0;
unsigned gm_src1Stride0 = 0, gm_src1Stride1 = 0, gm_src1Stride2 = 0;
unsigned gm_src2Stride0 = 0, gm_src2Stride1 = 0, gm_src2Stride2 = 0;
unsigned gm_src3Stride0 = 0, gm_src3Stride1 = 0, gm_src3Stride2 = 0;
unsigned gm_dstStride0 = 0, gm_dstStride1 = 0, gm_dstStride2 = 0;

// Constructed in this order and destroyed in reverse at exit.
zqmMatrice gm_pSrc(zqType32f, zqmLayoutStd);
zqmMatrice gm_pSrc1(zqType32f, zqmLayoutStd);
zqmMatrice gm_pSrc2(zqType32f, zqmLayoutStd);
zqmMatrice gm_pSrc3(zqType32f, zqmLayoutStd);
zqmMatrice gm_pDst(zqType32f, zqmLayoutStd);
zqVector gm_pBuffer;

// Empty until the parameter declaration fills them.
zqmSizeItr gm_lengthParm;
zqmWidthHeightItr gm_widthHeightParm;
bqIterator<TvkiSize> gm_sizeParm;
zqmCountItr gm_countParm;
// The argument is the byte size that validItem compares strides against: 4 for 32f, 8 for 64f.
zqmStrideItr gm_minStrideParm_32f(4);
zqmStrideItr gm_minStrideParm_64f(8);
