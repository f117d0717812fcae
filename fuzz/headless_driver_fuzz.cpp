// The headless driver in-process: the input is a script of user actions run
// against the whole program, from start-up on.
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "app/script_ui.h"
#include "app/startup.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  // The program's folder holds no converter, so Convert and Rename never
  // starts a process.
  static const std::string program = fuzz::ScratchDrives() + "/karvel";
  static std::FILE* transcript = fuzz::DiscardingStream();
  std::istringstream script{std::string(fuzz::AsText(data, size))};
  auto state = std::make_unique<AppState>();
  ScriptUi ui("karvel", script, transcript, *state);
  try {
    try {
      RunProgram(ui, *state, {}, program);
    } catch (const ScriptProcessExit&) {
    }
    ui.Finish();
  } catch (const ScriptError&) {
    // A script fault is the driver's ordinary answer to a bad script.
  }
  return 0;
}
