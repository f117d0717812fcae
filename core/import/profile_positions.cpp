/*
 * Matches a profile with its position file, reads that file into fixes tied to trace numbers, then
 * tests and shifts the fixes. FindTrackFile yields the name and kind that ReadProfileTrack expects
 * in track.file and track.kind, and ReadProfileTrack fills in the fixes and line numbers that
 * CheckTrackSpeed works from. Both of these return the refusal as text for the user, empty when
 * there is none. ApplyAntennaOffset changes bare fixes in place, so a speed check made after it
 * measures shifted positions.
 */
#include "core/import/profile_positions.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/positions/cor_track.h"
#include "core/positions/position_table.h"
#include "core/positions/track_readers.h"
#include "platform/files.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

// Folds only A to Z; other bytes must match exactly, whatever the locale.
bool SameLetters(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The first of `names` equal to one of `wanted` (any case), trying `wanted` in order.
std::string FirstNamed(const std::vector<std::string>& names, const std::vector<std::string>& wanted) {
  for (const std::string& want : wanted) {
    for (const std::string& name : names) {
      if (SameLetters(name, want)) return name;
    }
  }
  return "";
}

std::string TableFile(const FieldProfile& profile, const std::vector<std::string>& names) {
  const std::string& stem = profile.stem;
  // The order here is the priority: with L1.txt and L1.csv both present, the csv is taken however
  // the folder lists them. A topo_ name counts only when none of the three exists.
  std::string found = FirstNamed(names, {stem + ".csv", stem + ".txt", stem + ".top"});
  if (!found.empty()) return found;
  for (const std::string& name : names) {
    if (MatchesGlob("topo_" + stem + ".*", name)) return name;
  }
  return "";
}

// Names a fix for a message. Lines must be empty or run parallel to the fixes; without them, k is
// counted from 1 among the fixes kept.
std::string Where(const ProfileTrack& track, size_t k) {
  return track.lines.empty() ? "fix " + std::to_string(k + 1) : "line " + std::to_string(track.lines[k]);
}

}  // namespace

// Returns "" and clears kind when nothing fits. A source named explicitly never falls back to
// another: kDzg without a DZG file finds nothing, even beside a GPS file.
std::string FindTrackFile(const FieldProfile& profile, const std::vector<std::string>& names,
                          const PositionChoice& choice, std::string& kind) {
  const std::string& stem = profile.stem;
  const auto take = [&](const std::string& name, const char* what) {
    kind = name.empty() ? "" : what;
    return name;
  };
  switch (choice.source) {
    case PositionSource::kNone: return take("", "");
    case PositionSource::kDzg: return take(FirstNamed(names, {stem + ".DZG"}), "DZG");
    case PositionSource::kGps: return take(FirstNamed(names, {stem + ".GPS"}), "GPS");
    case PositionSource::kTable: return take(TableFile(profile, names), "table");
    case PositionSource::kPattern: {
      std::string glob = choice.pattern;
      // The search resumes after the inserted stem, so a stem that itself holds "{}" is not
      // expanded again. "pos_{}.csv" with stem L1 becomes "pos_L1.csv".
      for (size_t at = glob.find("{}"); at != std::string::npos; at = glob.find("{}", at + stem.size()))
        glob.replace(at, 2, stem);
      for (const std::string& name : names) {
        // A broad pattern such as "{}.*" also matches the profile itself, which must not be read
        // as its own positions.
        if (name != profile.name && MatchesGlob(glob, name)) {
          // The size test keeps size() - 4 from wrapping round on shorter names; these are read as
          // tables.
          const std::string upper = name.size() >= 4 ? name.substr(name.size() - 4) : "";
          return take(name, SameLetters(upper, ".DZG")   ? "DZG"
                            : SameLetters(upper, ".GPS") ? "GPS"
                            : SameLetters(upper, ".COR") ? "COR"
                                                         : "table");
        }
      }
      return take("", "");
    }
    case PositionSource::kAuto: break;
  }
  if (std::string dzg = FirstNamed(names, {stem + ".DZG"}); !dzg.empty()) return take(dzg, "DZG");
  if (std::string gps = FirstNamed(names, {stem + ".GPS"}); !gps.empty()) return take(gps, "GPS");
  if (std::string cor = FirstNamed(names, {stem + ".cor"}); !cor.empty()) return take(cor, "COR");
  return take(TableFile(profile, names), "table");
}

