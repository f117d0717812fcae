// The running program's own location, and starting another program.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace karvel {

// The running executable's own path, as a native path; empty when it cannot
// be found.
std::string ExecutablePath();

// The folder holding the running executable, as a native path without a
// trailing separator; empty when it cannot be found.
std::string ExecutableFolder();

struct ProgramOutcome {
  bool started = false;
  int exitStatus = -1;  // -1 when the program did not exit normally
  bool stopped = false;  // ended by SIGTERM at keepGoing's answer
};

// Starts `program` (a native path, used as it is: no search of PATH, no
// command interpreter) with `args` as its arguments, each handed over
// unchanged as one argument, and waits until it ends. The program inherits
// the environment and the standard streams, and gets SIGTERM should this
// program end first: no converter goes on writing after its caller is gone.
// `keepGoing`, when given, is asked every 50 ms while the program runs; once
// it answers false the program gets SIGTERM and `stopped` is set.
ProgramOutcome RunProgramAndWait(const std::string& program, const std::vector<std::string>& args,
                                 const std::function<bool()>& keepGoing = {});

}  // namespace karvel
