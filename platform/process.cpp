#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace karvel {

std::string ExecutablePath() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

std::string ExecutableFolder() {
  const std::string self = ExecutablePath();
  return self.empty() ? self : fs::path(self).parent_path().string();
}

ProgramOutcome RunProgramAndWait(const std::string& program, const std::vector<std::string>& args,
                                 const std::function<bool()>& keepGoing) {
  // A bare name would be looked up nowhere but the current folder; say so
  // explicitly so the name can never be taken for a command.
  const std::string path = program.find('/') == std::string::npos ? "./" + program : program;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // What this program has buffered must come out before anything the child writes.
  std::fflush(nullptr);
  ProgramOutcome outcome;
  const pid_t parent = ::getpid();
  // A pipe closed on exec tells whether the program started.
  int started[2];
  if (::pipe2(started, O_CLOEXEC) != 0) return outcome;
  const pid_t child = ::fork();
  if (child == 0) {
    // The child ends with this program (SIGTERM, which a converter takes as
    // a stop and cleans up after), also when it ended before this call.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) ::_exit(127);
    // Signals this program waits for on a thread of its own are the child's
    // to take as they come.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::close(started[0]);
    ::execve(path.c_str(), argv.data(), environ);
    const char failed = 1;
    (void)!::write(started[1], &failed, 1);
    ::_exit(127);
  }
  ::close(started[1]);
  if (child < 0) {
    ::close(started[0]);
    return outcome;
  }
  char failed = 0;
  ssize_t got = 0;
  do {
    got = ::read(started[0], &failed, 1);
  } while (got < 0 && errno == EINTR);
  ::close(started[0]);
  outcome.started = got == 0;
  int status = 0;
  pid_t waited = 0;
  // Asked before every look, so that a stop asked for at once comes before
  // the program can have done anything much.
  while (keepGoing && !outcome.stopped) {
    if (!keepGoing()) {
      ::kill(child, SIGTERM);
      outcome.stopped = true;
      break;
    }
    waited = ::waitpid(child, &status, WNOHANG);
    if (waited == child || (waited < 0 && errno != EINTR)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  while (waited != child) {
    waited = ::waitpid(child, &status, 0);
    if (waited < 0 && errno != EINTR) break;
  }
  if (waited == child && WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
  return outcome;
}

}  // namespace karvel
