/*
 * Turns a process signal into work on the event loop: the handler writes a byte into a pipe, a
 * notifier on the read end wakes the loop, and the callback runs there as ordinary code.
 */
#include "platform/widgets/endsignals.h"

#include "platform/widgets/messages.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace kraeved {

namespace {

int g_pipe[2] = {-1, -1};
std::atomic<int> g_signals{0};

// Only what is safe in a signal handler: a byte into the pipe, or the end.
extern "C" void onEndSignal(int signal)
{
    // The three signals share this count: the first finds 0 and goes on, the next, say SIGTERM
    // (15), exits with status 143.
    if (g_signals.fetch_add(1) > 0)
        ::_exit(128 + signal);
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

} // namespace

void handleEndSignals(QObject *context, std::function<void()> onSignal)
{
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     guard(nullptr, [onSignal = std::move(onSignal)] {
                         char bytes[16];
                         // The read end is non-blocking, so an empty pipe ends this loop instead
                         // of stalling the program.
                         while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
                         }
                         onSignal();
                     }));
    // Installed last, because the handler writes into the pipe.
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace kraeved
