/*
 * Runs the user's interactive shell as a child process on the program's own terminal and blocks
 * until that child has ended.
 */
#include "platform/shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace zolt::platform {

bool TerminalShell::run(std::string& why) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        why = "no terminal to run a shell in";
        return false;
    }
    const char* sh = std::getenv("SHELL");
    if (!sh || !*sh) sh = "/bin/sh";
    pid_t pid = fork();
    if (pid < 0) {
        why = "cannot start a shell";
        return false;
    }
    if (pid == 0) {
        execl(sh, sh, "-i", static_cast<char*>(nullptr));
        // _exit skips the atexit handlers and buffered output copied from the parent.
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return true;
}

}  // namespace zolt::platform
