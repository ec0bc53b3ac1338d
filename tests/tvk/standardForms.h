// Standard-layout operands in the three forms that lead the library down
// its different paths: elements padded apart (the generic kernels), packed
// rows with gaps between rows and matrices (rows of a compile-time length),
// and all elements in one packed run.  Every form starts one byte past an
// aligned address.  A fast path must give the generic kernel's results bit
// for bit and write nothing but the result's elements.  fillHarnessLike
// (operandArgs.h) fills by logical position, so one seed gives the same
// values in every form.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "operandArgs.h"
#include "operandFixture.h"
#include "tvkcore.h"

enum class OperandForm { Padded, PackedRows, Run };
constexpr OperandForm kFastForms[] = {OperandForm::PackedRows, OperandForm::Run};

inline const char* formName(OperandForm f)
{
    return f == OperandForm::Padded    ? "padded elements"
        : f == OperandForm::PackedRows ? "packed rows"
                                       : "one run";
}

// A byte that no element of the tests' data begins with as a whole: what a
// store outside the result would overwrite.
constexpr unsigned char kMarker = 0xA5;

// A standard operand of count matrices of width x height elements in form f,
// its storage filled with the marker.
template <class T>
std::unique_ptr<TestArray<T>> standardOperand(OperandForm f, int width, int height, int count)
{
    const int e = f == OperandForm::Padded ? int(sizeof(T)) + 1 : int(sizeof(T));
    auto x = std::make_unique<TestArray<T>>(TestArray<T>::Standard, width, height, count, e, 1);
    if (f == OperandForm::Run) {
        x->s1 = width * e;
        x->s0 = height * x->s1;
    }
    std::fill(x->storage.begin(), x->storage.end(), kMarker);
    return x;
}

// The first element in which got and want differ in any bit, "" if none.
template <class T> std::string firstDifference(const TestArray<T>& got, const TestArray<T>& want)
{
    for (int k = 0; k < want.count; ++k)
        for (int r = 0; r < want.height; ++r)
            for (int c = 0; c < want.width; ++c) {
                const T g = got.get(k, r, c), w = want.get(k, r, c);
                if (std::memcmp(&g, &w, sizeof(T)) != 0) {
                    std::ostringstream s;
                    s << "element (" << k << ", " << r << ", " << c << "): " << g << " instead of " << w;
                    return s.str();
                }
            }
    return "";
}

// Whether every byte of x's storage outside its elements still holds the
// marker.
template <class T> bool onlyElementsWritten(const TestArray<T>& x)
{
    std::vector<bool> element(x.storage.size(), false);
    for (int k = 0; k < x.count; ++k)
        for (int r = 0; r < x.height; ++r)
            for (int c = 0; c < x.width; ++c) {
                const size_t at = size_t(x.addr(k, r, c) - x.storage.data());
                std::fill_n(element.begin() + at, sizeof(T), true);
            }
    for (size_t i = 0; i < x.storage.size(); ++i)
        if (!element[i] && x.storage[i] != kMarker)
            return false;
    return true;
}

// The status of call; floating-point flags other than inexact that it
// raises are a failure.
template <class F> TvkStatus callRaisingOnlyInexact(F&& call)
{
    TvkStatus s = tvkStsErr;
    EXPECT_EQ(unexpectedFlags([&] { s = call(); }), 0) << "flags beyond inexact";
    return s;
}

// resultIn(form) builds the operands in that form from the same values,
// calls the function and answers its destination.  The packed forms must
// agree with the padded one bit for bit and leave the gaps alone.
template <class T, class F> void expectFastFormsAgree(F&& resultIn)
{
    const std::unique_ptr<TestArray<T>> generic = resultIn(OperandForm::Padded);
    ASSERT_TRUE(generic);
    for (OperandForm f : kFastForms) {
        SCOPED_TRACE(formName(f));
        const std::unique_ptr<TestArray<T>> fast = resultIn(f);
        ASSERT_TRUE(fast);
        EXPECT_EQ(firstDifference(*fast, *generic), "");
        EXPECT_TRUE(onlyElementsWritten(*fast)) << "a store outside the result";
    }
}

// The fixed orders 2 to 6, larger ones and W != H, count > 1.
struct FastPathCase {
    int width, height, count;
};
inline const FastPathCase kFastPathCases[]
    = {{2, 2, 3}, {3, 3, 2}, {4, 4, 3}, {5, 5, 2}, {6, 6, 3}, {7, 7, 2}, {9, 9, 1}, {3, 5, 3}, {10, 4, 2}};

// An operand builder for a table's shaping function: (layout, width,
// height, count, index of the operand) -> the operand in form f, whatever
// the layout (the rows it serves are standard).
template <class T> auto operandsIn(OperandForm f)
{
    return [f](typename TestArray<T>::Layout, int width, int height, int count, int) {
        return standardOperand<T>(f, width, height, count);
    };
}

// Every row of a family's table whose operands all have the standard layout
// (layoutA, layoutB, layoutD), on every case: make(row, case, form) builds
// the row's operands in that form from the same values, row.call on them
// must succeed, and its destination (o.d) must agree with the padded one.
template <class T, class Row, class Make>
void expectStandardRowsAgree(const std::vector<Row>& rows, Make make)
{
    const auto standard = TestArray<T>::Standard;
    for (const Row& row : rows) {
        if (row.layoutA != standard || row.layoutB != standard || row.layoutD != standard)
            continue;
        for (const FastPathCase& c : kFastPathCases) {
            SCOPED_TRACE(::testing::Message()
                << row.name << " " << c.width << "x" << c.height << " count " << c.count);
            expectFastFormsAgree<T>([&](OperandForm form) {
                auto o = make(row, c, form);
                EXPECT_EQ(callRaisingOnlyInexact([&] { return row.call(o); }), tvkStsNoErr);
                return std::move(o.d);
            });
        }
    }
}
