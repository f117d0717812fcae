/*
 * Opens the script named by the first argument, plays it through a ScriptUi while RunProgram runs,
 * and turns the outcome into an exit status, with errors going to standard error instead of the
 * transcript.
 */
#include "app/headless.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/script_ui.h"
#include "app/startup.h"

namespace karvel {

int RunHeadless(const std::vector<std::string>& args, const std::string& displayName,
                const std::string& executablePath) {
  if (args.empty()) {
    std::fprintf(stderr, "usage: %s --script FILE [ARGS...]\n", displayName.c_str());
    return 2;
  }
  std::ifstream file;
  if (args[0] != "-") {
    file.open(args[0]);
    if (!file) {
      std::fprintf(stderr, "ERROR: cannot read script %s\n", args[0].c_str());
      return 2;
    }
  }
  std::istream& script = args[0] == "-" ? std::cin : file;
  // The program-wide records are large; they live on the heap.
  auto state = std::make_unique<AppState>();
  ScriptUi ui(displayName, script, stdout, *state);
  const std::vector<std::string> programArgs(args.begin() + 1, args.end());
  try {
    int status = 0;
    try {
      status = RunProgram(ui, *state, programArgs, executablePath);
    } catch (const ScriptProcessExit& exit) {
      status = exit.status;
    }
    // Throws if the script has leftovers; the EXIT line is then not printed and the status is 2.
    ui.Finish();
    ui.PrintExit(status);
    return status;
  } catch (const ScriptError& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "ERROR line %d: %s\n", error.Line(), error.what());
    return 2;
  }
}

}  // namespace karvel
