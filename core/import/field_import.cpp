#include "core/import/field_import.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

#include "core/convert/convert_file.h"
#include "core/formats/text/string_printf.h"
#include "core/import/array_channels.h"
#include "core/import/import_workers.h"
#include "core/positions/control_points.h"
#include "core/positions/nav_file_writer.h"
#include "core/positions/projection.h"
#include "core/positions/survey_grid.h"
#include "core/positions/track_readers.h"
#include "core/slice/job/slice_job.h"
#include "core/survey/profile_files.h"
#include "platform/atomic_output.h"
#include "platform/path.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kJobName = "survey.job";
constexpr const char* kRecordName = "import.csv";
constexpr const char* kGridName = "GRID.txt";
// Largest extent a survey's grid may have: the coordinate files keep single
// precision, which resolves a centimetre up to here.
constexpr double kMaxGridMetres = 100000;

ImportResult Fail(ImportStatus status, std::string message) {
  ImportResult result;
  result.status = status;
  result.message = std::move(message);
  return result;
}

// A native absolute folder path without a trailing separator.
fs::path FolderPath(const std::string& name) {
  std::error_code ec;
  fs::path path = fs::weakly_canonical(fs::absolute(ResolvePath(name), ec), ec);
  if (path.has_filename() == false && path.has_parent_path()) path = path.parent_path();
  // A link to a folder not made yet stands for that folder (the link
  // itself could never be replaced by the survey).
  constexpr int kMostLinks = 40;
  for (int link = 0; link < kMostLinks && fs::is_symlink(path, ec); ++link) {
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) break;
    path = fs::weakly_canonical(target.is_absolute() ? target : path.parent_path() / target, ec);
  }
  return path;
}

