/*
 * Runs another program and reads its output through a pipe. Start fills pid_ and out_; ReadLine
 * and ReadRest share buffer_, so bytes read past one line are kept for the next call. Wait reaps
 * the child and clears pid_, after which KillHard does nothing; a child not yet waited for is
 * killed and reaped by the destructor.
 */
#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

extern char** environ;

namespace engine::platform {

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        KillHard();
        Wait();
    }
    if (out_ >= 0) ::close(out_);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                         std::string& error, Output output) {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of other programs started meanwhile; a stray write
    // end would keep the reader from ever seeing the end. The dup2 copies in the child do not
    // carry the flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    if (output == Output::StdoutAndStderr) posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    std::vector<char*> argv;
    // args is the whole argv, with the program's name first; nothing is put in front of it.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // posix_spawn returns the error number itself, so rc is used and not errno.
    if (rc != 0) {
        ::close(fds[0]);
        error = "spawn " + program + ": " + std::strerror(rc);
        return false;
    }
    pid_ = pid;
    out_ = fds[0];
    return true;
}

// Blocks until a whole line is there. At the end of output an unfinished line stays in buffer_:
// for "a\nb" it gives "a", then false, and ReadRest gives "b".
bool ChildProcess::ReadLine(std::string& line) {
    for (;;) {
        size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return true;
        }
        char buf[4096];
        ssize_t n = out_ >= 0 ? ::read(out_, buf, sizeof buf) : 0;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buffer_.append(buf, static_cast<size_t>(n));
    }
}

std::string ChildProcess::ReadRest() {
    char buf[4096];
    for (;;) {
        ssize_t n = out_ >= 0 ? ::read(out_, buf, sizeof buf) : 0;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        buffer_.append(buf, static_cast<size_t>(n));
    }
    std::string rest;
    rest.swap(buffer_);
    return rest;
}

void ChildProcess::KillHard() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
}

// Gives the exit code, or the negated signal number: a child ended by KillHard gives -9. The pid
// is cleared because the system may reuse it once the child is reaped.
int ChildProcess::Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return -1;
}

void SleepMicroseconds(long microseconds) {
    // 2500000 becomes 2 s and 500000000 ns. nanosleep writes the time left back into ts, so an
    // interrupted sleep goes on instead of starting over.
    timespec ts{microseconds / 1000000, (microseconds % 1000000) * 1000};
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

}  // namespace engine::platform
