// The hot list of the matrix tests: seven library functions whose small
// square sizes at the largest default count the hot mode marks (or alone
// times).  zqmTest::isHotLine, declared with the class, lives beside it.
#pragma once
// Names on the hot list, in registration order.
constexpr int ZQM_HOT_COUNT = 7;
extern const char* const zqmHotNames[ZQM_HOT_COUNT];
