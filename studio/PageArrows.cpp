#include "studio/PageArrows.h"

#include "core/Node.h"

namespace studio {

bool arrowTakesTouch(const bl::Node* arrow, const bl::Node* otherArrow, bl::Vec2 at) {
    // A hidden arrow (in preview) does nothing, though it still stands where it was.
    return arrow->boundingBox().containsPoint(at) && arrow->isVisible() && arrow->opacity() >= kArrowLive &&
           arrow->numberOfRunningActions() == 0 && otherArrow->numberOfRunningActions() == 0;
}

} // namespace studio
