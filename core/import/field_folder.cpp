/*
 * Sorts the regular files of one folder into profiles, gathers and others, or returns a text
 * saying why the folder is refused. The names are put in natural order, the files are opened on
 * the workers, and a single pass in that order then classifies the results. The pass ends at the
 * first refusal, so the file reported does not depend on which worker finished first.
 */
#include "core/import/field_folder.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include "core/formats/dt1/dt1_info_name.h"
#include "core/formats/dt1/hd_file.h"
#include "core/import/import_workers.h"
#include "core/import/natural_order.h"
#include "platform/files.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

// Also a marker: ReadFieldFolder compares a kind with it to see that the extension told nothing.
constexpr const char* kNoProfile = "not a radar profile";

std::string Upper(std::string text) {
  for (char& c : text) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return text;
}

std::string ExtensionOf(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? "" : Upper(name.substr(dot + 1));
}

std::string StemOf(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  // A dot in front is part of the name, so ".GPS" is its own stem, while "L1.a.DZT" gives "L1.a".
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// What a file that is no profile holds, told by its extension.
std::string KindByExtension(const std::string& name) {
  static const std::map<std::string, const char*> kKinds = {
      {"HD", "HD info file"},      {"GPS", "GPS track"},    {"DZG", "DZG track"},    {"DZX", "DZX marks"},
      {"CSV", "table"},            {"TXT", "table"},        {"TOP", "table"},        {"JPG", "picture"},
      {"JPEG", "picture"},         {"PNG", "picture"},      {"BMP", "picture"},      {"TIF", "picture"},
      {"TIFF", "picture"},         {"DZA", "GSSI settings"}, {"TMF", "GSSI settings"}, {"CFG", "settings"},
      {"RAD", "MALA header"},      {"COR", "COR track"}};
  const auto found = kKinds.find(ExtensionOf(name));
  return found == kKinds.end() ? kNoProfile : found->second;
}

// The survey mode of a DT1's HD file when it names a gather, else "".
std::string GatherMode(const std::string& path) {
  SsHdInfo hd;
  InitSsHdInfo(&hd);
  // An HD file that cannot be read names no gather, so its profile stays an ordinary one.
  if (GetSsHdFile(&hd, Dt1InfoFileName(path, ".HD").c_str()) != kGetSsHdRead) return "";
  std::string mode = Upper(hd.survey_mode);
  // With the spaces gone, "C M P" is found as well as "CMP", anywhere in the mode text.
  mode.erase(std::remove(mode.begin(), mode.end(), ' '), mode.end());
  for (const char* gather : {"CMP", "WARR"}) {
    if (mode.find(gather) != std::string::npos) return gather;
  }
  return "";
}

}  // namespace

bool MatchesGlob(const std::string& glob, const std::string& name) {
  // The pattern must cover the whole name: "LINE*" matches "line12.dzt", "LINE" does not.
  return ::fnmatch(glob.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

std::string ReadFieldFolder(const std::string& folder, const std::string& linesGlob, FieldFolder& field) {
  // Drops what an earlier read left; after a refusal the struct holds only what was gathered up to
  // then.
  field = FieldFolder();
  std::error_code ec;
  fs::directory_iterator entries(folder, ec);
  if (ec) return folder + ": the field folder cannot be read (" + ec.message() + ").";
  for (const fs::directory_entry& entry : entries) {
    // Links are followed, so a link to a file counts; subfolders are passed over, not searched.
    if (entry.is_regular_file(ec)) field.names.push_back(entry.path().filename().string());
  }
  // The directory gives its entries in no set order, and everything below relies on this one.
  std::sort(field.names.begin(), field.names.end(), NaturalLess);

  // Every file read on the import's workers, then taken in order.
  std::vector<GprSource> sources(field.names.size());
  std::vector<ConvertResult> results(field.names.size());
  // Each index has its own slot in both vectors, sized beforehand, so different indexes share no
  // element; a failure is only stored here and judged in the ordered pass.
  ForEachOnImportWorkers(field.names.size(), [&](size_t k) {
    results[k] = OpenGprSource((fs::path(folder) / field.names[k]).string(), sources[k]);
  });
  std::map<std::string, std::string> stems;  // upper-case stem -> the profile's name
  for (size_t k = 0; k < field.names.size(); ++k) {
    const std::string& name = field.names[k];
    const std::string path = (fs::path(folder) / name).string();
    FieldProfile profile{path, name, StemOf(name), std::move(sources[k])};
    const ConvertResult& opened = results[k];
    if (opened.status == ConvertStatus::kUnknownFormat && ExtensionOf(name) == "DT1" &&
        FindName(Dt1InfoFileName(path, ".HD")) != FoundKind::kFile) {
      return path + ": a DT1 profile without its HD file " + StemOf(name) +
             ".HD beside it; copy the HD file from the unit, or leave the profile out with --lines.";
    }
    // A file whose name says what else it is (a picture, a table) and that
    // does not read as a profile is that, not a broken profile.
    const std::string kind = KindByExtension(name);
    // The extension counts only once opening has failed: a profile named like a picture stays a
    // profile. A failure of another status under an extension the table lacks, such as DZT, goes
    // on to the refusal below.
    if (opened.status == ConvertStatus::kUnknownFormat || opened.status == ConvertStatus::kCannotOpen ||
        (!opened.ok() && kind != kNoProfile)) {
      field.others.push_back({name, kind});
      continue;
    }
    if (!opened.ok()) return opened.message + " Repair or remove the file, or leave it out with --lines.";
    // Either match is enough: "LINE?" takes "line1.DZT" by its stem.
    if (!linesGlob.empty() && !MatchesGlob(linesGlob, name) && !MatchesGlob(linesGlob, profile.stem)) {
      field.others.push_back({name, "profile left out by --lines"});
      continue;
    }
    // Gathers leave before their stem is recorded, so one never clashes with a profile of the same
    // stem.
    if (profile.source.kind == "DT1") {
      if (const std::string mode = GatherMode(path); !mode.empty()) {
        field.gathers.push_back({name, "gather (" + mode + ")"});
        continue;
      }
    }
    // Upper-case stems make "line1.DZT" and "LINE1.DT1" clash; emplace keeps the existing entry,
    // so earlier names the first of the two.
    if (const auto [earlier, fresh] = stems.emplace(Upper(profile.stem), name); !fresh) {
      return (fs::path(folder) / name).string() + " and " + earlier->second +
             " are profiles of the same name; keep one of them, or choose with --lines.";
    }
    field.profiles.push_back(std::move(profile));
  }
  if (field.profiles.empty()) {
    return folder + ": no radar profile (DZT, DT1 with its HD, SEG-Y) in the folder" +
           (linesGlob.empty() ? "" : " that matches --lines " + linesGlob) + "; " +
           std::to_string(field.names.size()) + " other file(s).";
  }
  return "";
}

}  // namespace karvel
