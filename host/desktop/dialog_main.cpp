// brisolane-dialog PARENT TITLE TEXT BUTTON...: shows one dialog over the X11 window PARENT (0: over none)
// and prints the index of the button pressed, -1 when it was closed. Exits 1 when it cannot show it.

#include <SDL.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: brisolane-dialog PARENT TITLE TEXT BUTTON...\n", stderr);
        return 2;
    }
    // A termination request from the game ends the dialog at once.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const auto parent = static_cast<uintptr_t>(std::strtoull(argv[1], nullptr, 10));
    SDL_Window* owner = nullptr;
    if (parent != 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        owner = SDL_CreateWindowFrom(reinterpret_cast<void*>(parent));
    }
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (int i = 4; i < argc; ++i) {
        buttons.push_back({0, i - 4, argv[i]});
    }
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, owner,          argv[2], argv[3],
                                 int(buttons.size()),        buttons.data(), nullptr};
    int pressed = -1;
    const int shown = SDL_ShowMessageBox(&box, &pressed);
    if (shown != 0) {
        std::fprintf(stderr, "brisolane-dialog: %s\n", SDL_GetError());
    }
    if (owner) {
        SDL_DestroyWindow(owner);
    }
    SDL_Quit();
    if (shown != 0) {
        return 1;
    }
    std::printf("%d\n", pressed);
    return 0;
}
