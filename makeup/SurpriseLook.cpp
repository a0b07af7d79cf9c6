#include "makeup/SurpriseLook.h"

#include "look/LookState.h"
#include "makeup/MakeupCatalog.h"
#include "studio/ChoiceButtons.h"

#include <vector>

namespace makeup {

void surpriseLook() {
    for (const Category& c : categories()) {
        std::vector<const ThumbList*> lists;
        for (const ThumbList& list : thumbLists()) {
            if (list.category == c.id) {
                lists.push_back(&list);
            }
        }
        if (lists.empty()) {
            *c.item = studio::randomNumber(1, kPencilCount); // the brows have pencils, not a list
        } else {
            const ThumbList& list =
                *lists[static_cast<size_t>(studio::randomNumber(0, static_cast<int>(lists.size()) - 1))];
            if (list.mascara != 0) {
                look::state().WhichEyelash = list.mascara;
            }
            *c.item = studio::randomNumber(list.firstNumber, list.lastNumber) + list.storedOffset;
        }
        *c.percent = studio::randomPercent();
    }
}

} // namespace makeup
