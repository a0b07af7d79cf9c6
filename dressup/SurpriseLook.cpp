#include "dressup/SurpriseLook.h"

#include "dressup/CategoryCatalog.h"
#include "look/LookState.h"
#include "studio/ChoiceButtons.h"

namespace dressup {

void surpriseLook() {
    const bool dress = studio::randomNumber(0, 1) == 0;
    for (const Category& c : categories()) {
        bool worn = c.apply == ApplyRule::Dress                                 ? dress
                    : c.apply == ApplyRule::Top || c.apply == ApplyRule::Bottom ? !dress
                                                                                : true;
        *c.item = worn ? studio::randomNumber(c.firstItem, c.lastItem) : 0;
        *c.percent = studio::randomPercent();
    }
}

} // namespace dressup
