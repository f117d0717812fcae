// Running the trace reversal in tests: the outcome, the error flag, the
// console text and the message boxes of one call, with the clock fixed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/formats/dzt/dzt_header.h"
#include "core/formats/reverse_trace_order.h"
#include "support/fake_ui.h"
#include "support/gpr_writers.h"

namespace karvel::test {

// The local time every reversal in these tests stamps into DZT headers.
inline constexpr const char* kReversalTime = "2024-03-05 14:07:09";
inline PackedDateTime ReversalTime() { return PackedDateTime::FromParts(2024, 3, 5, 14, 7, 9); }

// Sets KARVEL_FIXED_TIME for the test's lifetime.
class FixedReversalTime {
 public:
  FixedReversalTime() {
    if (const char* old = std::getenv("KARVEL_FIXED_TIME")) old_ = old, had_ = true;
    setenv("KARVEL_FIXED_TIME", kReversalTime, 1);
  }
  ~FixedReversalTime() { had_ ? setenv("KARVEL_FIXED_TIME", old_.c_str(), 1) : unsetenv("KARVEL_FIXED_TIME"); }
  FixedReversalTime(const FixedReversalTime&) = delete;
  FixedReversalTime& operator=(const FixedReversalTime&) = delete;

 private:
  std::string old_;
  bool had_ = false;
};

struct ReversalRun {
  TraceFlipResult result;
  int flag = 0;
  std::string console;
  std::vector<ShownMessage> boxes;
};

inline ReversalRun RunReversal(const std::string& in, const std::string& out, int flag = 0) {
  FixedReversalTime time;
  FakeUi ui;
  ReversalRun run;
  run.flag = flag;
  std::FILE* console = std::tmpfile();
  run.result = ReverseTraceOrder(in.c_str(), out.c_str(), &run.flag, ui, console);
  std::rewind(console);
  for (int c; (c = std::fgetc(console)) != EOF;) run.console += static_cast<char>(c);
  std::fclose(console);
  run.boxes = ui.messages;
  return run;
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline Bytes Slice(const Bytes& bytes, size_t offset, size_t size) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
               bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

}  // namespace karvel::test
