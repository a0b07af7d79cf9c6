#include "platform/Application.h"

namespace bl {

namespace {
Application* current = nullptr;
}

// The newest object is the application; destroying it leaves none.
Application::Application() {
    current = this;
}

Application::~Application() {
    if (current == this) {
        current = nullptr;
    }
}

Application* Application::instance() {
    return current;
}

} // namespace bl
