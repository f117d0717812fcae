// Runs a built program (karvel, karvel-cli) as a child process for
// end-to-end tests, feeding standard input and capturing both outputs.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace karvel::test {

class TempDrives;

struct ProgramRun {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// Path of a built program: $KARVEL_BIN_DIR/karvel or $KARVEL_TOOLS_DIR/karvel-cli.
std::string KarvelPath();
std::string KarvelCliPath();

// The project's source folder: $KARVEL_SOURCE_DIR, which CTest sets (a path
// built from __FILE__ is relative when the compiler cache rewrites it).
std::filesystem::path SourceRoot();

// Runs `program` with `args`, `input` on standard input, and `env` added to
// the environment, in the current directory.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input = {}, const std::map<std::string, std::string>& env = {});

// A program started as RunProgram starts it, left running until Wait();
// killed if it still runs when destroyed.
class StartedProgram {
 public:
  StartedProgram(const std::string& program, const std::vector<std::string>& args, const std::string& input = {},
                 const std::map<std::string, std::string>& env = {});
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  pid_t pid() const { return pid_; }
  // What it has written to its standard error so far.
  std::string ErrSoFar() const;
  // Waits for it to end.
  ProgramRun Wait();

 private:
  std::filesystem::path dir_;
  pid_t pid_ = 0;
};

// `program` with `args` under a fresh Xvfb server (xvfb-run), on Qt's X
// platform drawing OpenGL with Mesa's software renderer. Mesa's driver is
// preloaded into the program alone, so that it stays loaded to the end and
// the leak checker can still see what its globals hold (unloaded at exit, its
// memory would be reported lost). `env` is added.
ProgramRun RunUnderXvfb(const std::string& program, const std::vector<std::string>& args,
                        std::map<std::string, std::string> env = {});

// `karvel --script -` with `script` on standard input, plus `args`.
ProgramRun RunScript(const std::string& script, const std::vector<std::string>& args = {},
                     const std::map<std::string, std::string>& env = {});

// `karvel --script FILE` on `script` written to script.txt in the root of
// `drives`, with KARVEL_DRIVES naming the drives and `env` added.
ProgramRun RunScriptFile(const TempDrives& drives, const std::string& script,
                         std::map<std::string, std::string> env = {});

}  // namespace karvel::test
