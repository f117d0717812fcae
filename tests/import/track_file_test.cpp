// Which file beside a profile holds its positions: by its stem, in the
// order DZG, GPS, tables, topo_ tables, or as the user chose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/import/profile_positions.h"

namespace karvel {
namespace {

TEST(TrackFile, IsFoundByTheStemInOrderOrAsChosen) {
  FieldProfile profile;
  profile.name = "Line 7.DT1";
  profile.stem = "Line 7";
  const std::vector<std::string> all = {"line 7.top", "LINE 7.TXT", "line 7.csv", "topo_Line 7.dat", "Line 7.gps",
                                        "Line 7.DZG", "Line 70.csv", "rtk_line 7.txt", "Line 7.DT1"};
  struct Case {
    const char* name;
    std::vector<std::string> names;
    // In a pattern, {} stands for the stem and case is ignored, so "RTK_{}.txt" finds "rtk_line
    // 7.txt". The kind follows from the file found: "{}.d?g" gives DZG, not table.
    PositionChoice choice;
    std::string file, kind;
  } cases[] = {
      {"DZG first", all, {}, "Line 7.DZG", "DZG"},
      {"then GPS", {all.begin(), all.begin() + 5}, {}, "Line 7.gps", "GPS"},
      {"then .csv", {all.begin(), all.begin() + 4}, {}, "line 7.csv", "table"},
      {"then .txt", {all.begin(), all.begin() + 2}, {}, "LINE 7.TXT", "table"},
      {"then .top", {all.begin(), all.begin() + 1}, {}, "line 7.top", "table"},
      {"then topo_", {"topo_Line 7.dat", "Line 70.csv"}, {}, "topo_Line 7.dat", "table"},
      {"none of its own", {"Line 70.csv", "topo_Line 70.csv"}, {}, "", ""},
      {"GPS chosen", all, {.source = PositionSource::kGps}, "Line 7.gps", "GPS"},
      {"tables chosen", all, {.source = PositionSource::kTable}, "line 7.csv", "table"},
      {"none chosen", all, {.source = PositionSource::kNone}, "", ""},
      {"a pattern", all, {.source = PositionSource::kPattern, .pattern = "RTK_{}.txt"}, "rtk_line 7.txt", "table"},
      {"a pattern naming DZG files", all, {.source = PositionSource::kPattern, .pattern = "{}.d?g"}, "Line 7.DZG",
       "DZG"},
  };
  for (const Case& c : cases) {
    // Starting from a value that no case expects shows that the kind is cleared when no file is
    // found, and not merely left alone.
    std::string kind = "unset";
    EXPECT_EQ(FindTrackFile(profile, c.names, c.choice, kind), c.file) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
  }
}

}  // namespace
}  // namespace karvel
