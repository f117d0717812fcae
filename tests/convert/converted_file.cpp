/*
 * Reads a converted file back into memory and checks its layout on the way, so that tests can
 * compare single samples. ReadConverted takes the first header, derives the number of scans from
 * the file size and then stores the 16-bit values in file order. Marks relies on that order and on
 * the counts, since it looks up sample 1 of channel 0 through At.
 */
#include "convert/converted_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace karvel::test {

std::vector<int32_t> ConvertedFile::Marks() const {
  std::vector<int32_t> marks;
  for (long long scan = 0; scan < scans; ++scan) {
    if ((At(scan, 0, 1) & 0x0F00) == 0x0800) marks.push_back(static_cast<int32_t>(scan));
  }
  return marks;
}

ConvertedFile ReadConverted(const std::filesystem::path& path) {
  ConvertedFile file;
  std::ifstream in(path, std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 1024) {
    ADD_FAILURE() << path << " is not a DZT file";
    return file;
  }
  std::copy_n(bytes.begin(), 1024, file.header.bytes.begin());
  EXPECT_EQ(file.header.rh_bits(), 16);
  EXPECT_EQ(file.header.rh_data_offset(), 1024);
  EXPECT_EQ(file.header.rh_zero_level(), 32768);
  EXPECT_TRUE(DztChecksumValid(file.header));
  file.channels = file.header.rh_nchan();
  file.samples = file.header.rh_nsamp();
  const size_t start = static_cast<size_t>(file.channels) * 1024;
  const size_t group = static_cast<size_t>(file.channels) * static_cast<size_t>(file.samples) * 2;
  // The test for a zero group comes first because the remainder below divides by it. With 1
  // channel of 64 samples a group is 128 bytes, and a partial scan at the end counts as a failure.
  if (group == 0 || bytes.size() < start || (bytes.size() - start) % group != 0) {
    ADD_FAILURE() << path << ": the scans do not fill the file after " << file.channels << " headers";
    return file;
  }
  file.scans = static_cast<long long>((bytes.size() - start) / group);
  // The loop ends exactly at the last value, as the remainder check above left an even number of
  // bytes.
  for (size_t at = start; at < bytes.size(); at += 2) file.values.push_back(GetU16LE(bytes, at));
  return file;
}

}  // namespace karvel::test
