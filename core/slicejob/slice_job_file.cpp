/*
 * Turns the text of a slice job file into a SliceJobFile, stopping at the first fault with a
 * message that names its line. ParseSliceJobFile splits each line into key and value, looks the
 * key up in Keys, and lets Assign convert and store the value. Checks that involve several keys
 * wait until all lines are read, so keys may come in any order. Values are stored as they are met,
 * so after a refusal the job is partly filled and should not be used.
 */
#include "core/slicejob/slice_job_file.h"

#include <map>
#include <string_view>
#include <variant>

#include "core/formats/text/number_field.h"
#include "core/formats/text/text_fields.h"
#include "core/processing/processing_chain.h"

namespace karvel {
namespace {

using TextField = std::string SliceSettings::*;
using IntField = int32_t SliceSettings::*;
using RealField = float SliceSettings::*;
// Empty tags for keys that are not a plain SliceSettings field. Each is a type of its own so that
// the Target variant can tell them apart and Assign can pick the branch by type.
struct DirectoryKey {};
struct LogKey {};
struct InterpolateKey {};
struct BlankBeyondKey {};
struct VelocityKey {};
struct SliceUnitKey {};
struct TopographyKey {};

using Target = std::variant<TextField, IntField, RealField, DirectoryKey, LogKey, InterpolateKey, BlankBeyondKey,
                            VelocityKey, SliceUnitKey, TopographyKey>;

// The table is built on the first call and shared afterwards. A member pointer's type decides how
// the value is parsed: a float field goes through ParseFloatField, an int32_t field through
// ParseIntField. Key names are matched exactly, including case.
const std::map<std::string, Target, std::less<>>& Keys() {
  static const std::map<std::string, Target, std::less<>> keys = {
      {"background_text", &SliceSettings::background_text},
      {"envelope_text", &SliceSettings::envelope_text},
      {"expand_text", &SliceSettings::expand_text},
      {"out_name", &SliceSettings::out_name},
      {"start_time", &SliceSettings::start_time},
      {"slice_dir", &SliceSettings::slice_dir},
      {"amp_choice", &SliceSettings::amp_choice},
      {"box_Xsize", &SliceSettings::box_Xsize},
      {"X_columns", &SliceSettings::X_columns},
      {"X_first", &SliceSettings::X_first},
      {"X_last", &SliceSettings::X_last},
      {"box_Ysize", &SliceSettings::box_Ysize},
      {"Y_first", &SliceSettings::Y_first},
      {"Y_last", &SliceSettings::Y_last},
      {"Y_rows", &SliceSettings::Y_rows},
      {"box_Zsize", &SliceSettings::box_Zsize},
      {"Z_first", &SliceSettings::Z_first},
      {"Z_last", &SliceSettings::Z_last},
      {"Z_layers", &SliceSettings::Z_layers},
      {"first_file", &SliceSettings::first_file},
      {"last_file", &SliceSettings::last_file},
      {"data_directory", DirectoryKey{}},
      {"processing", &SliceSettings::processing},
      {"log", LogKey{}},
      {"interpolate", InterpolateKey{}},
      {"blank_beyond", BlankBeyondKey{}},
      {"velocity", VelocityKey{}},
      {"slice_unit", SliceUnitKey{}},
      {"topography", TopographyKey{}},
  };
  return keys;
}

// Stores `value` in the field `key` names; returns "" or why the value is refused.
std::string Assign(const std::string& key, const Target& target, const std::string& value, SliceJobFile& job) {
  const std::string quoted = "\"" + value + "\"";
  if (const auto* text = std::get_if<TextField>(&target)) {
    // The INF and TXT files go into the data folder and nowhere else.
    if (*text == &SliceSettings::out_name && value.find_first_of("\\/:") != std::string::npos) {
      // The colon is refused along with the slashes because a name such as "C:name" would also
      // lead to another place.
      return "out_name " + quoted + " must be a plain name, without a folder";
    }
    if (*text == &SliceSettings::processing) {
      ProcessingChain chain;
      // The parsed chain is dropped and only the text is kept in the settings; parsing here lets a
      // fault be reported with its line.
      if (std::string fault = ProcessingChain::Parse(value, chain); !fault.empty()) return "processing: " + fault;
    }
    job.settings.*(*text) = value;
  } else if (const auto* integer = std::get_if<IntField>(&target)) {
    // Parsed into a local first, so a number outside the choices below never reaches the settings.
    int number = 0;
    if (!ParseIntField(value, number)) return key + ": " + quoted + " is not an integer";
    if (*integer == &SliceSettings::slice_dir && (number < 0 || number > 2)) {
      return "slice_dir must be 0 (X), 1 (Y) or 2 (Z), not " + value;
    }
    if (*integer == &SliceSettings::amp_choice && (number < -1 || number > 1)) {
      return "amp_choice must be 0 (absolute value), 1 (square) or -1 (none), not " + value;
    }
    job.settings.*(*integer) = number;
  } else if (const auto* real = std::get_if<RealField>(&target)) {
    if (!ParseFloatField(value, job.settings.*(*real))) return key + ": " + quoted + " is not a number";
  } else if (std::holds_alternative<LogKey>(target)) {
    if (value == "full") job.log = SliceLogDetail::kFull;
    else if (value == "summary") job.log = SliceLogDetail::kSummary;
    else if (value == "none") job.log = SliceLogDetail::kNone;
    else return "log must be full, summary or none, not " + quoted;
  } else if (std::holds_alternative<InterpolateKey>(target)) {
    std::string error;
    if (ParseInterpolationMethod(value, job.interpolation, error) != InterpolationParse::kParsed) {
      return "interpolate: " + error;
    }
  } else if (std::holds_alternative<BlankBeyondKey>(target)) {
    // The number is written to the job before its sign is tested, so a refused negative distance
    // stays there.
    if (!ParseRealField(value, job.blank_beyond) || job.blank_beyond < 0) {
      return "blank_beyond must be a distance in metres of 0 or more, not " + quoted;
    }
  } else if (std::holds_alternative<VelocityKey>(target)) {
    if (std::string error; !job.velocity.Parse(value, error)) return "velocity: " + error;
  } else if (std::holds_alternative<SliceUnitKey>(target)) {
    if (value != "time" && value != "depth") return "slice_unit must be time or depth, not " + quoted;
    // Only noted here: the velocity and the Z keys may stand on later lines, so TimesFromDepths
    // converts the depths after the last line.
    job.slices_in_depth = value == "depth";
  } else if (std::holds_alternative<TopographyKey>(target)) {
    if (value != "yes" && value != "no") return "topography must be yes or no, not " + quoted;
    job.topography = value == "yes";
  } else {
    // DirectoryKey is handled as the remaining case. A new tag added to Target needs its own
    // branch above, or its value would be stored as the data directory.
    if (value.empty()) return "data_directory is empty";
    job.data_directory = value;
    // Either separator at the end is accepted as it is; otherwise a backslash is added, so
    // "D:\data" becomes "D:\data\".
    if (value.back() != '\\' && value.back() != '/') job.data_directory += '\\';
  }
  return "";
}

// With slice_unit = depth, the Z keys hold depths: turned into the two-way
// times the run slices by. Equal depth steps are equal time steps only at one
// velocity, so a model of intervals is refused here.
std::string TimesFromDepths(const std::map<std::string, int, std::less<>>& seen, SliceJobFile& job) {
  const auto unit = seen.find("slice_unit");
  // The second test also guards unit, which is dereferenced on the next line.
  if (!job.slices_in_depth || unit == seen.end()) return "";
  const std::string where = "line " + std::to_string(unit->second) + ": ";
  if (job.velocity.Empty()) return where + "slice_unit = depth needs a velocity";
  if (!job.velocity.Constant()) {
    return where + "slice_unit = depth needs a single velocity (with intervals, slice in time: the INF lists each "
                   "slice's depth)";
  }
  // Both must be given in the file: the values that settings held beforehand would otherwise be
  // converted as though they were metres.
  if (!seen.contains("Z_first") || !seen.contains("Z_last")) {
    return where + "slice_unit = depth needs Z_first and Z_last, in metres below time zero";
  }
  SliceSettings& settings = job.settings;
  // Two-way time covers the path down and back: at 0.1 m/ns a Z_first of 2 m becomes 40 ns.
  settings.Z_first = static_cast<float>(job.velocity.Time(settings.Z_first));
  settings.Z_last = static_cast<float>(job.velocity.Time(settings.Z_last));
  // A thickness can go through the same conversion as a depth because time is proportional to
  // depth at a single velocity: 0.5 m at 0.1 m/ns is 10 ns. Without the key, box_Zsize keeps the
  // value it had, unconverted.
  if (seen.contains("box_Zsize")) settings.box_Zsize = static_cast<float>(job.velocity.Time(settings.box_Zsize));
  return "";
}

}  // namespace

std::string ParseSliceJobFile(const std::string& text, SliceJobFile& job) {
  std::map<std::string, int, std::less<>> seen;  // key -> line it was given on
  int number = 0;
  for (const std::string_view line : TextLines(text)) {
    ++number;
    const std::string where = "line " + std::to_string(number) + ": ";
    // The comment is cut off before the line is split, so a value cannot contain "#". Without one,
    // find gives npos and substr keeps the whole line.
    const std::string_view content = TrimmedText(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    // The first "=" divides the line, so a value may hold more of them: "processing =
    // dewow:window=10" has the value "dewow:window=10".
    const std::size_t equals = content.find('=');
    const std::string key(equals == std::string_view::npos ? "" : TrimmedText(content.substr(0, equals)));
    // Covers both a line without "=" and one with nothing before it, so equals is a real position
    // from here on.
    if (key.empty()) return where + "expected \"key = value\"";
    const auto found = Keys().find(key);
    if (found == Keys().end()) return where + "unknown key \"" + key + "\"";
    // emplace leaves an existing entry alone and returns it, which supplies the earlier line
    // number. A repeat is refused before Assign, so the first value is not overwritten.
    if (const auto [earlier, fresh] = seen.emplace(key, number); !fresh) {
      return where + key + " is given again (first on line " + std::to_string(earlier->second) + ")";
    }
    if (std::string refused = Assign(key, found->second, std::string(TrimmedText(content.substr(equals + 1))), job);
        !refused.empty()) {
      return where + refused;
    }
  }
  // Has to follow the loop, when the velocity and all Z keys are known.
  if (const std::string refused = TimesFromDepths(seen, job); !refused.empty()) return refused;
  if (job.topography) {
    job.topography_line = seen["topography"];
    // Any velocity will do here, intervals included, unlike slice_unit = depth, which needs a
    // single one.
    if (job.velocity.Empty()) {
      return "line " + std::to_string(job.topography_line) +
             ": topography = yes needs a velocity, to turn elevations into times";
    }
  }
  // The presence of the key is tested and not its value, so even blank_beyond = 0 is refused
  // without interpolate.
  if (seen.contains("blank_beyond") && !seen.contains("interpolate")) {
    return "line " + std::to_string(seen["blank_beyond"]) + ": blank_beyond needs interpolate";
  }
  if (!seen.contains("data_directory")) {
    return "line " + std::to_string(number + 1) + ": data_directory is missing (the folder of the FILEn.DZT profiles)";
  }
  return "";
}

}  // namespace karvel
