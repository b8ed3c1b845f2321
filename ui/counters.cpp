#include "ui/counters.h"

#include <algorithm>
#include <limits>

namespace kraeved {

namespace {

template <typename T> T oneMore(T n)
{
    return n < std::numeric_limits<T>::max() ? n + 1 : n;
}

} // namespace

void Counters::restore(int storedRuns, int exports, qint64 workingSeconds)
{
    m_runs = oneMore(storedRuns);
    m_exports = exports;
    // A negative count (a damaged file) starts again from nothing; one beyond any real use is
    // cut to half the range, from which the clock can tick on for ever.
    m_workingSeconds =
        std::clamp<qint64>(workingSeconds, 0, std::numeric_limits<qint64>::max() / 2);
    Q_EMIT changed();
}

void Counters::countExport()
{
    m_exports = oneMore(m_exports);
    Q_EMIT changed();
}

void Counters::tick()
{
    m_workingSeconds = oneMore(m_workingSeconds);
    Q_EMIT changed();
}

} // namespace kraeved
