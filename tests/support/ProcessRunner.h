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
