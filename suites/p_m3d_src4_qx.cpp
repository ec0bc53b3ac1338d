// The 3D functions of four vector sources: Hermite and Catmull-Rom
// interpolation.  The matrix globals hold three sources; the fourth is the
// suite's own.
#define ZQ_SUITE_SOURCE "sources/tvkm/perf/p_m3d_src4_qx"
#include "suites/zqSuite.h"

#include "data/zqmTest.h"

ZQ_SUITE_HOOKS();

namespace {

zqmMatrice pSrc4(zqType32f, zqmLayoutStd);

// The base's three sources and destination, then the fourth source shaped
// like the third, its values continuing the base's random sequence.
class zqm3d_Src4 : public zqmTest {
public:
    using zqmTest::zqmTest;
    bool createMatrices() override
    {
        if (!zqmTest::createMatrices())
            return false;
        pSrc4.init(m_type, m_srcLayout);
        return createSrcMatrice(pSrc4, 2);
    }
    void deleteMatrices() override
    {
        zqmTest::deleteMatrices();
        pSrc4.deleteMatrice();
    }
    int useSrcCount() override { return 3; }
};

}  // namespace

#define SRC4_R(T, LS, LD, a, b, c)                                                                  \
    ZQ_GROUP(a, LS, src1, T), ZQ_GROUP(a, LS, src2, T), ZQ_GROUP(a, LS, src3, T), pSrc4.m_pData##T, \
        ZQ_G_fixed_S(dst, T)

#define ZQ_SUITE_CLASS zqm3d_Src4
ZQ_SUITE_ROW(SRC4_R, Hermite, v2, , , 32f, S, 0.3f)
ZQ_SUITE_ROW(SRC4_R, Hermite, v3, , , 32f, S, 0.3f)
ZQ_SUITE_ROW(SRC4_R, Hermite, v4, , , 32f, S, 0.3f)
ZQ_SUITE_ROW(SRC4_R, InterpolationCatmullRom, v2, , , 32f, S, 0.3f)
ZQ_SUITE_ROW(SRC4_R, InterpolationCatmullRom, v3, , , 32f, S, 0.3f)
ZQ_SUITE_ROW(SRC4_R, InterpolationCatmullRom, v4, , , 32f, S, 0.3f)
