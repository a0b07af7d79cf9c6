#include "studio/PageArrows.h"

#include "core/Node.h"

namespace studio {

void makeArrowControl(bl::Node* arrow) {
    // A hidden arrow (in preview) does nothing, though it still stands where it was.
    arrow->setTapCondition([arrow] { return arrow->isVisible() && arrow->opacity() >= kArrowLive; });
}

bool arrowTakesTouch(const bl::Node* arrow, const bl::Node* otherArrow, bl::Vec2 at) {
    return arrow->touchBox().containsPoint(at) && arrow->takesTaps() &&
           arrow->numberOfRunningActions() == 0 && otherArrow->numberOfRunningActions() == 0;
}

} // namespace studio
