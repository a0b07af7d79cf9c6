#include "Dialogs.h"

#include "base/Log.h"

#include <SDL.h>
#include <algorithm>
#include <random>
#include <thread>

namespace host {

void Dialogs::run(const std::string& what, std::function<void(Dialogs&)> flow) {
    if (!interactive_) {
        bl::logf(bl::LogLevel::Info, "%s: no display, no dialog shown", what.c_str());
        return;
    }
    // Like the engine's message box: the dialog's thread lives as long as the player leaves it open.
    std::thread([dialogs = *this, flow = std::move(flow)]() mutable { flow(dialogs); }).detach();
}

bool Dialogs::parentalGate() {
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> term(12, 29);
    const int a = term(random);
    const int b = term(random);
    const int answer = a + b;
    std::vector<int> options = {answer, answer + 10, answer - 9};
    std::shuffle(options.begin(), options.end(), random);
    std::vector<std::string> buttons;
    for (const int option : options) {
        buttons.push_back(std::to_string(option));
    }
    buttons.push_back("Cancel");
    const std::string question = "This leads outside the game. Please ask a grown-up.\n\nHow much is " +
                                 std::to_string(a) + " + " + std::to_string(b) + "?";
    const int chosen = choose("For grown-ups", question, buttons);
    const bool passed = chosen >= 0 && chosen < int(options.size()) && options[size_t(chosen)] == answer;
    bl::logf(bl::LogLevel::Info, "parental gate %s", passed ? "passed" : "not passed");
    return passed;
}

int Dialogs::choose(const std::string& title, const std::string& text,
                    const std::vector<std::string>& buttons) {
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i) {
        data.push_back({0, int(i), buttons[i].c_str()});
    }
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr,     title.c_str(), text.c_str(),
                                 int(data.size()),           data.data(), nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        bl::logf(bl::LogLevel::Error, "cannot show the dialog \"%s\": %s", title.c_str(), SDL_GetError());
        return -1;
    }
    return pressed;
}

} // namespace host
