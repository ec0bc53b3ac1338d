// Inputs of the decomposition tests: the decomposition that prepares a
// back-substitution's input, and symmetric positive definite matrices.
#pragma once
#include "support/bqString.h"

class zqmMatrice;

// For a back-substitution function, the decomposition function that
// prepares its input ("tvkmLUBackSubst_mava_64f_L" gives
// "tvkmLUDecomp_ma_64f_L"); empty for every other name.  The suites' rows
// name their preparation themselves; this is the rule they are checked by.
bqString zqmGetDecompName(bqString name);

// Every matrix of the square matrix (array) m becomes L x L^T, L lower
// triangular with 1, 2, 3 ... row by row: symmetric positive definite.
// Built by the library's own product, so it works in every layout.  False
// for a non-square m (nothing changes) and when the product fails.
bool zqmSetDecompMatrice(zqmMatrice& m);
