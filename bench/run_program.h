#pragma once
// Timing another program beside ours: started without a shell, its output thrown
// away, and its start timed apart so that a comparison sets scan against scan.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a program with its arguments and no shell between, its output thrown away;
// the wall time from its start to its end, or a negative time when it failed.
// GNU grep that finds its output is /dev/null stops at the first match, even when
// asked to count: a scan that must read everything writes to a real file instead.
inline double RunSeconds(const std::vector<std::string>& arguments, const std::string& output = "/dev/null")
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The start of a program: the fastest of several runs over no work (an empty file).
inline double StartSeconds(const std::vector<std::string>& arguments)
{
    double fastest = 1e9;
    for (int run = 0; run < 5; ++run) {
        const double seconds = RunSeconds(arguments);
        if (seconds < 0.0)
            return -1.0;
        fastest = std::min(fastest, seconds);
    }
    return fastest;
}
