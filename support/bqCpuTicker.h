// Clock factor from time-stamp counter ticks to clocks, and the processor
// frequency, estimated on first use and kept once measured.
#pragma once

class bqCpuTicker {
public:
    static int getClockFactor() { return 1; }
    static int getFreq();

    static int m_freqMHz;  // 0 until measured
};

// Measures the frequency in MHz against the wall clock (blocks about three
// seconds); 0 when a stop request cut it short.
int estimateCpuFreqMHz();
// Snaps an estimate in MHz to the nearest nominal frequency when it lies
// within 3 % of it; otherwise returns the estimate.
int bqSnapToNominalMHz(int estimateMHz);
