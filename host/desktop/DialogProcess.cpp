#include "DialogProcess.h"

#include "base/Log.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace host {

namespace {

constexpr const char* kProgramName = "brisolane-dialog";

struct Shown {
    std::mutex mutex;
    pid_t pid = 0;
    // Stays set once raised: show() then starts no further program and returns -1.
    bool closing = false;
};

// Never destroyed: a dialog thread may still reach it while the program exits.
Shown& shown() {
    static Shown* instance = new Shown;
    return *instance;
}

// The dialog program beside the running one.
std::filesystem::path dialogProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read the bare name is left, which posix_spawn takes from the working
    // directory, as it does not search PATH.
    return error ? std::filesystem::path(kProgramName) : self.parent_path() / kProgramName;
}

// Starts the program with its output into the pipe, in a process group of its own; 0 when it did not start.
pid_t start(const std::vector<std::string>& args, int output) {
    // The pointers lead into args, which must stay unchanged until the program is started.
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy on standard output stays open in the child, while the pipe's own descriptors close
    // there because of O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child, which lets closeAll() signal it by the
    // negated pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    // The error number is the return value, not errno.
    const int failed = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        bl::logf(bl::LogLevel::Error, "cannot start %s: %s", argv[0], std::strerror(failed));
        return 0;
    }
    return pid;
}

// Reads to the end of the pipe, going on after an interrupting signal; another error ends it with
// the text so far.
std::string readAll(int fd) {
    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, size_t(n));
        } else if (n == 0 || errno != EINTR) {
            return text;
        }
    }
}

} // namespace

int DialogProcess::show(const DialogRequest& request, unsigned long parentWindow) {
    std::vector<std::string> args = {dialogProgram().string(),
                                     std::to_string(parentWindow),
                                     std::to_string(request.returnButton),
                                     std::to_string(request.escapeButton),
                                     request.title,
                                     request.text};
    args.insert(args.end(), request.buttons.begin(), request.buttons.end());
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        bl::logf(bl::LogLevel::Error, "cannot show the dialog \"%s\": no pipe", request.title.c_str());
        return -1;
    }
    pid_t pid = 0;
    {
        std::lock_guard lock(shown().mutex);
        if (!shown().closing) {
            pid = start(args, fds[1]);
            shown().pid = pid;
        }
    }
    ::close(fds[1]);
    const std::string answer = pid > 0 ? readAll(fds[0]) : std::string();
    ::close(fds[0]);
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    {
        std::lock_guard lock(shown().mutex);
        shown().pid = 0;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (!WIFSIGNALED(status)) {
            bl::logf(bl::LogLevel::Error, "cannot show the dialog \"%s\"", request.title.c_str());
        }
        return -1;
    }
    return std::atoi(answer.c_str());
}

void DialogProcess::closeAll() {
    std::lock_guard lock(shown().mutex);
    shown().closing = true;
    if (shown().pid > 0) {
        // The whole group: the system's message box may have forked a process of its own.
        ::kill(-shown().pid, SIGTERM);
    }
}

} // namespace host
