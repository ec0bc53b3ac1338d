// The floating-point flags a library call raises besides inexact, which no
// function may raise on the harness's data.
#pragma once

#include <cfenv>

// Runs the call and answers the flags it raised besides inexact; the flags
// are clear again afterwards.
template <class F> int unexpectedFlags(F&& call)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    call();
    const int flags = std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT);
    std::feclearexcept(FE_ALL_EXCEPT);
    return flags;
}
