// What the fuzz targets share: the parsers read real files, so every input
// is written into a private drives folder first, and the routines that show
// messages get a Ui that answers every box with OK.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/forms/ui.h"

namespace karvel::fuzz {

// Points KARVEL_DRIVES at a folder of this process's own (made once, with a
// drive c holding c:\FUZZ, c:\GPR_Input and c:\GPR_OUTPUT) and returns it.
const std::string& ScratchDrives();

// Writes `bytes` to the program file name `name` (for example
// "c:\\FUZZ\\IN.DZT"), replacing the file.
void WriteScratch(std::string_view name, std::string_view bytes);

// Removes a program file name if it exists.
void RemoveScratch(std::string_view name);

// A stream that takes every write and keeps nothing, without a system call
// (the driver flushes its transcript after every line).
std::FILE* DiscardingStream();

// The input split at the first `separator`: the part in front and the part
// behind; all of it in front when there is no separator.
std::pair<std::string_view, std::string_view> SplitInput(std::string_view input, std::string_view separator);

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Message boxes are answered OK and dropped; pickers cancel; forms close.
class SilentUi : public Ui {
 public:
  SilentUi() : Ui("karvel-fuzz") {}
  std::vector<std::string> PickFiles() override { return {}; }
  std::optional<std::string> PickFolder(const FolderRequest&) override { return std::nullopt; }
  int RunModal(Form&) override { return 0; }
  [[noreturn]] void ExitProcess(int status) override;

 protected:
  MessageAnswer ShowMessage(const std::string&, const std::string&, MessageButtons) override {
    return MessageAnswer::kOk;
  }
};

}  // namespace karvel::fuzz
