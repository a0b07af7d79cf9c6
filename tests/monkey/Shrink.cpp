/*
 * Cuts chunks out of the list one at a time, from the end to the start, and keeps each cut after
 * which the caller's test still fails; the chunks halve when a pass cuts nothing.
 */
#include "Shrink.h"

#include <algorithm>

namespace monkey {

std::vector<Event> shrink(std::vector<Event> events, const StillFails& stillFails,
                          std::chrono::seconds allowed) {
    const auto deadline = std::chrono::steady_clock::now() + allowed;
    size_t chunks = 2;
    while (events.size() > 1 && std::chrono::steady_clock::now() < deadline) {
        const size_t size = std::max<size_t>(1, events.size() / chunks);
        bool dropped = false;
        // Later events first: they are the likeliest to be idle play after what broke.
        for (size_t end = events.size(); end > 0 && std::chrono::steady_clock::now() < deadline;) {
            const size_t begin = end > size ? end - size : 0;
            std::vector<Event> without(events.begin(), events.begin() + long(begin));
            without.insert(without.end(), events.begin() + long(end), events.end());
            if (!without.empty() && stillFails(without)) {
                events = std::move(without);
                dropped = true;
                // Everything from the cut on was tried already, so the scan continues below it: 8
                // events with size 4 go on at 4.
                end = std::min(begin, events.size());
            } else {
                end = begin;
            }
        }
        if (dropped) {
            chunks = std::max<size_t>(2, chunks - 1);
        } else if (size == 1) {
            // No chunk is smaller than one event, so a pass without a cut ends the search.
            break;
        } else {
            chunks = std::min(events.size(), chunks * 2);
        }
    }
    return events;
}

} // namespace monkey
