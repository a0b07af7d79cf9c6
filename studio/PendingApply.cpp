#include "studio/PendingApply.h"

#include "core/Node.h"

#include <string>

namespace studio {

namespace {

std::string key(int category) {
    return "ApplyItem" + std::to_string(category);
}

} // namespace

void scheduleApply(bl::Node* studio, int category, float delay, std::function<void()> apply) {
    studio->scheduleOnce([apply = std::move(apply)](float) { apply(); }, delay, key(category));
}

bool applyPending(const bl::Node* studio, int category) {
    return studio->isScheduled(key(category));
}

} // namespace studio
