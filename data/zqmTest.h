// zqmTest: the base of the matrix-library tests.  The test's function name
// says which operands the function takes, their element type and layout;
// from it the test chooses its size, count and stride parameters and, for
// every parameter combination, builds the operands in the shared matrix
// globals (data/zqmGlobals.h) that the suites' call wrappers read.
#pragma once
#include <memory>
#include <vector>

#include "data/zqTest.h"
#include "data/zqType.h"
#include "data/zqmLayout.h"
#include "data/zqmGlobals.h"
#include "data/zqmGrammar.h"

// Keeps one shared parameter for the length of one test: saves its whole
// state (values, current value, position, name) when made and puts it back
// when it ends.  A narrowed parameter holds a single value that no input may
// change; a parameter that the test reads again for itself (parmsFromIstrm)
// is kept the same way, so that the next test finds the shared value again.
class zqmKeptParm {
public:
    virtual ~zqmKeptParm() = default;
    virtual bqParameter& parm() const = 0;
    bool m_narrowed = false;
};

template <class P> class zqmKeptParmOf : public zqmKeptParm {
public:
    explicit zqmKeptParmOf(P& parm) : m_parm(parm), m_saved(parm) { }
    ~zqmKeptParmOf() override { m_parm = m_saved; }
    zqmKeptParmOf(zqmKeptParmOf const&) = delete;
    zqmKeptParmOf& operator=(zqmKeptParmOf const&) = delete;
    bqParameter& parm() const override { return m_parm; }

private:
    P& m_parm;
    P const m_saved;
};

// The parsed-name fields (base, descriptor objects, layouts, type and the
// flags derived from them) are those of zqmNameShape.
class zqmTest : public zqTest, public zqmNameShape {
public:
    zqmTest(funcCall call, funcInit init, funcLoop loop, funcStat stat, bqString name, bqString sourcePath,
        bqString info);
    ~zqmTest() override;

    // ---- overrides of bqTest ----
    int compareFunc(bqTest const* other) const override;
    bool canStart() override;
    void flushStart() override;
    bool initData() override;
    void flushData() override;
    double getDivisor() override;
    bqString getUnit() override;
    bool isHotLine() override;
    bqString sortGroup() const override;
    int sortKind() const override;

    // ---- added virtual operations, in dispatch order ----
    // Sets every field below from the test's own function name.
    virtual void parseFunction();
    virtual void parseDescr(bqString layout, zqmLayout& src, zqmLayout& dst);
    virtual void parseObject(
        bqString descr, bool* isConst, bool* isVectorObj, bool* isArray, bool* isTransposed, unsigned* size);
    virtual void regCountParm();
    virtual void regStrideParm();
    virtual void setMatriceParms();
    virtual void initMatrices();
    virtual bool createMatrices();
    virtual void deleteMatrices();
    virtual bool createSrcMatrice(zqmMatrice& m, int object);
    virtual bool createDstMatrice(zqmMatrice& m);
    virtual void setStrides();
    virtual void setStrides(const zqmMatrice& m, unsigned& s0, unsigned& s1, unsigned& s2);
    virtual bool isQuadMatrice();
    // 0 no source, 1 gm_pSrc, 2 gm_pSrc1 and gm_pSrc2, 3 also gm_pSrc3.
    virtual int useSrcCount();
    virtual bool useDst();
    virtual bool useBuffer();
    // Buffer length in elements; 0 means 2 x gm_count x max(gm_width, gm_height)^2.
    virtual int bufferSize();

    // The grammar on any name: base, descriptor, type and layout texts.
    static void parseFunction(
        bqString name, bqString& base, bqString& descr, bqString& type, bqString& layout);

    // Narrows a shared size parameter to one value for this test; the
    // parameter is itself again when the test's start ends (flushStart),
    // which the engine runs also when the test ends by an exception.
    void narrowParm(bqIterator<unsigned>& parm, unsigned value);

    // The shared parameters are read once for all tests; a key of this
    // test's own INI section reads such a parameter again for this test
    // alone (a -d item still wins), and an INI write-back records in the
    // section the values this test uses.  A stride, whose name depends on
    // the test, is read again under this test's name wherever the common
    // read looked under another one: from a -d item, the test's section or
    // the common section, in that order.
    void parmsFromIstrm() override;

private:
    // The shared parameter to hand back, made no later than it changes.
    template <class P> zqmKeptParm& keep(P& parm);
    zqmKeptParm* kept(bqParameter const& parm) const;
    // Gives every kept parameter its saved state back.
    void restoreParms();
    // Notes a shared parameter that this test iterates.
    template <class P> void useShared(P& parm);

    struct SharedInUse {
        bqParameter* parm;
        zqmStrideItr* stride;  // parm, when it is a stride; else null
        void (*keep)(zqmTest&, bqParameter&);
    };

    std::vector<std::unique_ptr<zqmKeptParm>> m_keptParms;
    std::vector<SharedInUse> m_sharedInUse;
};

// Declares the common matrix parameters with their default values; the
// session calls it once (it is registered at start-up).
void regTestParameters();
// The value part of regTestParameters: every matrix parameter back to its
// defaults, nothing registered.
void zqmInitTestParameters();
