// A field folder read as the unit and the crew left it: profiles by their
// content under any name, in natural order; gathers set aside; every other
// file listed by what it is; and the folders that cannot be used.
#include "core/import/field_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::WriteFileText;

void WriteDt1WithHd(const fs::path& dt1, const fs::path& hdPath, const std::string& mode = "Reflection") {
  test::WriteDt1Fixture(dt1, {});
  test::HdFixture hd;
  hd.survey_mode = mode;
  const std::string text = test::HdFileText(hd);
  test::WriteBytes(hdPath, test::Bytes(text.begin(), text.end()));
}

std::vector<std::string> Names(const std::vector<FieldProfile>& profiles) {
  std::vector<std::string> names;
  for (const FieldProfile& profile : profiles) names.push_back(profile.name);
  return names;
}

// One folder holds every kind of file at once, so the same read has to sort profiles, gathers and
// other files apart without one kind disturbing another.
TEST(FieldFolder, FindsProfilesByContentInNaturalOrderAndListsTheRest) {
  test::TempDrives temp;
  const fs::path field = temp.MakeDir("field");
  WriteDt1WithHd(field / "XLINE10.DT1", field / "XLINE10.HD");
  WriteDt1WithHd(field / "xline2.dt1", field / "XLINE2.hd");
  WriteDt1WithHd(field / "CMP1.DT1", field / "CMP1.HD", "CMP");
  WriteDt1WithHd(field / "Warr 3.DT1", field / "Warr 3.HD", "WARR");
  test::WriteDztFixture(field / "Survey_A.DZT", {});
  WriteFileText(field / "Survey_A.DZX", "<DZX><WayPt><scan>2</scan></WayPt></DZX>");
  WriteFileText(field / "Survey_A.DZG", "$GSSIS,0,-1\n");
  test::WriteSegyFixture(field / "line 3.data", {});  // SEG-Y under a name of its own
  WriteFileText(field / "photo.JPG", "not really a picture");
  // A picture whose first bytes happen to look like a DZT header that does
  // not fit its bytes is still a picture.
  test::Bytes lookalike = test::DztFileBytes({});
  // The same two bytes make a .DZT file a refusal in the test below. Here the picture extension
  // has to win, so the read succeeds and site.png ends up among the other files.
  test::PutU16LE(lookalike, 2, 0x8000);
  test::WriteBytes(field / "site.png", lookalike);
  WriteFileText(field / "notes.txt", "walked east first\n");
  WriteFileText(field / "README", "");
  // The subfolder is expected in none of the three lists; only files are reported.
  fs::create_directory(field / "sub");

  // The same object takes all three reads. Each read must replace the lists of the one before, or
  // the later name checks would also find the earlier profiles.
  FieldFolder folder;
  ASSERT_EQ(ReadFieldFolder(field.string(), "", folder), "");
  EXPECT_EQ(Names(folder.profiles),
            (std::vector<std::string>{"line 3.data", "Survey_A.DZT", "xline2.dt1", "XLINE10.DT1"}));
  EXPECT_EQ(folder.profiles[0].source.kind, "SEG-Y");
  EXPECT_EQ(folder.profiles[0].stem, "line 3");
  // The mark comes from the scan number 2 in the DZX file, which is still listed among the other
  // files although the profile has used it.
  EXPECT_EQ(folder.profiles[1].source.listed_marks, (std::vector<int32_t>{2}));
  EXPECT_EQ(folder.profiles[2].source.kind, "DT1");
  // The size is asserted first because the next lines index both gathers.
  ASSERT_EQ(folder.gathers.size(), 2u);
  EXPECT_EQ(folder.gathers[0].name, "CMP1.DT1");
  EXPECT_EQ(folder.gathers[0].kind, "gather (CMP)");
  EXPECT_EQ(folder.gathers[1].kind, "gather (WARR)");
  std::vector<std::string> others;
  for (const FieldFile& other : folder.others) others.push_back(other.name + ": " + other.kind);
  // HD files are listed even when they belong to a profile or gather, and this list keeps natural
  // order too: XLINE2.hd stands before XLINE10.HD.
  EXPECT_EQ(others, (std::vector<std::string>{"CMP1.HD: HD info file", "notes.txt: table", "photo.JPG: picture",
                                              "README: not a radar profile", "site.png: picture", "Survey_A.DZG: DZG track",
                                              "Survey_A.DZX: DZX marks", "Warr 3.HD: HD info file",
                                              "XLINE2.hd: HD info file", "XLINE10.HD: HD info file"}));

  // --lines keeps the matching profiles, by name or stem, in any case.
  ASSERT_EQ(ReadFieldFolder(field.string(), "xline*", folder), "");
  EXPECT_EQ(Names(folder.profiles), (std::vector<std::string>{"xline2.dt1", "XLINE10.DT1"}));
  // The question mark stands for one character, so this pattern fits the stem Survey_A but not the
  // full name Survey_A.DZT. It shows that a match on the stem alone is enough.
  ASSERT_EQ(ReadFieldFolder(field.string(), "SURVEY_?", folder), "");
  EXPECT_EQ(Names(folder.profiles), (std::vector<std::string>{"Survey_A.DZT"}));
}

// A refusal is the returned text itself, and an empty text means success. A folder accepted by
// mistake therefore fails the search for the message, since an empty string holds none of these
// pieces.
TEST(FieldFolder, RefusesFoldersThatCannotBeUsedNamingTheFile) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string glob;
    std::string message;  // the refusal holds it
  } cases[] = {
      {"no profile", [](const fs::path& f) { WriteFileText(f / "notes.txt", "x\n"); }, "",
       "no radar profile (DZT, DT1 with its HD, SEG-Y) in the folder; 1 other file(s)."},
      {"none matching --lines", [](const fs::path& f) { test::WriteDztFixture(f / "A.DZT", {}); }, "B*",
       "in the folder that matches --lines B*"},
      {"an HD missing beside a DT1", [](const fs::path& f) { test::WriteDt1Fixture(f / "L7.DT1", {}); }, "",
       "L7.DT1: a DT1 profile without its HD file L7.HD beside it"},
      {"two profiles of one stem",
       [](const fs::path& f) {
         // The stems LINE1 and line1 differ only in case, and the formats differ too, yet they
         // count as the same name.
         test::WriteDztFixture(f / "LINE1.DZT", {});
         test::WriteSegyFixture(f / "line1.sgy", {});
       },
       "", "are profiles of the same name; keep one of them, or choose with --lines."},
      {"a profile whose headers do not fit its bytes",
       [](const fs::path& f) {
         test::Bytes bytes = test::DztFileBytes({});
         test::PutU16LE(bytes, 2, 0x8000);  // rh_data far beyond the end
         test::WriteBytes(f / "BAD.DZT", bytes);
       },
       "", "BAD.DZT"},
  };
  test::TempDrives temp;
  for (const Case& c : cases) {
    // Every case gets a folder named after it, so files left by one case cannot change the outcome
    // of the next.
    const fs::path field = temp.MakeDir(c.name);
    c.make(field);
    FieldFolder folder;
    const std::string refused = ReadFieldFolder(field.string(), c.glob, folder);
    EXPECT_NE(refused.find(c.message), std::string::npos) << c.name << ": " << refused;
  }
  FieldFolder folder;
  // This path was never created, which tests a folder that cannot be opened, as against one that
  // opens but holds nothing usable.
  EXPECT_NE(ReadFieldFolder((temp.Root() / "missing").string(), "", folder).find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace karvel
