// Structured test data for zqmMatrice: random plane rotations, products of
// them, diagonal matrices with prescribed extreme values, and their
// combination U x S x V into matrices with a known spread of singular
// values.  Each fills every matrix of the object through setValue, so every
// layout works; the random angles and positions come from the shared seed
// zqVector::m_seed, which each generator restarts from its own value.
#pragma once
#include "data/zqmMatrice.h"

// Every matrix becomes one random plane rotation.  Square matrices only:
// false, nothing changed, for any other shape or an object without data.
bool setOrthogonalMatrice(zqmMatrice& m);

// Every matrix becomes the product of the rotations in the planes 0 .. n-2,
// each by its own random angle.  Square matrices only.
bool setGeneralOrthogonalMatrice(zqmMatrice& m);

// Every matrix becomes diagonal: random entries between a and b with signs
// mixed, a and b themselves on two distinct diagonal places, and, when det
// is not 0, scaled so that the product of the diagonal is det.
bool setCondDiagonalMatrice(zqmMatrice& m, double a, double b, double det);

// Every matrix becomes U x S x V with orthogonal U (height x height) and V
// (width x width) and S from setCondDiagonalMatrice(a, b, det).
bool setConditionalMatrice(zqmMatrice& m, double a, double b, double det, zqmDataType kind);

// The leading square of every matrix of dst becomes the transpose of the
// same square of src, limited to the sides and matrices both objects have;
// src and dst may be the same object.
void zqmTransposeInto(const zqmMatrice& src, zqmMatrice& dst);