bool Within(const fs::path& inner, const fs::path& outer) {
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// Whether `inner` is `outer` or lies inside it by the folders' device and
// inode, walking up from `inner`: a bind mount or any other second name of a
// folder that the paths do not show is seen through.
bool WithinByIdentity(const fs::path& inner, const fs::path& outer) {
  std::error_code ec;
  for (fs::path folder = inner;; folder = folder.parent_path()) {
    if (fs::equivalent(folder, outer, ec)) return true;
    if (folder == folder.parent_path() || folder.empty()) return false;
  }
}

// "" when `work` (the working folder or the temporary one beside it) is
// apart from `field`, or the refusal.
std::string FoldersApart(const fs::path& work, const fs::path& field) {
  if (!Within(work, field) && !Within(field, work) && !WithinByIdentity(work, field) && !WithinByIdentity(field, work))
    return "";
  return work.string() + ": the working folder must lie outside the field folder " + field.string() +
         " (and not hold it), so the field files stay untouched.";
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

bool WriteText(const fs::path& path, const std::string& text) {
  AtomicOutput out(path.string(), "w");
  return out.is_open() && std::fputs(text.c_str(), out.file()) >= 0 && out.Commit();
}

// A temporary folder beside `work`, removed again unless kept.
class StagingFolder {
 public:
  explicit StagingFolder(const fs::path& work) {
    std::string pattern = (work.parent_path() / ("." + work.filename().string() + ".import-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~StagingFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  const fs::path& path() const { return path_; }
  // Moves the folder to `work`, which must not exist; false when it failed.
  bool MoveTo(const fs::path& work) {
    std::error_code ec;
    fs::rename(path_, work, ec);
    if (ec) return false;
    path_.clear();
    return true;
  }

 private:
  fs::path path_;
};

struct PlacedProfile {
  std::string positionSource = "none";
  std::vector<PositionFix> points;  // control points in grid metres
  long long placedTraces = 0;       // traces between the first and the last control point
};

// The positions of every profile from its track, in one survey grid.
// Returns "" or the refusal.
std::string PlaceByTracks(const std::string& folder, const FieldFolder& field, const ImportRequest& request,
                          std::vector<ProfileTrack>& tracks, std::vector<PlacedProfile>& placed,
                          std::string& coordinateSystem, SurveyGrid& grid) {
  std::vector<std::string> refusals(tracks.size());
  ForEachOnImportWorkers(tracks.size(),
                         [&](size_t k) { refusals[k] = ReadProfileTrack(folder, field.profiles[k], tracks[k]); });
  for (const std::string& refused : refusals) {
    if (!refused.empty()) return refused;
  }
  const ProfileTrack* geographic = nullptr;
  for (const ProfileTrack& track : tracks) {
    if (track.track.geographic && !geographic) geographic = &track;
  }
  coordinateSystem = "as given in the position files";
  if (geographic) {
    for (const ProfileTrack& track : tracks) {
      if (!track.track.geographic) {
        return track.file + " holds metres and " + geographic->file +
               " degrees; give the positions of one survey in one kind.";
      }
    }
    const PositionFix& first = geographic->track.fixes.front();
    const int epsg = UtmEpsgCode(first.y, first.x);
    const Projection projection(epsg);
    if (!projection.error().empty()) return geographic->file + ": " + projection.error();
    coordinateSystem = "EPSG:" + std::to_string(epsg) + " (" + projection.name() + ")";
    for (ProfileTrack& track : tracks) {
      std::vector<PositionFix> metres;
      std::vector<int> lines;
      for (size_t k = 0; k < track.track.fixes.size(); ++k) {
        PositionFix fix = track.track.fixes[k];
        if (!projection.Forward(fix.x, fix.y, fix.x, fix.y)) continue;
        metres.push_back(fix);
        if (!track.lines.empty()) lines.push_back(track.lines[k]);
      }
      if (metres.size() < kMinTrackFixes) {
        return track.file + ": fewer than two of its fixes can be projected into " + coordinateSystem +
               "; check the latitudes and longitudes.";
      }
      track.track.fixes = std::move(metres);
      track.lines = std::move(lines);
    }
  }
  std::vector<std::vector<PositionFix>> lines;
  for (size_t k = 0; k < tracks.size(); ++k) {
    if (std::string refused = CheckTrackSpeed(tracks[k], field.profiles[k], request.positions.maxSpeed);
        !refused.empty())
      return refused;
    ApplyAntennaOffset(tracks[k].track.fixes, request.offsetAlong,
                       request.offsetAcross + field.profiles[k].channelOffset);
    lines.push_back(tracks[k].track.fixes);
  }
  grid = FitSurveyGrid(lines);
  placed.resize(tracks.size());
  for (size_t k = 0; k < tracks.size(); ++k) {
    std::vector<PositionFix> fixes = tracks[k].track.fixes;
    for (PositionFix& fix : fixes) {
      const GridPoint at = ToGrid(grid, fix.x, fix.y);
      fix.x = at.x, fix.y = at.y;
    }
    placed[k].points = ChooseControlPoints(std::move(fixes), 1);
    placed[k].positionSource = tracks[k].kind + " " + tracks[k].file;
    const std::vector<PositionFix>& points = placed[k].points;
    // The slice run needs two traces after the first control point.
    if (points.size() < kMinTrackFixes || points.front().trace >= field.profiles[k].source.traces - 2) {
      return tracks[k].file + ": its fixes place fewer than three traces of " + field.profiles[k].Label() + ".";
    }
    for (const PositionFix& point : points) {
      if (std::fabs(point.x) > kMaxGridMetres || std::fabs(point.y) > kMaxGridMetres ||
          std::fabs(point.z) > kMaxGridMetres) {
        return tracks[k].file + ": its positions lie more than 100 km from the rest of the survey (or its "
               "elevations beyond that); check the coordinates.";
      }
    }
  }
  return "";
}

// The positions of every profile on the region grid the user gave.
// Returns "" or the refusal.
std::string PlaceOnRegion(const FieldFolder& field, const RegionLines& region, std::vector<PlacedProfile>& placed) {
  placed.resize(field.profiles.size());
  // The channels of an array file share its line.
  size_t line = 0;
  for (size_t k = 0; k < field.profiles.size(); ++k) {
    // The slice run needs two traces after the first mark.
    if (field.profiles[k].source.traces < 3)
      return field.profiles[k].path + ": " + std::to_string(field.profiles[k].source.traces) +
             " trace(s), too few to lay on a line; leave it out with --lines.";
    if (k > 0 && field.profiles[k].channel <= 1) ++line;
    const double across = static_cast<double>(line) * region.spacing;
    const bool back = region.zigzag && line % 2 == 1;
    const double start = back ? region.length : 0, end = back ? 0 : region.length;
    const long long last = field.profiles[k].source.traces - 1;
    PositionFix first{0, start, across, 0}, final{last, end, across, 0};
    if (region.along == 'y') std::swap(first.x, first.y), std::swap(final.x, final.y);
    placed[k].points = {first, final};
    ApplyAntennaOffset(placed[k].points, 0, field.profiles[k].channelOffset);
    placed[k].positionSource = "region grid";
  }
  return "";
}

struct ImportPlan {
  fs::path field, work;
  FieldFolder folder;
  std::vector<PlacedProfile> placed;
  std::string coordinateSystem;
  SurveyGrid grid;
  bool byTracks = false;
};

std::string RegionText(const RegionLines& region) {
  return StringPrintf("region grid: lines along %c, %g m apart, %g m long%s", region.along, region.spacing,
                      region.length, region.zigzag ? ", every second one walked back" : "");
}

// Everything an import decides before it writes: the profiles, their
// positions and the job. Fails with nothing written.
ImportResult Plan(const ImportRequest& request, ImportPlan& plan) {
  if (request.fieldDir.empty() || request.workDir.empty())
    return Fail(kImportBadRequest, "both the field folder and the working folder are needed.");
  plan.field = FolderPath(request.fieldDir), plan.work = FolderPath(request.workDir);
  const fs::path& field = plan.field;
  const fs::path& work = plan.work;
  std::error_code ec;
  if (!fs::is_directory(field, ec)) return Fail(kImportBadRequest, field.string() + ": no such folder.");
  if (std::string refused = FoldersApart(work, field); !refused.empty()) return Fail(kImportBadRequest, refused);
  if (fs::exists(work, ec)) {
    if (!fs::is_directory(work, ec)) return Fail(kImportBadRequest, work.string() + " is a file, not a folder.");
    if (!fs::is_empty(work, ec) && !request.replace) {
      return Fail(kImportWorkInUse, work.string() +
                                        " already holds files (a survey?); choose an empty or new folder, or give "
                                        "--replace to replace it once the import has succeeded.");
    }
    // Only a survey an import made is replaced whole, so a mistyped folder
    // never loses files the import knows nothing of.
    if (!fs::is_empty(work, ec) && !fs::exists(work / kRecordName, ec)) {
      return Fail(kImportWorkInUse, work.string() + " holds files but no " + kRecordName +
                                        ", so it is no survey an import made; --replace replaces only those. "
                                        "Choose an empty or new folder.");
    }
  }
  if (request.region && !(request.region->spacing > 0 && request.region->length > 0))
    return Fail(kImportBadRequest, "the region grid needs a line spacing and a line length above 0 m.");

  ImportResult result;
  FieldFolder& folder = plan.folder;
  if (std::string refused = ReadFieldFolder(field.string(), request.linesGlob, folder); !refused.empty())
    return Fail(kImportFieldRefused, refused);
  if (std::string refused = SplitArrayChannels(folder, request.channelOffsets); !refused.empty())
    return Fail(kImportFieldRefused, refused);
  // The slice run takes file names of at most kMaxSliceNameLength
  // characters: the folder with two separators, then "FILEn.DZT" or the
  // INF name.
  const size_t longest = work.string().size() + 2 +
                         std::max(std::strlen(kOutNameInJob) + 4, 8 + std::to_string(folder.profiles.size()).size());
  if (longest > kMaxSliceNameLength) {
    return Fail(kImportBadRequest, work.string() + ": the slice run takes file names of at most " +
                                       std::to_string(kMaxSliceNameLength) +
                                       " characters, and this folder's would be longer; choose a shorter path.");
  }

  // Positions: the tracks beside the profiles, or the region grid.
  std::vector<PlacedProfile>& placed = plan.placed;
  if (request.region) {
    if (std::string refused = PlaceOnRegion(folder, *request.region, placed); !refused.empty())
      return Fail(kImportFieldRefused, refused);
  } else {
    std::vector<ProfileTrack> tracks(folder.profiles.size());
    std::vector<std::string> missing;
    for (size_t k = 0; k < folder.profiles.size(); ++k) {
      tracks[k].file = FindTrackFile(folder.profiles[k], folder.names, request.positions, tracks[k].kind);
      if (tracks[k].file.empty()) missing.push_back(folder.profiles[k].Label());
    }
    if (missing.size() == folder.profiles.size()) {
      return Fail(kImportPositionsRefused,
                  "no positions for any profile (looked for STEM.DZG, STEM.GPS, STEM.csv/.txt/.top and topo_STEM.* "
                  "beside " + folder.profiles.front().name + " and the others, or as --positions says); give the "
                  "region grid with --lines-along x|y --spacing M --length M, or name the files with --positions.");
    }
    if (!missing.empty()) {
      std::string names;
      for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
      return Fail(kImportPositionsRefused, "no positions beside " + names + " (found for the other profiles); add "
                                           "them, or leave those profiles out with --lines.");
    }
    if (std::string refused = PlaceByTracks(field.string(), folder, request, tracks, placed, plan.coordinateSystem, plan.grid);
        !refused.empty())
      return Fail(kImportPositionsRefused, refused);
    plan.byTracks = true;
  }

  // The job, before anything is written, so a survey that cannot be sliced
  // is refused with nothing made.
  std::vector<ProposedProfile> proposed;
  for (size_t k = 0; k < folder.profiles.size(); ++k) {
    const FieldProfile& profile = folder.profiles[k];
    proposed.push_back({placed[k].points, profile.Figures().range_ns, static_cast<float>(profile.TimeZeroNs()),
                        profile.source.samples, ProfileFileName("", static_cast<long long>(k + 1), "") + " (" +
                                                    profile.Label() + ")"});
    placed[k].placedTraces = placed[k].points.back().trace - placed[k].points.front().trace + 1;
  }
  const std::string dataDirectory = work.string() + "/";
  JobChoices choices = request.job;
  // Fitted grids run along the lines; a region grid as the user laid it.
  choices.linesAlongX = !request.region || request.region->along == 'x';
  if (std::string refused = ProposeSliceJob(proposed, choices, dataDirectory, result.job); !refused.empty())
    return Fail(kImportBadRequest, refused);
  return result;
}

// Converts profile `n` into `folder` with its navigation files, and makes
// its row of the record.
ImportResult ImportProfile(const FieldProfile& profile, const PlacedProfile& place, long long n,
                           const std::string& folder, ConvertContext& context, std::string& row) {
  ConversionReport report;
  const std::string out = ProfileFileName(folder, n, ".DZT");
  if (ConvertResult converted = profile.channel == 0
                                    ? ConvertGprFile(profile.path, out, &report, &context, &profile.source)
                                    : ConvertGprChannels(profile.path, {{profile.channel, out}}, &report, &context,
                                                         &profile.source);
      !converted.ok())
    return Fail(kImportConversionFailed, converted.message);
  if (std::string failure =
          WriteNavFiles(ProfileFileName(folder, n, ".MRK"), ProfileFileName(folder, n, ".XYZ"), place.points);
      !failure.empty())
    return Fail(kImportCannotWrite, failure);
  const std::string source =
      profile.channel == 0 ? profile.path : profile.path + " channel " + std::to_string(profile.channel);
  row = std::to_string(n) + "," + CsvField(source) + "," + profile.source.kind + "," +
        std::to_string(profile.source.samples) + "," + std::to_string(profile.source.traces) + "," +
        StringPrintf("%g,%g", profile.Figures().range_ns, profile.TimeZeroNs() + 0.0) + "," +
        CsvField(place.positionSource) + "," + std::to_string(place.placedTraces) + "\n";
  return {};
}

}  // namespace

ImportResult ProposeImport(const ImportRequest& request) {
  ImportPlan plan;
  return Plan(request, plan);
}

ImportResult ImportFieldFolder(const ImportRequest& request, const ProgressFn& progress) {
  ImportPlan plan;
  ImportResult result = Plan(request, plan);
  if (result.status != kImportDone) return result;
  const fs::path& field = plan.field;
  const fs::path& work = plan.work;
  const FieldFolder& folder = plan.folder;
  const std::vector<PlacedProfile>& placed = plan.placed;
  const std::string& coordinateSystem = plan.coordinateSystem;
  const bool byTracks = plan.byTracks;
  std::error_code ec;

  // Again just before anything is made: a folder on the way may have become
  // a link since the plan.
  if (std::string refused = FoldersApart(work, field); !refused.empty()) return Fail(kImportBadRequest, refused);
  // The temporary folder stands beside the working folder, so its folder
  // is made first when it is new.
  fs::create_directories(work.parent_path(), ec);
  StagingFolder staging(work);
  if (staging.path().empty())
    return Fail(kImportCannotWrite, work.parent_path().string() + ": no temporary folder can be made there.");
  const auto staged = [&](const std::string& name) { return (staging.path() / name).string(); };

  // The profiles are converted on the import's workers, one a worker, each
  // with a converter context of its own that it keeps from file to file.
  const int count = static_cast<int>(folder.profiles.size());
  std::vector<std::string> rows(folder.profiles.size());
  std::vector<ImportResult> failures(folder.profiles.size());
  std::vector<std::unique_ptr<ConvertContext>> contexts;
  std::vector<ConvertContext*> idle;
  std::mutex guard;  // over the contexts, the progress and `started`
  size_t started = 0;
  bool stopped = false;
  ForEachOnImportWorkers(folder.profiles.size(), [&](size_t) {
    ConvertContext* context = nullptr;
    size_t k = 0;
    {
      // Each call takes the next profile, so progress is told in the
      // profiles' order, from one thread at a time.
      const std::lock_guard<std::mutex> lock(guard);
      if (stopped) return;
      k = started++;
      if (progress && !progress(static_cast<int>(k), count, folder.profiles[k].Label())) {
        stopped = true;
        return;
      }
      if (idle.empty()) idle.push_back(contexts.emplace_back(std::make_unique<ConvertContext>(1)).get());
      context = idle.back();
      idle.pop_back();
    }
    failures[k] = ImportProfile(folder.profiles[k], placed[k], static_cast<long long>(k + 1), staged(""), *context, rows[k]);
    const std::lock_guard<std::mutex> lock(guard);
    idle.push_back(context);
    if (failures[k].status != kImportDone) stopped = true;
  });
  // The first failure in the profiles' order, whichever worker met it first.
  for (const ImportResult& failure : failures) {
    if (failure.status != kImportDone) return failure;
  }
  if (stopped) return Fail(kImportStopped, "the import was stopped; nothing was written.");
  std::string record = "n,source,format,samples,traces,time_window_ns,time_zero_ns,position_source,traces_with_position\n";
  std::map<std::string, int> formats;
  long long traces = 0;
  for (size_t k = 0; k < folder.profiles.size(); ++k) {
    record += rows[k];
    ++formats[folder.profiles[k].source.kind];
    traces += folder.profiles[k].source.traces;
  }
  if (progress && !progress(count, count, "")) return Fail(kImportStopped, "the import was stopped; nothing was written.");
  if (byTracks && !WriteText(staged(kGridName), SurveyGridText(plan.grid, coordinateSystem)))
    return Fail(kImportCannotWrite, "Unable to write file " + staged(kGridName) + ".");
  if (!WriteText(staged(kRecordName), record)) return Fail(kImportCannotWrite, "Unable to write file " + staged(kRecordName) + ".");
  if (!WriteText(staged(kJobName), result.job.text)) return Fail(kImportCannotWrite, "Unable to write file " + staged(kJobName) + ".");

  // Into place: an old working folder is moved aside first and removed once
  // the new one stands.
  if (fs::exists(work, ec)) {
    const fs::path aside = work.parent_path() / ("." + work.filename().string() + ".replaced");
    fs::remove_all(aside, ec);
    fs::rename(work, aside, ec);
    if (ec) return Fail(kImportCannotWrite, work.string() + " cannot be replaced: " + ec.message());
    if (!staging.MoveTo(work)) {
      fs::rename(aside, work, ec);
      return Fail(kImportCannotWrite, work.string() + ": the new survey cannot be moved into place.");
    }
    fs::remove_all(aside, ec);
  } else {
    if (!staging.MoveTo(work)) return Fail(kImportCannotWrite, work.string() + ": the survey cannot be moved into place.");
  }
  result.jobFile = (work / kJobName).string();
  result.dataDirectory = work.string() + "/";

  // The summary.
  std::string kinds;
  for (const auto& [kind, number] : formats) kinds += (kinds.empty() ? "" : ", ") + kind + " " + std::to_string(number);
  std::vector<std::string>& s = result.summary;
  s.push_back("Profiles:  " + std::to_string(count) + " (" + kinds + "), " + std::to_string(traces) +
              " traces, from " + field.string() + " into " + work.string() + " as FILE1.DZT .. FILE" +
              std::to_string(count) + ".DZT");
  if (!folder.gathers.empty()) {
    std::string names;
    for (const FieldFile& gather : folder.gathers) names += (names.empty() ? "" : ", ") + gather.name + " " + gather.kind;
    s.push_back("Gathers set aside: " + names);
  }
  if (!folder.others.empty()) {
    std::map<std::string, std::vector<std::string>> byKind;
    for (const FieldFile& other : folder.others) byKind[other.kind].push_back(other.name);
    std::string counts;
    for (const auto& [kind, names] : byKind) counts += (counts.empty() ? "" : ", ") + kind + " " + std::to_string(names.size());
    s.push_back("Other files: " + std::to_string(folder.others.size()) + " (" + counts + ")");
    // The names of each kind, the first few of a long list.
    constexpr size_t kNamesShown = 5;
    for (const auto& [kind, names] : byKind) {
      std::string line = "  " + kind + ":";
      for (size_t k = 0; k < names.size() && k < kNamesShown; ++k) line += (k ? ", " : " ") + names[k];
      if (names.size() > kNamesShown) line += " and " + std::to_string(names.size() - kNamesShown) + " more";
      s.push_back(line);
    }
  }
  if (byTracks) {
    std::map<std::string, int> bySource;
    for (const PlacedProfile& place : placed) ++bySource[place.positionSource.substr(0, place.positionSource.find(' '))];
    std::string sources;
    for (const auto& [source, number] : bySource) sources += (sources.empty() ? "" : ", ") + source + " " + std::to_string(number);
    s.push_back("Positions: " + sources + "; " + coordinateSystem + "; grid in " + kGridName);
  } else {
    s.push_back("Positions: " + RegionText(*request.region));
  }
  const SliceSettings& j = result.job.settings;
  s.push_back(StringPrintf("Extent:    X %g .. %g m, Y %g .. %g m", j.X_first, j.X_last, j.Y_first, j.Y_last));
  s.push_back(StringPrintf("Cells:     %g m, %d x %d, %d slices of %g ns from time zero", result.job.cell, j.X_columns,
                           j.Y_rows, j.Z_layers, j.box_Zsize));
  for (const std::string& note : result.job.notes) s.push_back("Note:      " + note);
  s.push_back("Job:       " + result.jobFile);
  s.push_back("Next:      karvel-cli slice " + result.jobFile);
  return result;
}

}  // namespace karvel