// Needs track.file and track.kind set and track.lines empty, since the branch for non-table kinds
// appends to it.
std::string ReadProfileTrack(const std::string& folder, const FieldProfile& profile, ProfileTrack& track) {
  const std::string path = (fs::path(folder) / track.file).string();
  std::string text;
  if (ReadWholeFile(path, text) != WholeFileRead::kRead) return path + ": the position file cannot be read.";
  if (track.kind == "table") {
    PositionTable table;
    if (std::string refused = ParsePositionTable(text, path, profile.source.traces, table); !refused.empty())
      return refused;
    track.track = std::move(table.track);
    track.lines = std::move(table.lines);
  } else {
    track.track = track.kind == "DZG"   ? ParseDzgTrack(text)
                  : track.kind == "COR" ? ParseCorTrack(text)
                                        : ParseGpsTrack(text);
    // Fixes at traces beyond the profile's last (a unit still logging after
    // the line ended) place nothing.
    const bool numbered = track.track.lines.size() == track.track.fixes.size();
    // Traces count from 0, so with 100 traces a fix at 99 stays and one at 100 goes. Line numbers
    // are filtered in step, so that index k means the same fix in both lists.
    std::vector<PositionFix> within;
    for (size_t k = 0; k < track.track.fixes.size(); ++k) {
      if (track.track.fixes[k].trace >= profile.source.traces) continue;
      within.push_back(track.track.fixes[k]);
      if (numbered) track.lines.push_back(track.track.lines[k]);
    }
    track.track.fixes = std::move(within);
    const std::vector<PositionFix>& fixes = track.track.fixes;
    for (size_t k = 1; k < fixes.size(); ++k) {
      // Equal traces are refused too: 10, 20, 20 fails at the third fix.
      if (fixes[k].trace <= fixes[k - 1].trace) {
        return path + " " + Where(track, k) + ": trace " + std::to_string(fixes[k].trace) + " follows trace " +
               std::to_string(fixes[k - 1].trace) +
               ": the trace numbers restart or run backwards (two recordings in one file?); keep one recording per "
               "file.";
      }
    }
  }
  // Counted after the fixes past the profile's end are dropped, so a long file can still fail
  // here.
  if (track.track.fixes.size() < kMinTrackFixes) {
    return path + ": " + std::to_string(track.track.fixes.size()) + " usable position fix(es) within the profile's " +
           std::to_string(profile.source.traces) + " traces (" + std::to_string(track.track.skipped) +
           " without a usable position); at least two are needed. Choose other positions with --positions.";
  }
  return "";
}

std::string CheckTrackSpeed(const ProfileTrack& track, const FieldProfile& profile, double maxSpeed) {
  const double rate = profile.source.figures.scans_per_sec;
  // Without a scan rate, traces cannot be turned into time; a limit of zero or less turns the
  // check off. Written as !(x > 0), the test also catches NaN.
  if (!(rate > 0) || !(maxSpeed > 0)) return "";
  const std::vector<PositionFix>& fixes = track.track.fixes;
  for (size_t k = 1; k < fixes.size(); ++k) {
    const double metres = std::hypot(fixes[k].x - fixes[k - 1].x, fixes[k].y - fixes[k - 1].y);
    // Time comes from the trace count: 100 traces at 50 traces/s are 2 s, so 5 m between the fixes
    // is 2.5 m/s.
    const double seconds = static_cast<double>(fixes[k].trace - fixes[k - 1].trace) / rate;
    if (seconds > 0 && metres / seconds > maxSpeed) {
      char seen[256];
      std::snprintf(seen, sizeof seen, "%.2f m in %.2f s (%lld traces at %g traces/s), %.1f m/s", metres, seconds,
                    static_cast<long long>(fixes[k].trace - fixes[k - 1].trace), rate, metres / seconds);
      char limit[64];
      std::snprintf(limit, sizeof limit, "%g", maxSpeed);
      return track.file + " " + Where(track, k) + ": a jump of " + seen + ", faster than a survey moves (" + limit +
             " m/s); check the file, or raise --max-speed.";
    }
  }
  return "";
}

void ApplyAntennaOffset(std::vector<PositionFix>& fixes, double along, double across) {
  if ((along == 0 && across == 0) || fixes.size() < 2) return;
  // Directions must come from unshifted neighbours; read from fixes, the one before would already
  // have moved and would skew the heading.
  const std::vector<PositionFix> measured = fixes;
  const size_t last = measured.size() - 1;
  for (size_t k = 0; k <= last; ++k) {
    // The direction of travel at a fix: from the fix before it to the one
    // after it (at the ends, the neighbour), or the whole line's where they
    // coincide.
    const PositionFix& from = measured[k == 0 ? 0 : k - 1];
    const PositionFix& to = measured[k == last ? last : k + 1];
    double de = to.x - from.x, dn = to.y - from.y;
    double length = std::hypot(de, dn);
    if (length == 0) {
      de = measured[last].x - measured[0].x, dn = measured[last].y - measured[0].y;
      length = std::hypot(de, dn);
      // The line also ends where it began, so no direction is left to use and the fix stays as
      // measured.
      if (length == 0) continue;
    }
    de /= length, dn /= length;
    fixes[k].x = measured[k].x - along * de + across * dn;
    fixes[k].y = measured[k].y - along * dn - across * de;
  }
}

}  // namespace karvel
