#pragma once

namespace kraeved {

// Seconds the program has worked over all runs: read from the settings at start, counted up
// by the settings page's clock, written back at close.
struct WorkingTime {
    int seconds = 0;
};

} // namespace kraeved
