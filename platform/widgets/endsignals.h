#pragma once

#include <functional>

class QObject;

namespace kraeved {

// SIGTERM, SIGINT and SIGHUP (logout, shutdown, a closed terminal) handed to the event loop:
// the first calls `onSignal` there, guarded, so the program ends as when its window is closed
// (players stopped, settings saved, copies taken out of an image removed); a second one ends
// the process at once. The notifier lives as a child of `context`.
void handleEndSignals(QObject *context, std::function<void()> onSignal);

} // namespace kraeved
