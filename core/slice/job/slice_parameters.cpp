#include "core/slice/job/slice_parameters.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "core/survey/profile_files.h"
#include "platform/files.h"

namespace karvel {
namespace {

constexpr const char* kNoMemory = "There is insufficient memory to complete data allocation.";

// Cell spacing along one axis. A single cell (allowed only along the slice
// direction) has no spacing of its own; it takes the whole entered extent,
// which also becomes its default box size.
double CellSize(double first, double last, int32_t cells) {
  return cells > 1 ? (last - first) / (cells - 1) : last - first;
}

// A box entry of 0 or less is replaced by the cell size, in the job and on the form.
void DefaultBox(double& jobBox, float& formBox, double cellSize) {
  if (jobBox > 0) return;
  jobBox = std::fabs(cellSize);
  formBox = static_cast<float>(jobBox);
}

// Whether a data file of the list exists as a file and can be read.
bool DataFileOpens(const std::string& name) {
  return FindName(name) == FoundKind::kFile && PathReadable(name);
}

int32_t OptionFlag(const std::string& text) { return text == "FALSE" ? 0 : 1; }

// A count from a real, truncated toward zero; values beyond the 32-bit range
// (which no survey has) are held at its ends rather than overflow.
int32_t TruncatedCount(double value) {
  if (!(value > -2147483649.0)) return INT32_MIN;
  if (!(value < 2147483648.0)) return INT32_MAX;
  return static_cast<int32_t>(value);
}

}  // namespace

SliceSettings SetSliceDefaults(const SurveyParameters& survey) {
  SliceSettings s;
  const int64_t files = static_cast<int64_t>(survey.lastFileNumber) - survey.firstFileNumber + 1;
  const float along = survey.maxAlongProfile - survey.minAlongProfile;
  const float acrossLast = static_cast<float>(files - 1) * survey.profileSeparation;
  const int32_t acrossCells = files == 1 ? 2 : TruncatedCount(static_cast<double>(files));
  const float alongBox = survey.unitMarker * 0.25f;
  const float acrossBox = survey.profileSeparation * 1.5f;
  if (survey.profilingDirection == 0) {
    s.X_first = survey.minAlongProfile;
    s.X_last = survey.maxAlongProfile;
    s.X_columns = TruncatedCount(along);
    s.box_Xsize = alongBox;
    s.Y_first = 0;
    s.Y_last = acrossLast;
    s.Y_rows = acrossCells;
    s.box_Ysize = acrossBox;
  } else {
    s.Y_first = survey.minAlongProfile;
    s.Y_last = survey.maxAlongProfile;
    s.Y_rows = TruncatedCount(along);
    s.box_Ysize = alongBox;
    s.X_first = 0;
    s.X_last = acrossLast;
    s.X_columns = acrossCells;
    s.box_Xsize = acrossBox;
  }
  s.Z_first = s.Z_last = s.box_Zsize = 0;
  s.Z_layers = 0;
  s.first_file = survey.firstFileNumber;
  s.last_file = survey.lastFileNumber;
  s.background_text = "TRUE";
  s.envelope_text = "FALSE";
  s.expand_text = "FALSE";
  s.out_name = survey.fileRoot.empty() ? std::string() : survey.fileRoot.substr(1);
  s.start_time = -1.0f;
  s.slice_dir = 2;
  s.amp_choice = 1;
  return s;
}

GetParametersStatus GetParameters(SliceSettings& settings, const SurveyParameters& survey, SliceJob& job, Reporter& reporter) {
  // Steps 1 to 3: a fresh job carrying the form's geometry and options.
  job = SliceJob{};
  job.X_first = settings.X_first;
  job.X_last = settings.X_last;
  job.box_Xsize = settings.box_Xsize;
  job.Y_first = settings.Y_first;
  job.Y_last = settings.Y_last;
  job.box_Ysize = settings.box_Ysize;
  job.Z_first = settings.Z_first;
  job.Z_last = settings.Z_last;
  job.box_Zsize = settings.box_Zsize;
  job.X_columns = settings.X_columns;
  job.Y_rows = settings.Y_rows;
  job.Z_layers = settings.Z_layers;
  job.background = OptionFlag(settings.background_text);
  job.envelope = OptionFlag(settings.envelope_text);
  job.expand = OptionFlag(settings.expand_text);
  job.start_time = settings.start_time;
  job.processing = settings.processing;
  job.slice_dir = settings.slice_dir;
  job.amp_method = settings.amp_choice + 1;

  if (!(job.X_last > job.X_first) || job.X_columns < 1) return GetParametersStatus::kBadX;
  if (job.X_columns == 1 && job.slice_dir != 0) return GetParametersStatus::kOneColumn;
  job.cell_Xsize = CellSize(job.X_first, job.X_last, job.X_columns);

  if (!(job.Y_last > job.Y_first) || job.Y_rows < 1) return GetParametersStatus::kBadY;
  if (job.Y_rows == 1 && job.slice_dir != 1) return GetParametersStatus::kOneRow;
  job.cell_Ysize = CellSize(job.Y_first, job.Y_last, job.Y_rows);

  if (!(job.Z_last > job.Z_first) || job.Z_layers < 1) return GetParametersStatus::kBadZ;
  if (job.Z_layers == 1 && job.slice_dir != 2) return GetParametersStatus::kOneLayer;
  job.cell_Zsize = (job.Z_last - job.Z_first) / job.Z_layers;

  DefaultBox(job.box_Xsize, settings.box_Xsize, job.cell_Xsize);
  DefaultBox(job.box_Ysize, settings.box_Ysize, job.cell_Ysize);
  DefaultBox(job.box_Zsize, settings.box_Zsize, job.cell_Zsize);
  if (!(job.box_Xsize > 0)) return GetParametersStatus::kNoBoxX;
  if (!(job.box_Ysize > 0)) return GetParametersStatus::kNoBoxY;
  if (!(job.box_Zsize > 0)) return GetParametersStatus::kNoBoxZ;

  job.zero_level = 32768;

  const int64_t files = static_cast<int64_t>(settings.last_file) - settings.first_file + 1;
  if (files <= 0) return GetParametersStatus::kFilesReversed;

  // Names are limited to 119 characters; the longest data file name is that
  // of the range end with more digits, and the INF and PCX names are the
  // longest output names.
  const std::string folder = survey.dataDirectory + "\\";
  const std::size_t digits = std::max(std::to_string(settings.first_file).size(),
                                      std::to_string(settings.last_file).size());
  if (folder.size() + 4 + digits + 4 > kMaxSliceNameLength ||
      folder.size() + settings.out_name.size() + 4 > kMaxSliceNameLength)
    return GetParametersStatus::kNameTooLong;

  if (files > INT32_MAX) {
    reporter.Message(kNoMemory, "Tomogrid Message");
    return GetParametersStatus::kNoMemory;
  }
  // The range is checked one file at a time and the list grows with it, so
  // a range far beyond the files on disk costs nothing: the first data file
  // that cannot be opened ends the submission.
  try {
    for (int64_t j = 0; j < files; ++j) {
      std::string name = ProfileFileName(folder, settings.first_file + j, ".DZT");
      if (!DataFileOpens(name)) {
        std::vector<std::string>().swap(job.data_infilenames);
        return GetParametersStatus::kNoDataFile;
      }
      job.data_infilenames.push_back(std::move(name));
    }
  } catch (const std::bad_alloc&) {
    std::vector<std::string>().swap(job.data_infilenames);
    reporter.Message(kNoMemory);
    return GetParametersStatus::kNoMemory;
  }
  job.num_files = static_cast<int32_t>(files);

  job.inf_outfilename = folder + settings.out_name + ".INF";
  job.txt_outfilename = folder + settings.out_name;
  job.pcx_outfilename = folder + settings.out_name + ".PCX";
  return GetParametersStatus::kSubmitted;
}

const char* Message(GetParametersStatus status) {
  switch (status) {
    case GetParametersStatus::kSubmitted: return "GetParameters(): Input data submission and check successful.";
    case GetParametersStatus::kBadX:
      return "GetParameters() ERROR: X: Inappropriate values for first, last, or columns.";
    case GetParametersStatus::kOneColumn: return "GetParameters() ERROR: X: There must be at least two columns.";
    case GetParametersStatus::kBadY: return "GetParameters() ERROR: Y: Inappropriate values for first, last, or rows.";
    case GetParametersStatus::kOneRow: return "GetParameters() ERROR: Y: There must be at least two rows.";
    case GetParametersStatus::kBadZ:
      return "GetParameters() ERROR: Z: Inappropriate values for first, last, or layers.";
    case GetParametersStatus::kOneLayer: return "GetParameters() ERROR: Z: There must be at least two layers.";
    case GetParametersStatus::kNoBoxX: return "GetParameters() ERROR: search box X size must be > 0";
    case GetParametersStatus::kNoBoxY: return "GetParameters() ERROR: search box Y size must be > 0";
    case GetParametersStatus::kNoBoxZ: return "GetParameters() ERROR: search box Z size must be > 0";
    case GetParametersStatus::kNoDataFile:
      return "GetParameters() ERROR: unable to open a data file from the input list.";
    case GetParametersStatus::kNoXyzFile:
      return "GetParameters() ERROR: unable to open a XYZ file from the input list.";
    case GetParametersStatus::kNoMrkFile:
      return "GetParameters() ERROR: unable to open a MRK file from the input list.";
    case GetParametersStatus::kNoInputFile: return "GetParameters() ERROR: there must be at least one input file.";
    case GetParametersStatus::kFilesReversed:
      return "GetParameters() ERROR: the start file number must be less than the end file number.";
    case GetParametersStatus::kNameTooLong:
      return "GetParameters() ERROR: a file name would be longer than 119 characters.";
    case GetParametersStatus::kNoMemory: return "";
  }
  return "";
}

}  // namespace karvel
