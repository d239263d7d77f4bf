#pragma once
// A child process with its standard output (and, when asked, its standard error) on a pipe; used
// by reliability tests that kill a writer at random moments, and by tools that drive the game.
#include <string>
#include <vector>

namespace engine::platform {

class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();  // kills and reaps a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    enum class Output { StdoutOnly, StdoutAndStderr };
    // Starts program with args (argv[0] is the program); false with error when it cannot. With
    // StdoutAndStderr the child's error lines come through the same pipe, in the order written.
    bool Start(const std::string& program, const std::vector<std::string>& args, std::string& error,
               Output output = Output::StdoutOnly);
    // Reads one line of output (without the newline); false at end of output.
    bool ReadLine(std::string& line);
    // Sends the uncatchable kill signal.
    void KillHard();
    // Waits for the end; the exit code, or -signal when a signal ended it.
    int Wait();
    // Everything the child wrote that has not been read yet, up to its end of output.
    std::string ReadRest();

  private:
    int pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

// Sleeps the calling thread (tests only pace child processes with it).
void SleepMicroseconds(long microseconds);

}  // namespace engine::platform
