// Fast paths for the standard layout with packed rows.
//
// A kernel is written once over operand views and extents.  The generic
// instantiation takes the views of any layout with runtime extents; the fast
// one takes PackedRows views, whose element stride is the element size at
// compile time, and, for the orders 2 to 6, compile-time extents (Fixed<N>),
// so the compiler unrolls and vectorises the same body.  Loads and stores
// still go through memcpy: packed rows may sit at any byte address.
#pragma once

#include <cstddef>
#include <type_traits>

#include "viewTraits.h"
#include "views.h"

namespace tvkm {

// A compile-time extent.  It converts to int, so a loop bound reads the
// same whether it is Fixed<N> or a runtime int.
template <int N> using Fixed = std::integral_constant<int, N>;

template <class E> struct IsFixed : std::false_type {};
template <int N> struct IsFixed<Fixed<N>> : std::true_type {};

// Standard-layout operand whose row elements lie next to each other.
template <class T> struct PackedRows {
    byte* base;
    std::ptrdiff_t s0, s1;
    byte* at(int k, int r, int c) const
    {
        return base + k * s0 + r * s1 + c * static_cast<std::ptrdiff_t>(sizeof(T));
    }
    // Only views that passed their own check are turned into packed ones.
    TvkStatus check() const { return tvkStsNoErr; }
};

// Which views have a packed form is decided at compile time (ViewTraits);
// whether a given operand is packed is decided at run time by isPacked.
template <class T> bool isPacked(const Strided<T>& v)
{
    return v.s2 == static_cast<std::ptrdiff_t>(sizeof(T));
}
template <class T> bool isPacked(const Single<Strided<T>>& v)
{
    return isPacked<T>(v.v);
}
template <class T> bool isPacked(const Transposed<Strided<T>>& v)
{
    return isPacked<T>(v.v);
}
template <class T> bool isPacked(const Constant<T>&)
{
    return true;
}

template <class T> PackedRows<T> packed(const Strided<T>& v)
{
    return {v.base, v.s0, v.s1};
}
// A single operand keeps giving its one matrix for every k.
template <class T> PackedRows<T> packed(const Single<Strided<T>>& v)
{
    return {v.v.base, 0, v.v.s1};
}
// Read transposed, a packed row of storage is a packed column.
template <class T> Transposed<PackedRows<T>> packed(const Transposed<Strided<T>>& v)
{
    return {packed<T>(v.v)};
}
template <class T> Constant<T> packed(const Constant<T>& v)
{
    return v;
}

// body(views...) over the packed forms when every view has one, else over
// the views as they are.  Layouts without a packed form compile only the
// generic call.
template <class T, class F, class... V> decltype(auto) withPacked(F&& body, const V&... views)
{
    if constexpr ((ViewTraits<T, V>::packable && ...)) {
        if ((isPacked<T>(views) && ...))
            return body(packed<T>(views)...);
    }
    return body(views...);
}

// body(Fixed<n>{}) for the orders 2 to 6, body(n) for any other order.
template <class F> decltype(auto) withOrder(int n, F&& body)
{
    switch (n) {
    case 2:
        return body(Fixed<2>{});
    case 3:
        return body(Fixed<3>{});
    case 4:
        return body(Fixed<4>{});
    case 5:
        return body(Fixed<5>{});
    case 6:
        return body(Fixed<6>{});
    default:
        return body(n);
    }
}

// body(extent, views...): over packed views with a compile-time extent for
// the orders 2 to 6 when every view is packed, else over the views as they
// are with the runtime extent n.
template <class T, class F, class... V> decltype(auto) withPackedOrder(int n, F&& body, const V&... views)
{
    if constexpr ((ViewTraits<T, V>::packable && ...)) {
        if ((isPacked<T>(views) && ...))
            return withOrder(n, [&](auto extent) -> decltype(auto) { return body(extent, packed<T>(views)...); });
    }
    return body(n, views...);
}

}  // namespace tvkm
