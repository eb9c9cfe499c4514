/*
 * Starts a program directly with posix_spawnp, waits for it to end, and hands back its output,
 * messages and status. Standard output comes through a pipe read while the program runs; standard
 * error goes to a temporary file read once it has ended. The caller blocks for the whole run, and
 * the child keeps this program's standard input.
 */
#include "platform/program_run.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

extern char** environ;

namespace zolt::platform {

namespace {

std::string readAll(int fd) {
    std::string s;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0)
            s.append(buf, static_cast<size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return s;
}

// Compares up to and including the '=', so for "PATH=/bin" five characters count and an entry
// "PATHEXT=x" does not match. Text without '=' replaces nothing.
bool sameName(const char* entry, const std::string& added) {
    const size_t eq = added.find('=');
    return eq != std::string::npos && std::strncmp(entry, added.c_str(), eq + 1) == 0;
}

}  // namespace

bool runProgram(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& environment, ProgramResult& result,
                std::string& why) {
    std::vector<std::string> argText = {program};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers aim into argText, which must not change from here until the spawn.
    for (auto& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envText;
    for (char** e = environ; e && *e; ++e) {
        bool replaced = false;
        for (const auto& added : environment) replaced = replaced || sameName(*e, added);
        if (!replaced) envText.push_back(*e);
    }
    envText.insert(envText.end(), environment.begin(), environment.end());
    std::vector<char*> env;
    for (auto& e : envText) env.push_back(e.data());
    env.push_back(nullptr);

    int outPipe[2];
    if (pipe(outPipe) != 0) {
        why = std::string("no pipe: ") + std::strerror(errno);
        return false;
    }
    // Its messages go to a file, so that a full pipe of them can never stall it.
    std::unique_ptr<FILE, int (*)(FILE*)> errFile(std::tmpfile(), &std::fclose);
    if (!errFile) {
        close(outPipe[0]);
        close(outPipe[1]);
        why = "no temporary file for its messages";
        return false;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&fa, fileno(errFile.get()), 2);
    posix_spawn_file_actions_addclose(&fa, outPipe[0]);
    posix_spawn_file_actions_addclose(&fa, outPipe[1]);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &fa, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&fa);
    // The read below ends only when no write end is left open, so this copy has to go first.
    close(outPipe[1]);
    if (rc != 0) {
        close(outPipe[0]);
        why = "cannot run " + program + ": " + std::strerror(rc);
        return false;
    }
    // Emptied before waitpid: a child blocked on a full pipe would never exit.
    result.out = readAll(outPipe[0]);
    close(outPipe[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by signal 9 gives 128 + 9 = 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // The child wrote through the same file offset, which now stands at the end.
    std::rewind(errFile.get());
    result.err = readAll(fileno(errFile.get()));
    return true;
}

}  // namespace zolt::platform
