#include "core/formats/file_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace karvel {
namespace {

namespace fs = std::filesystem;

// Positioned reads take exactly the bytes asked for, tell a file that ends
// first from one that cannot be read, and leave the stream where it was.
TEST(ReadExactlyAt, ReadsThePieceAskedForOrTellsWhyNot) {
  const fs::path dir = fs::temp_directory_path() / ("karvel_read_at_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "ten.bin", std::ios::binary) << "0123456789";
  const UniqueFile file(std::fopen((dir / "ten.bin").c_str(), "rb"));
  ASSERT_TRUE(file);
  struct Case {
    long long offset;
    size_t size;
    ReadAtOutcome outcome;
    const char* bytes;
  } const cases[] = {
      {2, 4, ReadAtOutcome::kRead, "2345"},        {0, 10, ReadAtOutcome::kRead, "0123456789"},
      {10, 0, ReadAtOutcome::kRead, ""},           {8, 4, ReadAtOutcome::kEndOfFile, nullptr},
      {12, 1, ReadAtOutcome::kEndOfFile, nullptr},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(c.size);
    EXPECT_EQ(ReadExactlyAt(file.get(), bytes, c.offset), c.outcome) << c.offset << "+" << c.size;
    if (c.bytes) {
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes) << c.offset;
    }
  }
  EXPECT_EQ(std::ftell(file.get()), 0) << "the stream's position is not moved";
  // A folder opens as a stream but reads fail.
  const UniqueFile folder(std::fopen(dir.c_str(), "rb"));
  ASSERT_TRUE(folder);
  std::vector<uint8_t> one(1);
  EXPECT_EQ(ReadExactlyAt(folder.get(), one, 0), ReadAtOutcome::kFailed);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace karvel
