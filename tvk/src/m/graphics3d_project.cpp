// Points projected to the viewport through world, view and projection
// matrices, and viewport points taken back.  The product of the three
// matrices and its inverse are formed in double: with entries of the size
// the benchmark uses, the determinant of the product leaves the float range.
#include <Eigen/Dense>

#include "fixed.h"
#include "tvkm.h"

namespace tvkm {
namespace {

using View = Strided<Tvk32f>;
using Matrix4 = Eigen::Matrix<double, 4, 4, Eigen::RowMajor>;
using Row4 = Eigen::Matrix<double, 1, 4>;

struct Viewport {
    double width, height, zMin, zMax;
    bool valid() const
    {
        return width != 0 && height != 0 && zMax != zMin && std::isfinite(width) && std::isfinite(height)
            && std::isfinite(zMin) && std::isfinite(zMax);
    }
};

// (x, y, z, 1) x m divided by its w.
bool throughMatrix(const Matrix4& m, const VecD<3>& p, VecD<3>& out)
{
    const Row4 h = Row4(p[0], p[1], p[2], 1) * m;
    if (h[3] == 0 || !std::isfinite(h[3]))
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = h[i] / h[3];
    return true;
}

// Normalised device coordinates (x, y in -1..1, z in 0..1) to the viewport
// and back.
VecD<3> toViewport(const VecD<3>& n, const Viewport& v)
{
    return {(n[0] + 1) * 0.5 * v.width, (1 - n[1]) * 0.5 * v.height, v.zMin + n[2] * (v.zMax - v.zMin)};
}
VecD<3> fromViewport(const VecD<3>& s, const Viewport& v)
{
    return {2 * s[0] / v.width - 1, 1 - 2 * s[1] / v.height, (s[2] - v.zMin) / (v.zMax - v.zMin)};
}

Matrix4 loadMatrix(const View& v)
{
    const VecF<16> m = loadF<16>(fixedPacked(v));
    return Eigen::Map<const Eigen::Matrix<float, 4, 4, Eigen::RowMajor>>(m.data()).cast<double>();
}

TvkStatus project(const View& w, const View& vw, const View& pr, const View& src, const View& dst, int count,
    Viewport port, bool inverse)
{
    if (TvkStatus s = checkAll(w, vw, pr, src, dst))
        return s;
    if (count <= 0)
        return tvkStsCountErr;
    // Only the way back divides by the viewport's extent.
    if (inverse && !port.valid())
        return tvkStsBadArgErr;
    Matrix4 m = loadMatrix(w) * loadMatrix(vw) * loadMatrix(pr);
    if (inverse) {
        // A singular product has no way back.
        if (!m.allFinite())
            return tvkStsSingularErr;
        Matrix4 inv;
        bool invertible = false;
        m.computeInverseWithCheck(inv, invertible, 0.0);
        if (!invertible || !inv.allFinite())
            return tvkStsSingularErr;
        m = inv;
    }
    for (int k = 0; k < count; ++k) {
        const VecD<3> p = widen<3>(loadF<3>(fixedPacked(src), k));
        VecD<3> out;
        if (!throughMatrix(m, inverse ? fromViewport(p, port) : p, out))
            return tvkStsDivByZeroErr;
        storeF<3>(fixedPacked(dst), narrow<3>(inverse ? out : toViewport(out, port)), k);
    }
    return tvkStsNoErr;
}

}  // namespace
}  // namespace tvkm

using namespace tvkm;

#define TVKM_PROJECTION(name, inverse)                                                                 \
    extern "C" TVK_API TVKM_3D_PROJECT_SIG(name, m4v3, f)                                              \
    {                                                                                                  \
        return project(fixedView(world, 4), fixedView(view, 4), fixedView(proj, 4), fixedView(src, 3), \
            fixedView(dst, 3), 1, {width, height, zMin, zMax}, inverse);                               \
    }                                                                                                  \
    extern "C" TVK_API TVKM_3D_PROJECT_SIG(name, m4v3a, fa)                                            \
    {                                                                                                  \
        return project(fixedView(world, 4), fixedView(view, 4), fixedView(proj, 4),                    \
            fixedArrayView(src, srcStride0), fixedArrayView(dst, dstStride0), count,                   \
            {width, height, zMin, zMax}, inverse);                                                     \
    }

TVKM_PROJECTION(Project, false)
TVKM_PROJECTION(Unproject, true)
