// What each operand view is, in one place: a new view type is described by
// one specialisation here, and the fast paths of packed.h, eachElement.h
// and block.h take it from there.
//
//  packable  it has a packed form (packed.h), which a given operand takes
//            when isPacked says its rows are packed;
//  hasRun    it may be one run of all its elements (eachElement.h), which
//            a given operand is when isRun says so;
//  single(v) whether operand v gives the same matrix for every k; only the
//            packed forms tell (block.h's isSingle);
//  packsToRows  its packed form is PackedRows (dense.h's solve operands);
//  contiguous   its matrices may follow each other N x N elements apart
//            (eachElement.h), which a given operand does when
//            isContiguous says so.
#pragma once

#include "operand.h"

namespace tvkm {

template <class T> struct PackedRows;

template <class T, class V> struct ViewTraits {
    static constexpr bool packable = false;
    static constexpr bool hasRun = false;
    static constexpr bool packsToRows = false;
    static constexpr bool contiguous = false;
};

template <class T> struct ViewTraits<T, Strided<T>> {
    static constexpr bool packable = true;
    static constexpr bool hasRun = true;
    static constexpr bool packsToRows = true;
    static constexpr bool contiguous = true;
};

template <class T> struct ViewTraits<T, Single<Strided<T>>> {
    static constexpr bool packable = true;
    static constexpr bool hasRun = true;
    static constexpr bool packsToRows = false;
    static constexpr bool contiguous = false;
};

template <class T> struct ViewTraits<T, Transposed<Strided<T>>> {
    static constexpr bool packable = true;
    static constexpr bool hasRun = false;
    static constexpr bool packsToRows = false;
    static constexpr bool contiguous = true;
};

template <class T> struct ViewTraits<T, Constant<T>> {
    static constexpr bool packable = true;
    static constexpr bool hasRun = true;
    static constexpr bool packsToRows = false;
    static constexpr bool contiguous = false;
};

template <class T> struct ViewTraits<T, PackedRows<T>> {
    static constexpr bool packable = false;
    static constexpr bool hasRun = false;
    static constexpr bool packsToRows = false;
    static constexpr bool contiguous = false;
    static bool single(const PackedRows<T>& v) { return v.s0 == 0; }
};

template <class T> struct ViewTraits<T, Transposed<PackedRows<T>>> {
    static constexpr bool packable = false;
    static constexpr bool hasRun = false;
    static constexpr bool packsToRows = false;
    static constexpr bool contiguous = false;
    static bool single(const Transposed<PackedRows<T>>& v) { return v.v.s0 == 0; }
};

}  // namespace tvkm
