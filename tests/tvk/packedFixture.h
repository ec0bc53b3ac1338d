// Packed fixed-size operands of the 3D functions (vectors and 4x4
// matrices, elements consecutive) in storage misaligned by one byte.
#pragma once

#include <array>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "tvkcore.h"

struct Packed {
    std::vector<unsigned char> raw;
    explicit Packed(int elements) : raw(elements * sizeof(Tvk32f) + 1, 0) { }
    Packed(std::initializer_list<float> values) : Packed(int(values.size()))
    {
        int i = 0;
        for (float v : values)
            set(i++, v);
    }
    Tvk32f* p() { return reinterpret_cast<Tvk32f*>(raw.data() + 1); }
    float get(int i) const
    {
        float v;
        std::memcpy(&v, raw.data() + 1 + i * sizeof(float), sizeof v);
        return v;
    }
    void set(int i, float v) { std::memcpy(raw.data() + 1 + i * sizeof(float), &v, sizeof v); }
    int size() const { return int((raw.size() - 1) / sizeof(float)); }
};

// A 4x4 matrix, row-major, packed.
inline Packed packedM4(const std::array<float, 16>& m)
{
    Packed p(16);
    for (int i = 0; i < 16; ++i)
        p.set(i, m[i]);
    return p;
}
