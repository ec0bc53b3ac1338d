// Builds matrix-array operands of the matrix library in its three layouts,
// in deliberately misaligned storage, for comparison with plain references.
#pragma once

#include <cstring>
#include <memory>
#include <random>
#include <vector>

// count matrices of width x height elements of T.  The data start `shift`
// bytes past an aligned address and elements sit `elemStride` bytes apart.
template <class T> struct TestArray {
    enum Layout { Standard, PerElement, PerMatrix };
    Layout layout;
    int width, height, count;
    int s0 = 0, s1 = 0, s2 = 0;
    std::vector<unsigned char> storage;
    unsigned char* data = nullptr;
    std::vector<T*> ptrs;                   // pointer array of the P and L layouts
    std::vector<unsigned char> ptrStorage;  // misaligned copy of ptrs
    T** ptrArray = nullptr;

    TestArray(Layout l, int w, int h, int n, int elemStride, int shift)
            : layout(l), width(w), height(h), count(n)
    {
        const int e = elemStride;
        if (l == PerElement) {
            s0 = e;
            s2 = n * e + 3;  // padding that no reader may assume away
            s1 = w * s2 + 5;
        } else {
            s2 = e;
            s1 = w * e + 7;
            s0 = h * s1 + 9;
        }
        const size_t bytes = l == PerElement ? size_t(h) * s1 : size_t(n) * s0;
        storage.assign(bytes + 64 + sizeof(T), 0);
        data = storage.data() + shift;
        if (l == PerElement)
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c)
                    ptrs.push_back(reinterpret_cast<T*>(data + r * s1 + c * s2));
        if (l == PerMatrix)
            for (int k = 0; k < n; ++k)
                ptrs.push_back(reinterpret_cast<T*>(data + k * s0));
        // The pointer array itself is misaligned as well.
        ptrStorage.assign(ptrs.size() * sizeof(T*) + 1, 0);
        if (!ptrs.empty())
            std::memcpy(ptrStorage.data() + 1, ptrs.data(), ptrs.size() * sizeof(T*));
        ptrArray = reinterpret_cast<T**>(ptrStorage.data() + 1);
    }
    unsigned char* addr(int k, int r, int c) const
    {
        return data + size_t(k) * s0 + size_t(r) * s1 + size_t(c) * s2;
    }
    T get(int k, int r, int c) const
    {
        T v;
        std::memcpy(&v, addr(k, r, c), sizeof v);
        return v;
    }
    void set(int k, int r, int c, T v) { std::memcpy(addr(k, r, c), &v, sizeof v); }
    void fillRandom(unsigned seed)
    {
        std::mt19937 g(seed);
        std::uniform_real_distribution<double> d(-10, 10);
        for (int k = 0; k < count; ++k)
            for (int r = 0; r < height; ++r)
                for (int c = 0; c < width; ++c)
                    set(k, r, c, T(d(g)));
    }
    T* p() const { return reinterpret_cast<T*>(data); }
    const T** pa() const { return const_cast<const T**>(ptrArray); }
};

// An operand builder for a table's shaping function: (layout, width,
// height, count, index of the operand) -> the operand in that layout with
// elements elemStride bytes apart, operand i starting shift + i bytes past
// an aligned address.
template <class T> auto operandsAt(int elemStride, int shift)
{
    return [=](typename TestArray<T>::Layout l, int width, int height, int count, int i) {
        return std::make_unique<TestArray<T>>(l, width, height, count, elemStride, shift + i);
    };
}
