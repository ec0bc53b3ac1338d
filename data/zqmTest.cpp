#include "data/zqmTest.h"

#include <algorithm>
#include <climits>
#include <type_traits>

#include "support/bqCpu.h"
#include "support/bqIStream.h"
#include "support/bqOStream.h"
#include "support/bqRunSignals.h"
#include "support/bqTrace.h"
#include "session/bqReg.h"
#include "data/zqmGrammar.h"
#include "tvkm.h"
#include "data/zqTvkHooks.h"

namespace {

// Stand in for the count and the stride parameter of tests without them, so
// that size, count and stride keep their places in every matrix test.
bqParameter dummy1;
bqParameter dummy2;

int clampToInt(long long v)
{
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// a x b, held at LLONG_MAX instead of overflowing.
long long mulSaturated(long long a, long long b)
{
    long long r;
    return __builtin_mul_overflow(a, b, &r) ? LLONG_MAX : r;
}

template <class F> auto traced(char const* name, F&& step)
{
    g_trace.traceIn(name);
    auto r = step();
    g_trace.traceOut(name);
    return r;
}

ZQ_TVK_ENVIRONMENT_HOOK()

ZQ_TVK_VERSION_HOOK()

bool regEnvironment = bqRegTvkEnvironment(zqSetTvkEnvironment);
bool regVersion = bqRegTvkVersion(zqGetTvkVersion_tvkm);
bool regParms = bqRegParmFunc(regTestParameters);

}  // namespace

// ---------------------------------------------------------------------------
// Parameters

void zqmInitTestParameters()
{
    gm_lengthParm.init("length");
    for (unsigned v : {3u, 4u, 5u, 6u, 10u, 20u, 80u, 160u})
        gm_lengthParm.add(v);

    gm_widthHeightParm.init("widthHeight");
    for (unsigned v : {3u, 4u, 5u, 6u, 10u, 20u})
        gm_widthHeightParm.add(v);

    gm_sizeParm.init("size");
    static const TvkiSize sizes[] = {{3, 3}, {4, 4}, {5, 5}, {6, 6}, {10, 10}, {10, 20}, {20, 10}, {20, 20}};
    for (TvkiSize const& s : sizes)
        gm_sizeParm.add(s);

    gm_countParm.init("count");
    gm_countParm.m_first = 2;
    gm_countParm.m_last = 250;
    gm_countParm.m_step = 5;
    gm_countParm.m_operation = STEP_MUL;
    gm_countParm.validate(gm_countParm.m_first, gm_countParm.m_last, gm_countParm.m_step,
        gm_countParm.m_operation, gm_countParm.m_descending);

    gm_minStrideParm_32f.init("minStride_for_32f");
    gm_minStrideParm_32f.add(4);
    gm_minStrideParm_32f.add(8);
    gm_minStrideParm_64f.init("minStride_for_64f");
    gm_minStrideParm_64f.add(8);
    gm_minStrideParm_64f.add(16);

    dummy1 = bqParameter();
    dummy2 = bqParameter();
}

void regTestParameters()
{
    bqRegParm(gm_lengthParm);
    bqRegParm(gm_widthHeightParm);
    bqRegParm(gm_sizeParm);
    bqRegParm(gm_countParm);
    bqRegParm(gm_minStrideParm_32f);
    bqRegParm(gm_minStrideParm_64f);
    zqmInitTestParameters();
}

// ---------------------------------------------------------------------------
// Construction and name grammar

zqmTest::zqmTest(funcCall call, funcInit init, funcLoop loop, funcStat stat, bqString name,
    bqString sourcePath, bqString info)
        : zqTest(call, init, loop, stat, name, sourcePath, info)
{
}

zqmTest::~zqmTest()
{
    restoreParms();
}

// ---------------------------------------------------------------------------
// Shared parameters kept for one test

template <class P> zqmKeptParm& zqmTest::keep(P& parm)
{
    if (zqmKeptParm* already = kept(parm))
        return *already;
    m_keptParms.push_back(std::make_unique<zqmKeptParmOf<P>>(parm));
    return *m_keptParms.back();
}

zqmKeptParm* zqmTest::kept(bqParameter const& parm) const
{
    for (std::unique_ptr<zqmKeptParm> const& k : m_keptParms)
        if (&k->parm() == &parm)
            return k.get();
    return nullptr;
}

// No input may change the value: smaller operands than the function reads
// would let it read beyond them.
void zqmTest::narrowParm(bqIterator<unsigned>& parm, unsigned value)
{
    zqmKeptParm& k = keep(parm);
    k.m_narrowed = true;
    parm.init(bqString(parm.m_name));
    parm.add(value);
    parm.m_input = false;
}

void zqmTest::restoreParms()
{
    m_sharedInUse.clear();
    // Last kept first: each gets back the state it had before this test.
    while (!m_keptParms.empty())
        m_keptParms.pop_back();
}

template <class P> void zqmTest::useShared(P& parm)
{
    zqmStrideItr* stride = nullptr;
    if constexpr (std::is_same_v<P, zqmStrideItr>)
        stride = &parm;
    m_sharedInUse.push_back(
        {&parm, stride, [](zqmTest& test, bqParameter& p) { test.keep(static_cast<P&>(p)); }});
}

void zqmTest::parmsFromIstrm()
{
    bool const writeBack = g_istrm.getIniFile() != nullptr && g_istrm.isIniWrite();
    std::vector<bqString> commonServes;
    for (SharedInUse const& shared : m_sharedInUse) {
        bqParameter& parm = *shared.parm;
        // Still read by the test itself (no common read), or narrowed.
        if (parm.m_input)
            continue;
        zqmKeptParm const* k = kept(parm);
        if (k != nullptr && k->m_narrowed)
            continue;
        bqString const name = parm.m_name;
        // The common read took a stride under the name of the test that
        // happened to set it last: the items of this test's own name were
        // not looked at, and the other name's item does not hold here.
        bool const otherName = shared.stride != nullptr && !(shared.stride->m_readName == name);
        bool const otherItem = otherName && shared.stride->m_readFromItem;
        bool const readAgain = writeBack || g_istrm.hasSectionValue(name)
            || (otherName && (g_istrm.hasDataItem(name) || g_istrm.hasCommonValue(name)));
        if (!readAgain && !otherItem)
            continue;
        shared.keep(*this, parm);
        if (otherItem)
            shared.stride->dropReadItem();
        if (!readAgain)
            continue;
        parm.m_input = true;
        if (otherName)
            commonServes.push_back(name);
    }
    struct ServedOnlyHere {
        ~ServedOnlyHere() { g_istrm.setSharedNames({}); }
    } const servedOnlyHere;
    g_istrm.setSharedNames(commonServes);
    zqTest::parmsFromIstrm();
}

int zqmTest::compareFunc(bqTest const* other) const
{
    if (int r = compareKinds(other))
        return r;
    return zqmCompareFunc(m_funcName, other->m_funcName);
}

// The base name of the grammar, which the matrix order compares first.
bqString zqmTest::sortGroup() const
{
    bqString base, descr, type, layout;
    zqmParseFunction(m_funcName, base, descr, type, layout);
    return base;
}

int zqmTest::sortKind() const
{
    return zqTest::sortKind() + 1;
}

void zqmTest::parseFunction(bqString name, bqString& base, bqString& descr, bqString& type, bqString& layout)
{
    zqmParseFunction(name, base, descr, type, layout);
}

void zqmTest::parseDescr(bqString layout, zqmLayout& src, zqmLayout& dst)
{
    zqmParseDescr(layout, src, dst);
}

void zqmTest::parseObject(
    bqString descr, bool* isConst, bool* isVectorObj, bool* isArray, bool* isTransposed, unsigned* size)
{
    zqmParseObject(descr, isConst, isVectorObj, isArray, isTransposed, size);
}

void zqmTest::parseFunction()
{
    parseFunction(m_funcName, m_base, m_descr, m_typeStr, m_layoutStr);
    parseDescr(m_layoutStr, m_srcLayout, m_dstLayout);
    parseObject(m_descr, m_isConst, m_isVectorObj, m_isArray, m_isTransposed, m_objSize);
    deriveFlags();
}

// ---------------------------------------------------------------------------
// Start and end of a test

bool zqmTest::canStart()
{
    // Whatever a start left behind goes back first; then both size
    // parameters are kept as they are now, until flushStart.
    restoreParms();
    keep(gm_lengthParm);
    keep(gm_widthHeightParm);

    parseFunction();
    m_isQuad = isQuadMatrice();

    if (m_fixedSize != 0) {
        narrowParm(gm_lengthParm, m_fixedSize);
        narrowParm(gm_widthHeightParm, m_fixedSize);
    }

    if (m_isVector) {
        useShared(gm_lengthParm);
        m_parmList.append(&gm_lengthParm);
    } else if (m_isQuad) {
        useShared(gm_widthHeightParm);
        m_parmList.append(&gm_widthHeightParm);
    } else {
        useShared(gm_sizeParm);
        m_parmList.append(&gm_sizeParm);
    }

    regCountParm();
    regStrideParm();
    return true;
}

void zqmTest::flushStart()
{
    restoreParms();
}

void zqmTest::regCountParm()
{
    if (!m_useCount) {
        m_parmList.append(&dummy1);
        return;
    }
    useShared(gm_countParm);
    if (useDst())
        regCacheParm(gm_countParm, &gm_pDst, nullptr);
    else if (useSrcCount() == 1)
        regCacheParm(gm_countParm, &gm_pSrc, nullptr);
    else if (useSrcCount() > 1)
        regCacheParm(gm_countParm, &gm_pSrc1, nullptr);
    else
        m_parmList.append(&gm_countParm);
}

void zqmTest::regStrideParm()
{
    if (!m_useStride) {
        m_parmList.append(&dummy2);
        return;
    }
    bqString name(m_isPointer ? "stride0" : "stride2");
    gm_minStrideParm_32f.m_name = name;
    gm_minStrideParm_64f.m_name = name;
    zqmStrideItr& stride = m_type == zqType32f ? gm_minStrideParm_32f : gm_minStrideParm_64f;
    useShared(stride);
    m_parmList.append(&stride);
}

// ---------------------------------------------------------------------------
// Data of one parameter combination

bool zqmTest::initData()
{
    traced("setMatriceParms", [&] {
        setMatriceParms();
        return 0;
    });
    traced("initMatrices", [&] {
        initMatrices();
        return 0;
    });
    bool created = traced("createMatrices", [&] { return createMatrices(); });
    // A stop request may have cut the fills short: nothing further is built
    // on that data, and it is not measured.
    if (bqInterruptSignal() != 0)
        return false;
    if (created)
        traced("setStrides", [&] {
            setStrides();
            return 0;
        });
    return created;
}

void zqmTest::flushData()
{
    deleteMatrices();
}

void zqmTest::setMatriceParms()
{
    // Sizes come from unsigned parameters: a value beyond int is kept at
    // INT_MAX, whose data cannot be allocated, instead of wrapping to a
    // small (or negative) size.
    long long width, height;
    if (m_isVector) {
        width = gm_lengthParm.m_value;
        height = 1;
    } else if (m_isQuad) {
        width = height = gm_widthHeightParm.m_value;
    } else {
        width = gm_sizeParm.m_value.width;
        height = gm_sizeParm.m_value.height;
    }
    // A fixed-size function reads its fixed size whatever the parameters say.
    if (m_fixedSize != 0) {
        width = std::max<long long>(width, m_fixedSize);
        if (!m_isVector)
            height = std::max<long long>(height, m_fixedSize);
    }
    gm_width = gm_length = gm_widthHeight = clampToInt(width);
    gm_height = clampToInt(height);
    gm_count = m_useCount ? gm_countParm.m_value : 1;

    // A test without a stride parameter of its own places its elements at
    // the shared parameter's current value too: 0 (the element size) until a
    // test has stepped it, else the value that test left it on.  Its blocks
    // are laid out for that stride like any other.
    zqmStrideItr& stride = m_type == zqType32f ? gm_minStrideParm_32f : gm_minStrideParm_64f;
    gm_minStride = clampToInt(stride.m_value);
}

void zqmTest::initMatrices()
{
    // A constant has a single element: in the P layout it stays standard.
    auto layout
        = [&](int i) { return m_isConst[i] && m_srcLayout == zqmLayoutP ? zqmLayoutStd : m_srcLayout; };
    gm_pSrc.init(m_type, layout(0));
    gm_pSrc1.init(m_type, layout(0));
    gm_pSrc2.init(m_type, layout(1));
    gm_pSrc3.init(m_type, layout(2));
    gm_pDst.init(m_type, m_dstLayout);
    gm_pBuffer.init(m_type);
}

bool zqmTest::createMatrices()
{
    int const sources = useSrcCount();
    if (sources == 1 && !createSrcMatrice(gm_pSrc, 0))
        return false;
    if (sources > 1 && (!createSrcMatrice(gm_pSrc1, 0) || !createSrcMatrice(gm_pSrc2, 1)))
        return false;
    if (sources > 2 && !createSrcMatrice(gm_pSrc3, 2))
        return false;
    if (useDst() && !createDstMatrice(gm_pDst))
        return false;
    if (useBuffer()) {
        long long length = bufferSize();
        if (length == 0) {
            long long n = std::max(gm_width, gm_height);
            length = mulSaturated(mulSaturated(2LL * gm_count, n), n);
        }
        if (length > INT_MAX) {
            g_ostrm << msgError << "-- Memory error: can't allocate "
                    << mulSaturated(length, zqVector::item(gm_pBuffer.typeText())) << " bytes\n"
                    << msgEnd;
            return false;
        }
        if (!gm_pBuffer.createVector(static_cast<int>(length), -1))
            return false;
    }
    return true;
}

bool zqmTest::createSrcMatrice(zqmMatrice& m, int object)
{
    int const columns = m_isConst[object] ? 1 : m_isTransposed[object] ? gm_height : gm_width;
    int const rows = m_isVectorObj[object] ? 1 : m_isTransposed[object] ? gm_width : gm_height;
    int const count = m_isArray[object] ? gm_count : 1;
    return m.createMatrice(columns, rows, count, gm_minStride, -1);
}

bool zqmTest::createDstMatrice(zqmMatrice& m)
{
    int const n = std::max(gm_width, gm_height);
    return m.createMatrice(n, m_isVector ? 1 : n, gm_count, gm_minStride, -1);
}

void zqmTest::deleteMatrices()
{
    gm_pSrc.deleteMatrice();
    gm_pSrc1.deleteMatrice();
    gm_pSrc2.deleteMatrice();
    gm_pSrc3.deleteMatrice();
    gm_pDst.deleteMatrice();
    gm_pBuffer.deleteVector();
}

void zqmTest::setStrides()
{
    setStrides(gm_pSrc, gm_srcStride0, gm_srcStride1, gm_srcStride2);
    setStrides(gm_pSrc1, gm_src1Stride0, gm_src1Stride1, gm_src1Stride2);
    setStrides(gm_pSrc2, gm_src2Stride0, gm_src2Stride1, gm_src2Stride2);
    setStrides(gm_pSrc3, gm_src3Stride0, gm_src3Stride1, gm_src3Stride2);
    setStrides(gm_pDst, gm_dstStride0, gm_dstStride1, gm_dstStride2);
}

void zqmTest::setStrides(const zqmMatrice& m, unsigned& s0, unsigned& s1, unsigned& s2)
{
    s0 = static_cast<unsigned>(m.m_stride0);
    s1 = static_cast<unsigned>(m.m_stride1);
    s2 = static_cast<unsigned>(m.m_stride2);
}

bool zqmTest::isQuadMatrice()
{
    return m_isQuad;
}
int zqmTest::useSrcCount()
{
    return 1;
}
bool zqmTest::useDst()
{
    return true;
}
bool zqmTest::useBuffer()
{
    return false;
}
int zqmTest::bufferSize()
{
    return 0;
}

// ---------------------------------------------------------------------------
// Results per element

double zqmTest::getDivisor()
{
    return static_cast<double>(gm_width) * gm_height * gm_count;
}

bqString zqmTest::getUnit()
{
    return bqString("e");
}
