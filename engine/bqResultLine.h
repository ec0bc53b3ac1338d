#pragma once
// Number and cell formats of the console result lines and table rows.  The
// lines and rows themselves are written by bqTest (see bqTest.h).

#include "support/bqString.h"

// The text padded with blanks to |width|: on the right for a negative width,
// on the left for a positive one.  A longer text comes back unchanged.
bqString sFormat(bqString text, int width);
// The number as "%.3g", then padded as above.
bqString sFormat(double value, int width);
// Clock figure of the result line and table: empty for 0 or less, "%.3e"
// for tiny or huge values, else fixed notation with 0 to 6 decimals.
bqString bqFormatClocks(double x);
