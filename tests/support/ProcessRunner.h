#pragma once
// Runs a program with arguments (no shell) in a folder; its output and errors
// go to a file when one is named.

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

/// Starts the program and returns its process id, or -1 when it could not start.
inline pid_t startProgram(const std::vector<std::string>& argv, const std::filesystem::path& folder = {},
                          const std::filesystem::path& output = {}) {
    // Made before the fork: the child of a threaded process should not allocate.
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
            ::_exit(126);
        }
        if (!output.empty()) {
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) {
                ::_exit(126);
            }
        }
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

/// Waits for a started program: its exit status, 128 + the signal that ended it, or -1.
inline int waitForProgram(pid_t pid) {
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// Runs the program to its end and returns what waitForProgram() returns.
inline int runProgram(const std::vector<std::string>& argv, const std::filesystem::path& folder = {},
                      const std::filesystem::path& output = {}) {
    return waitForProgram(startProgram(argv, folder, output));
}

/// Waits until the started program's output file holds the text: true then, false when the program
/// ended first or the limit passed (a bound for a hung program, not a timing the test relies on).
inline bool waitForOutput(pid_t pid, const std::filesystem::path& output, const std::string& text,
                          std::chrono::seconds limit = std::chrono::seconds(300)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream file(output);
        std::stringstream content;
        content << file.rdbuf();
        if (content.str().find(text) != std::string::npos) {
            return true;
        }
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) != 0) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

/// The processes whose parent is pid, from /proc (zombies left out).
inline std::vector<pid_t> childrenOf(pid_t pid) {
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        // After the command's closing bracket: state, then the parent's id.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == pid && state != 'Z') {
            children.push_back(static_cast<pid_t>(std::stoi(entry.path().filename().string())));
        }
    }
    return children;
}

/// True while the process exists and has not ended (a zombie has ended).
inline bool isRunning(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
        return false;
    }
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    char state = 0;
    return rest >> state && state != 'Z';
}
