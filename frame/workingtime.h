#pragma once

#include <QtGlobal>

namespace kraeved {

// Seconds the program has worked over all runs: read from the settings at start, counted up
// by the settings page's clock, written back at close. 64 bits wide: a 32-bit count would run
// over after 68 years of ticks, but a settings file may hold anything, and hours beyond 99
// must still read right.
struct WorkingTime {
    qint64 seconds = 0;
};

} // namespace kraeved
