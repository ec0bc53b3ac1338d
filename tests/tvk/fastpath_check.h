// Checks that the fast paths of the standard layout agree with the generic
// kernels: the packed operands (element stride = element size) take the
// fast path, the same values with a larger element stride the generic one.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "operand_args.h"
#include "operand_fixture.h"
#include "tvkcore.h"

// The element sizes of the two runs: packed, and strided past the packing.
template <class T> constexpr int kPackedStride = int(sizeof(T));
template <class T> constexpr int kGenericStride = int(sizeof(T)) + 4;

// Every element of the two destinations, compared exactly.
template <class T> void expectSameValues(const TestArray<T>& fast, const TestArray<T>& generic)
{
    ASSERT_EQ(fast.count, generic.count);
    for (int k = 0; k < fast.count; ++k)
        for (int r = 0; r < fast.height; ++r)
            for (int c = 0; c < fast.width; ++c)
                ASSERT_EQ(fast.get(k, r, c), generic.get(k, r, c)) << "at " << k << "," << r << "," << c;
}

// The fixed orders 2 to 6, larger ones and W != H, count > 1.
struct FastPathCase {
    int width, height, count;
};
inline const FastPathCase kFastPathCases[]
    = {{2, 2, 3}, {3, 3, 2}, {4, 4, 3}, {5, 5, 2}, {6, 6, 3}, {7, 7, 2}, {9, 9, 1}, {3, 5, 3}, {10, 4, 2}};

// Every form of a family's table whose operands all have the standard
// layout, on every case: operands built by make(form, case, element
// stride, shift) with the same values, packed at one byte past alignment
// and strided, give exactly the same destination (o.d), and the packed
// call raises no flag but inexact.
template <class T, class Form, class Make>
void expectPackedAgreesWithGeneric(const std::vector<Form>& forms, Make make)
{
    const auto standard = TestArray<T>::Standard;
    for (const Form& f : forms) {
        if (f.layoutA != standard || f.layoutB != standard || f.layoutD != standard)
            continue;
        for (const FastPathCase& c : kFastPathCases) {
            SCOPED_TRACE(
                ::testing::Message() << f.name << " " << c.width << "x" << c.height << " count " << c.count);
            auto fast = make(f, c, kPackedStride<T>, 1);
            auto generic = make(f, c, kGenericStride<T>, 2);
            TvkStatus status = tvkStsErr;
            EXPECT_EQ(unexpectedFlags([&] { status = f.call(fast); }), 0);
            ASSERT_EQ(status, tvkStsNoErr);
            ASSERT_EQ(f.call(generic), tvkStsNoErr);
            expectSameValues(*fast.d, *generic.d);
        }
    }
}
