#include "data/zqmGenerators.h"

#include <algorithm>
#include <cmath>

#include "data/zqTest.h"
#include "support/bqRunSignals.h"
#include "tvkm.h"

namespace {

constexpr double kFullTurn = 6.28318;

// A one-element 64f vector that draws uniform numbers from the shared seed.
class Draw {
public:
    Draw() : m_v(zqType64f) { m_ok = m_v.createVector(1, -1); }
    bool ok() const { return m_ok; }
    double operator()(double a, double b)
    {
        m_v.setRandom(a, b);
        return m_v.getIndex(0);
    }

private:
    zqVector m_v;
    bool m_ok;
};

// Integer part of a draw in [0, n), kept inside [0, n - 1] against rounding.
int drawIndex(Draw& draw, int n)
{
    int i = (int)draw(0, n);
    return std::clamp(i, 0, n - 1);
}

// Millions of matrices of out-of-cache data take long to make: a stop
// request leaves them part-made, and the combination is not measured.
bool stopRequested()
{
    return bqInterruptSignal() != 0;
}

bool isSquare(const zqmMatrice& m)
{
    return m.m_width == m.m_height && m.m_width > 0 && m.m_pData != nullptr;
}

void setDiagonal(zqmMatrice& m, int index, int n, double v)
{
    for (int j = 0; j < n; ++j)
        m.setValue(j, j, index, v);
}

void rotate(zqmMatrice& m, int index, int p, double t)
{
    double c = std::cos(t), s = std::sin(t);
    m.setValue(p, p, index, c);
    m.setValue(p + 1, p, index, s);
    m.setValue(p + 1, p + 1, index, c);
    m.setValue(p, p + 1, index, -s);
}

bool createWork(zqmMatrice& m, int width, int height, int count)
{
    return m.createMatrice(width, height, count, 0, -1);
}

// dst := a x b for square 64f standard matrices of side n (matrix ia of a,
// ib of b).  The library multiplies by the transpose of its second operand,
// so b is handed over with its row and element strides exchanged.
bool multiply(zqmMatrice& a, int ia, zqmMatrice& b, int ib, zqmMatrice& dst, int n)
{
    const Tvk64f* pa = static_cast<const Tvk64f*>(a.getPointerAt(0, 0, ia));
    const Tvk64f* pb = static_cast<const Tvk64f*>(b.getPointerAt(0, 0, ib));
    TvkStatus status = tvkmMul_mata_64f(pa, a.m_stride0, a.m_stride1, a.m_stride2, n, n, pb, b.m_stride0,
        b.m_stride2, b.m_stride1, n, n, dst.m_pData64f, dst.m_stride0, dst.m_stride1, dst.m_stride2, 1);
    return zqTest::checkStatus(status, bqString("tvkmMul_mata_64f")) <= BQ_RES_WARNING;
}

void copyMatrix(const zqmMatrice& src, int is, zqmMatrice& dst, int id, int n)
{
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            dst.setValue(c, r, id, src.getValue(c, r, is));
}

// Divides the diagonal by the n-th root of product / det.  A negative ratio
// has no real even root: its magnitude is used and one sign turned, which
// keeps every magnitude and gives the product det.  False when the product
// is 0 or not finite, so that no scaling can reach det.
bool scaleDiagonal(zqmMatrice& m, int index, int n, double det)
{
    double product = 1;
    for (int j = 0; j < n; ++j)
        product *= m.getValue(j, j, index);
    double ratio = product / det;
    if (ratio == 0 || !std::isfinite(ratio))
        return false;
    double s = std::pow(std::fabs(ratio), 1.0 / n);
    for (int j = 0; j < n; ++j)
        m.setValue(j, j, index, m.getValue(j, j, index) / s);
    if (ratio < 0)
        m.setValue(0, 0, index, -m.getValue(0, 0, index));
    return true;
}

}  // namespace

void zqmTransposeInto(const zqmMatrice& src, zqmMatrice& dst)
{
    int n = std::min({src.m_width, src.m_height, dst.m_width, dst.m_height});
    int count = std::min(src.m_count, dst.m_count);
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = j; k < n; ++k) {
                double a = src.getValue(j, k, i);
                double b = src.getValue(k, j, i);
                dst.setValue(j, k, i, b);
                dst.setValue(k, j, i, a);
            }
}

bool setOrthogonalMatrice(zqmMatrice& m)
{
    if (!isSquare(m))
        return false;
    const int n = m.m_width;
    m.setData(SET_ZERO, 0, 0);
    Draw index;
    zqVector::m_seed = 33;
    Draw angle;
    zqVector::m_seed = 44;
    if (!index.ok() || !angle.ok())
        return false;
    for (int k = 0; k < m.m_count; ++k) {
        if (stopRequested())
            break;
        setDiagonal(m, k, n, 1);
        if (n > 1) {
            int p = drawIndex(index, n - 1);
            double t = angle(0, kFullTurn);
            rotate(m, k, p, t);
        }
    }
    return true;
}

