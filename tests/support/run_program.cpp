/*
 * Runs programs as child processes and hands back their exit status and captured output. A started
 * program owns a temporary folder holding its input, output and error files; waiting reaps the
 * child and reads the files back, and destruction kills a child nobody waited for and removes the
 * folder. The script and Xvfb runners only prepare arguments and environment, then go through the
 * same start and wait. Using files instead of pipes means a child with much output cannot block on
 * a reader.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/temp_drives.h"

extern char** environ;

namespace fs = std::filesystem;

namespace karvel::test {
namespace {

std::string BuiltProgram(const char* variable, const char* name) {
  const char* dir = std::getenv(variable);
  if (!dir || !*dir) throw std::runtime_error(std::string(variable) + " is not set (run the tests with ctest)");
  return (fs::path(dir) / name).string();
}

// Mesa's software renderer, preloaded under Xvfb.
constexpr const char* kSoftwareGlDriver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";

// The sanitizer runtime this test process runs with ("" without one): it
// must come first in a preload list.
std::string SanitizerRuntime() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t at = line.find('/');
    // The mapped file's path is the last column of a row, so everything from the first slash on is
    // the library's full path.
    if (at != std::string::npos && line.find("/libasan.so", at) != std::string::npos) return line.substr(at);
  }
  return "";
}

}  // namespace

std::string KarvelPath() { return BuiltProgram("KARVEL_BIN_DIR", "karvel"); }
std::string KarvelCliPath() { return BuiltProgram("KARVEL_TOOLS_DIR", "karvel-cli"); }

fs::path SourceRoot() {
  const char* dir = std::getenv("KARVEL_SOURCE_DIR");
  if (!dir || !*dir) throw std::runtime_error("KARVEL_SOURCE_DIR is not set (run the tests with ctest)");
  return dir;
}

// A missing driver is reported as status -1 with the reason in the error text, not as an
// exception.
ProgramRun RunUnderXvfb(const std::string& program, const std::vector<std::string>& args,
                        std::map<std::string, std::string> env) {
  if (!fs::exists(kSoftwareGlDriver)) {
    return {-1, "", std::string("Mesa's software renderer ") + kSoftwareGlDriver + " is missing (libgl1-mesa-dri)"};
  }
  const std::string runtime = SanitizerRuntime();
  // The preload is set through env, so it reaches only the program and not xvfb-run or the X
  // server. The option -a picks a free display number, which lets several runs go on at once.
  std::vector<std::string> command = {"-a", "-s", "-screen 0 1280x1024x24", "/usr/bin/env",
                                      "LD_PRELOAD=" + (runtime.empty() ? "" : runtime + " ") + kSoftwareGlDriver,
                                      program};
  command.insert(command.end(), args.begin(), args.end());
  // emplace leaves an existing entry alone, so a caller's own value wins over these defaults.
  env.emplace("QT_QPA_PLATFORM", "xcb");
  env.emplace("LIBGL_ALWAYS_SOFTWARE", "1");
  return RunProgram("/usr/bin/xvfb-run", command, {}, env);
}

StartedProgram::StartedProgram(const std::string& program, const std::vector<std::string>& args,
                               const std::string& input, const std::map<std::string, std::string>& env) {
  char pattern[] = "/tmp/karvel-run-XXXXXX";
  if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  WriteFileText(dir_ / "in", input);

  // Everything the child needs is made here: between fork and exec a
  // threaded parent's child may only make async-signal-safe calls (an
  // allocation can wait forever on a lock another thread held at the fork).
  const std::string inPath = (dir_ / "in").string();
  const std::string outPath = (dir_ / "out").string();
  const std::string errPath = (dir_ / "err").string();
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    // Inherited variables that the caller overrides are left out, so no name appears twice with
    // competing values.
    if (!env.count(text.substr(0, text.find('=')))) environment.push_back(text);
  }
  for (const auto& [name, value] : env) environment.push_back(name + "=" + value);
  std::vector<char*> envp;
  // The pointers refer into the strings of `environment`, which must not grow after this point.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    const int in = ::open(inPath.c_str(), O_RDONLY);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Failure in the child shows up as exit status 127, also when the program cannot be executed.
    // _exit skips the exit handlers and stream buffers copied from the test process.
    if (in < 0 || out < 0 || err < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
}

StartedProgram::~StartedProgram() {
  // The pid is positive only while the child has not been reaped; killing before waiting keeps the
  // destructor from hanging on a program that never ends.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

// May be called while the child still runs, and then returns what it has written up to now.
std::string StartedProgram::ErrSoFar() const { return ReadFileText(dir_ / "err"); }

ProgramRun StartedProgram::Wait() {
  ProgramRun run;
  // A second call finds no child and returns a default result.
  if (pid_ <= 0) return run;
  int waitStatus = 0;
  ::waitpid(pid_, &waitStatus, 0);
  // Once reaped, the number may be reused by another process, so the destructor must not signal
  // it.
  pid_ = 0;
  // A child ended by a signal has no exit status and is reported as -1.
  run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  run.out = ReadFileText(dir_ / "out");
  run.err = ReadFileText(dir_ / "err");
  return run;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                      const std::map<std::string, std::string>& env) {
  // The temporary lives until the full expression ends, so the output is read before its folder is
  // removed.
  return StartedProgram(program, args, input, env).Wait();
}

ProgramRun RunScript(const std::string& script, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env) {
  // The script travels as standard input, and the caller's arguments follow the script option.
  std::vector<std::string> all = {"--script", "-"};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(KarvelPath(), all, script, env);
}

ProgramRun RunScriptFile(const TempDrives& drives, const std::string& script,
                         std::map<std::string, std::string> env) {
  const fs::path path = drives.Root() / "script.txt";
  WriteFileText(path, script);
  // Assignment replaces any value the caller passed, so the program sees the drives of this
  // fixture.
  env["KARVEL_DRIVES"] = (drives.Root() / "drives").string();
  return RunProgram(KarvelPath(), {"--script", path.string()}, {}, env);
}

}  // namespace karvel::test
