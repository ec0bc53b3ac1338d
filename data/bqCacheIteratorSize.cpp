#include "data/bqCacheIteratorSize.h"

#include <climits>

#include "engine/bqDefault.h"

namespace {

// side shifted left (n > 0) or arithmetically right; -1 when it leaves int.
long long shifted(int side, int n)
{
    if (n >= 0) {
        if (n >= 32)
            return -1;
        long long v = (long long)side << n;
        return v > INT_MAX ? -1 : v;
    }
    return -n >= 32 ? 0 : side >> -n;
}

}  // namespace

bqCacheIteratorSize::bqCacheIteratorSize(bqParameter& parm, bqObject* object, ResizeFunc resize)
        : bqCacheIterator(parm, object, resize)
{
}

bqCacheIteratorSize::~bqCacheIteratorSize() { }

bool bqCacheIteratorSize::setNewValueToParm(int size, int target, bool step)
{
    bqDefault_NSC<TvkiSize>* parm = dynamic_cast<bqDefault_NSC<TvkiSize>*>(m_parm);
    if (parm == nullptr)
        return false;
    TvkiSize s = parm->value();
    if (!updateValue(s, size, target, step))
        return false;
    parm->m_value.width = s.width;
    parm->m_value.height = s.height;
    return true;
}

bool bqCacheIteratorSize::updateValue(TvkiSize& size, int bytes, int target, bool step)
{
    // Without a size and a target no power of two reaches the window.
    if (bytes <= 0 || target <= 0 || size.width <= 0 || size.height <= 0)
        return false;
    int nW = 0, nH = 0;
    if (step) {
        if (bytes < target) {
            if (size.width <= size.height)
                nW = 1;
            else
                nH = 1;
        } else if (size.width > size.height) {
            nW = -1;
        } else {
            nH = -1;
        }
    } else {
        // Both loops end: bytes and target are positive ints, so doubling
        // passes the target within 32 steps and halving reaches 0.
        long long b = bytes;
        while (b <= target) {
            if (nW <= nH)
                ++nW;
            else
                ++nH;
            b *= 2;
        }
        while (b >= target) {
            if (nH < nW)
                --nW;
            else
                --nH;
            b /= 2;
        }
    }
    long long w = shifted(size.width, nW), h = shifted(size.height, nH);
    if (w <= 0 || h <= 0)
        return false;
    size.width = (int)w;
    size.height = (int)h;
    return true;
}
