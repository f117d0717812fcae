#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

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

ProgramOutcome RunProgramAndWait(const std::string& program, const std::vector<std::string>& args) {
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
  pid_t child = 0;
  if (::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return outcome;
  outcome.started = true;
  int status = 0;
  pid_t waited = 0;
  do {
    waited = ::waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited == child && WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
  return outcome;
}

}  // namespace karvel
