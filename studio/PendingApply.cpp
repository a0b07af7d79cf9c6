/*
 * Defers a choice with the studio node's own scheduler, under a key per category such as
 * "ApplyItem3".
 */
#include "studio/PendingApply.h"

#include "core/Node.h"

#include <string>

namespace studio {

void scheduleApply(bl::Node* studio, int category, float delay, std::function<void()> apply) {
    studio->scheduleOnce([apply = std::move(apply)](float) { apply(); }, delay,
                         "ApplyItem" + std::to_string(category));
}

} // namespace studio
