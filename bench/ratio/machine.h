// The conditions of a measurement: one processor, a settled clock.
#pragma once

namespace eigenRatio {

// Binds the program to the processor it runs on; that processor's number,
// or -1 when the binding failed.
int pinToCurrentCpu();

// Keeps the processor busy for about the given time, so that its clock has
// settled, and returns the counter ticks per second it measured meanwhile
// (0 when the wall clock or the counter did not advance).
double settleAndMeasureTickRate(double seconds);

}  // namespace eigenRatio
