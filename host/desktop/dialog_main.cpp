// brisolane-dialog PARENT RETURN ESCAPE TITLE TEXT BUTTON...: shows one dialog over the X11 window PARENT
// (0: over none) and prints the index of the button pressed, -1 when it was closed. RETURN and ESCAPE are
// the buttons those keys press (-1: none). Exits 1 when it cannot show it.
//
// The message box runs in a child process, since it forks one of its own (only safe while no other thread
// runs); this process watches over it, single-threaded: it ends everything when the game has gone and
// hands the dialog the keyboard when no window manager does.

#include "DialogOwner.h"

#include <SDL.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFirstButton = 6;

// The buttons of the command line, with the keys that press them.
std::vector<SDL_MessageBoxButtonData> buttons(int argc, char** argv) {
    const int returnButton = std::atoi(argv[2]);
    const int escapeButton = std::atoi(argv[3]);
    std::vector<SDL_MessageBoxButtonData> list;
    for (int i = kFirstButton; i < argc; ++i) {
        const int index = i - kFirstButton;
        const Uint32 keys = (index == returnButton ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0) |
                            (index == escapeButton ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT : 0);
        list.push_back({keys, index, argv[i]});
    }
    return list;
}

// Shows the message box owned by the X11 window owner (0: none) and prints the answer; the exit status.
int showBox(int argc, char** argv, Window owner) {
    // A termination request from the game ends the dialog at once.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_Window* ownerWindow = nullptr;
    if (owner != 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        ownerWindow = SDL_CreateWindowFrom(reinterpret_cast<void*>(owner));
    }
    const std::vector<SDL_MessageBoxButtonData> list = buttons(argc, argv);
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, ownerWindow, argv[4], argv[5],
                                 int(list.size()),           list.data(), nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        std::fprintf(stderr, "brisolane-dialog: %s\n", SDL_GetError());
        return 1;
    }
    std::printf("%d\n", pressed);
    std::fflush(stdout);
    return 0;
}

// Waits until the box's process has ended (done reads its end). The answer goes to the game through
// standard output: once nothing reads it the game has ended, however it ended, and so does the dialog,
// every process of this group with it.
void watchOver(int done, host::DialogOwner& owner) {
    pollfd waits[3] = {{done, POLLIN, 0}, {STDOUT_FILENO, 0, 0}, {owner.connection(), POLLIN, 0}};
    for (;;) {
        owner.handleEvents();
        if (::poll(waits, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (waits[1].revents & (POLLERR | POLLHUP)) {
            ::kill(-::getpid(), SIGKILL);
            ::_exit(1);
        }
        if (waits[1].revents & POLLNVAL) {
            waits[1].fd = -1;
        }
        if (waits[0].revents != 0) {
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < kFirstButton + 1) {
        std::fputs("usage: brisolane-dialog PARENT RETURN ESCAPE TITLE TEXT BUTTON...\n", stderr);
        return 2;
    }
    const auto parent = static_cast<Window>(std::strtoull(argv[1], nullptr, 10));
    host::DialogOwner owner(parent);
    int done[2];
    if (::pipe(done) != 0) {
        std::perror("brisolane-dialog");
        return 1;
    }
    const pid_t box = ::fork();
    if (box < 0) {
        std::perror("brisolane-dialog");
        return 1;
    }
    if (box == 0) {
        // Leaves the watcher's display connection alone: it is shared with this copy of the process.
        ::close(done[0]);
        ::_exit(showBox(argc, argv, owner.window()));
    }
    ::close(done[1]);
    watchOver(done[0], owner);
    int status = 0;
    while (::waitpid(box, &status, 0) < 0 && errno == EINTR) {
    }
    owner.dialogClosed();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