bool setGeneralOrthogonalMatrice(zqmMatrice& m)
{
    if (!isSquare(m))
        return false;
    const int n = m.m_width;
    m.setData(SET_ZERO, 0, 0);
    Draw angle;
    zqVector::m_seed = 55;
    if (!angle.ok())
        return false;
    const int rotations = n > 1 ? n - 1 : 1;
    zqmMatrice g(zqType64f, zqmLayoutStd), p(zqType64f, zqmLayoutStd), q(zqType64f, zqmLayoutStd);
    if (!createWork(g, n, n, rotations) || !createWork(p, n, n, 1) || !createWork(q, n, n, 1))
        return false;
    g.setData(SET_ZERO, 0, 0);
    p.setData(SET_ZERO, 0, 0);
    q.setData(SET_ZERO, 0, 0);
    for (int k = 0; k < m.m_count; ++k) {
        if (stopRequested())
            break;
        for (int r = 0; r < rotations; ++r) {
            setDiagonal(g, r, n, 1);
            if (n > 1)
                rotate(g, r, r, angle(0, kFullTurn));
        }
        if (rotations < 2) {
            copyMatrix(g, 0, m, k, n);
            continue;
        }
        if (!multiply(g, 0, g, 1, p, n))
            return false;
        for (int j = 2; j < rotations; ++j) {
            if (!multiply(p, 0, g, j, q, n))
                return false;
            copyMatrix(q, 0, p, 0, n);
        }
        copyMatrix(p, 0, m, k, n);
    }
    return true;
}

bool setCondDiagonalMatrice(zqmMatrice& m, double a, double b, double det)
{
    const int n = std::min(m.m_width, m.m_height);
    if (n <= 0 || m.m_pData == nullptr)
        return false;
    m.setData(SET_ZERO, 0, 0);
    Draw v1;
    zqVector::m_seed = 66;
    Draw v2;
    zqVector::m_seed = 77;
    Draw v3;
    zqVector::m_seed = 88;
    if (!v1.ok() || !v2.ok() || !v3.ok())
        return false;
    bool scaled = true;
    for (int k = 0; k < m.m_count; ++k) {
        if (stopRequested())
            break;
        for (int j = 0; j < n; ++j) {
            double d = v1(a, b);
            if (std::fmod(std::trunc(d), 2.0) == 0)
                d = -d;
            m.setValue(j, j, k, d);
        }
        if (n == 2) {
            int p = (int)v2(0, 1) == 0 ? 0 : 1;
            m.setValue(p, p, k, p == 0 ? a : -a);
            m.setValue(1 - p, 1 - p, k, p == 0 ? -b : b);
        } else if (n > 2) {
            int p = drawIndex(v2, n - 1);
            int q = drawIndex(v3, n - 1);
            // With at least two places to choose from a new draw soon
            // differs; the bound only keeps a broken generator from hanging.
            for (int tries = 0; q == p && tries < 1000; ++tries)
                q = drawIndex(v3, n - 1);
            if (q == p)
                q = (p + 1) % (n - 1);
            m.setValue(p, p, k, a);
            m.setValue(q, q, k, b);
        }
        if (det != 0 && !scaleDiagonal(m, k, n, det))
            scaled = false;
    }
    return scaled;
}

bool setConditionalMatrice(zqmMatrice& m, double a, double b, double det, zqmDataType kind)
{
    const int w = m.m_width, h = m.m_height, count = m.m_count;
    if (w <= 0 || h <= 0 || count <= 0 || m.m_pData == nullptr)
        return false;
    zqmMatrice u(zqType64f, zqmLayoutStd), s(zqType64f, zqmLayoutStd), v(zqType64f, zqmLayoutStd);
    if (!createWork(u, h, h, count) || !createWork(s, w, h, count) || !createWork(v, w, w, count))
        return false;
    bool single = kind == 1 || kind == 3;
    bool ok = single ? setOrthogonalMatrice(u) && setOrthogonalMatrice(v)
                     : setGeneralOrthogonalMatrice(u) && setGeneralOrthogonalMatrice(v);
    if (!setCondDiagonalMatrice(s, a, b, det))
        ok = false;
    zqmMatrice t(m.m_elemType, zqmLayoutStd);
    if (!ok || !createWork(t, w, h, count))
        return false;
    if (kind == 2 || kind == 3)
        zqmTransposeInto(u, v);
    else
        zqmTransposeInto(v, v);
    for (int k = 0; k < count; ++k) {
        if (stopRequested())
            break;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                double sum = 0;
                for (int l = 0; l < h; ++l)
                    sum += u.getValue(l, r, k) * s.getValue(c, l, k);
                t.setValue(c, r, k, sum);
            }
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                double sum = 0;
                for (int l = 0; l < w; ++l)
                    sum += t.getValue(l, r, k) * v.getValue(c, l, k);
                m.setValue(c, r, k, sum);
            }
    }
    return true;
}
