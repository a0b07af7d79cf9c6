#include "app/HostEntry.h"

#include "app/AppDelegate.h"
#include "base/Log.h"

#include <memory>

namespace {

std::unique_ptr<AppDelegate>& applicationHolder() {
    static std::unique_ptr<AppDelegate> holder;
    return holder;
}

} // namespace

void brisolaneHostEntry() {
    bl::log("brisolaneHostEntry: creating the application");
    // The new object becomes the application before the old one goes.
    applicationHolder() = std::make_unique<AppDelegate>();
}
