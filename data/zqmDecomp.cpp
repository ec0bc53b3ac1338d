#include "data/zqmDecomp.h"

#include "support/bqOStream.h"
#include "data/zqTest.h"
#include "data/zqmGrammar.h"
#include "data/zqmMatrice.h"
#include "support/bqRunSignals.h"
#include "tvkm.h"

bqString zqmGetDecompName(bqString name)
{
    bqString base, descr, type, layout;
    zqmParseFunction(name, base, descr, type, layout);
    int const pos = base.find("BackSubst");
    if (pos == bqString::npos)
        return bqString();
    base = base.substr(0, pos) + "Decomp";
    if (descr == bqString("mava")) {
        descr = "ma";
    } else {
        descr = "m";
        // A single matrix has no L form.
        if (layout == bqString("L"))
            layout = bqString();
    }
    bqString result = base + "_" + descr + "_" + type;
    if (!layout.isEmpty())
        result += bqString("_") + layout;
    return result;
}

namespace {

void printMatrice(char const* title, zqmMatrice const& m)
{
    // The matrix writes its (long) data text only when the stream shows it.
    bqString const separator("@@@@@@@@@@@@\n");
    g_ostrm << msgPerformance << separator << bqString(title);
    g_ostrm << m;
    g_ostrm << separator << msgEnd;
}

}  // namespace

bool zqmSetDecompMatrice(zqmMatrice& m)
{
    if (m.m_width != m.m_height)
        return false;
    int const n = m.m_width;
    int const count = m.m_count;

    zqmMatrice t(m.m_elemType, zqmLayoutStd);
    if (!t.createMatrice(n, n, count, 0, -1))
        return false;
    t.setData(SET_ZERO, 0, 0);
    for (int k = 0; k < count; ++k) {
        // Out-of-cache arrays hold millions of matrices: a stop request
        // leaves them part-made, and the combination is not measured.
        if (bqInterruptSignal() != 0)
            return true;
        double v = 1;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c <= r; ++c)
                t.setValue(c, r, k, v++);
    }

    // The strides describe every layout, so the standard form of the
    // product writes m through its data pointer whatever m's layout.
    bool const is32f = m.m_elemType == zqType32f;
    char const* function = is32f ? "tvkmMul_mata_32f" : "tvkmMul_mata_64f";
    TvkStatus status;
    if (is32f)
        status = tvkmMul_mata_32f(t.m_pData32f, t.m_stride0, t.m_stride1, t.m_stride2, n, n, t.m_pData32f,
            t.m_stride0, t.m_stride1, t.m_stride2, n, n, static_cast<Tvk32f*>(m.m_pData), m.m_stride0,
            m.m_stride1, m.m_stride2, count);
    else
        status = tvkmMul_mata_64f(t.m_pData64f, t.m_stride0, t.m_stride1, t.m_stride2, n, n, t.m_pData64f,
            t.m_stride0, t.m_stride1, t.m_stride2, n, n, static_cast<Tvk64f*>(m.m_pData), m.m_stride0,
            m.m_stride1, m.m_stride2, count);

    bqResult const code = zqTest::checkStatus(status, bqString(function));
    if (code > BQ_RES_WARNING)
        return false;
    printMatrice(" triangleMatrix:\n", t);
    printMatrice(" decompMatrix:\n", m);
    return true;
}
