/*
 * Records the arrival of a stop signal in one flag that requested() reads; the handler itself ends
 * nothing.
 */
#include "StopSignals.h"

#include <atomic>
#include <csignal>

namespace host {

namespace {

std::atomic<bool> stopRequested{false};

void onStopSignal(int) {
    // A signal handler may do very little; a lock-free atomic store is allowed.
    stopRequested.store(true);
}

} // namespace

void StopSignals::install() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

bool StopSignals::requested() {
    return stopRequested.load();
}

} // namespace host
