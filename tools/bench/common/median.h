#pragma once

#include <algorithm>
#include <vector>

namespace kraeved::bench {

// The figure a benchmark prints for a set of rounds: the middle value (for an even count the
// upper of the two middle ones), 0 for no rounds.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace kraeved::bench
