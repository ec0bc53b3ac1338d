// Clock factor from time-stamp counter ticks to clocks, and the processor
// frequency, estimated once on first use.
#pragma once

class bqCpuTicker {
public:
    static int getClockFactor() { return 1; }
    static int getFreq();

    static int m_freqMHz;  // 0 until measured
};

// Measures the frequency in MHz against the wall clock (blocks about three
// seconds).
int estimateCpuFreqMHz();
// Snaps an estimate in MHz to the nearest nominal frequency when it lies
// within 3 % of it; otherwise returns the estimate.
int bqSnapToNominalMHz(int estimateMHz);
