#include "tools/demo_survey/synthetic_survey.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <vector>

#include "core/formats/dzt/dzt_header.h"
#include "core/formats/file_stream.h"
#include "core/formats/dzt/dzt_header_field_writer.h"
#include "core/slice/job/slice_parameters.h"
#include "core/survey/profile_files.h"
#include "platform/path.h"

namespace karvel {
namespace {

// The 16-bit word a GSSI unit keeps in the second sample of every scan; bits
// 8 to 11 equal to 8 flag a marked scan.
constexpr uint16_t kScanWord = 0xE000;
constexpr uint16_t kMarkedScanWord = 0xE800;
// Centre frequency of the antenna's pulse, GHz (cycles per ns).
constexpr double kPulseGHz = 0.4;

// A small fast generator (xorshift64*), seeded per profile so that every
// profile looks the same whatever else the survey holds.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  double Uniform() {  // [0, 1)
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) * 0x1.0p-53;
  }
  // Roughly normal, mean 0 and deviation 1 (sum of four uniforms).
  double Normal() { return (Uniform() + Uniform() + Uniform() + Uniform() - 2.0) * std::sqrt(3.0); }

 private:
  uint64_t state_;
};

struct PointObject {
  double x, y, depth, amplitude;
};
constexpr PointObject kPointObjects[] = {
    {15.5, 3.0, 0.6, 6000}, {17.0, 8.5, 1.0, 6500}, {6.0, 9.5, 0.45, 5000}, {9.5, 4.5, 1.2, 5500}};

// Where the antenna was at every scan of one profile, and which scans the
// operator marked.
struct Walk {
  ScanTrack track;
  std::vector<int32_t> marks;
  std::vector<double> markX;
};

Walk WalkProfile(const SurveyDesign& design, int number, double y, Random& random) {
  Walk walk;
  const double step = 1.0 / design.scans_per_m;
  const double start = number % 2 != 0 ? design.odd_line_start_m : 0;
  const int markCount = static_cast<int>(std::floor(design.length_m / design.unit_marker_m + 1e-9)) + 1;
  const int lead = 8 + static_cast<int>(random.Uniform() * 12);
  const int tail = 6 + static_cast<int>(random.Uniform() * 10);
  const double phase = random.Uniform() * 2 * std::numbers::pi;
  const double wobble = random.Uniform() * 2 * std::numbers::pi;
  double x = start - lead * step;
  int scansAfterLastMark = 0;
  for (int k = 0; scansAfterLastMark < tail; ++k) {
    const int next = static_cast<int>(walk.marks.size());
    if (next < markCount && x >= start + next * design.unit_marker_m) {
      walk.marks.push_back(k);
      walk.markX.push_back(next * design.unit_marker_m);
    } else if (next == markCount) {
      ++scansAfterLastMark;
    }
    const double along = std::clamp((x - start) / design.length_m, 0.0, 1.0);
    walk.track.x.push_back(x);
    walk.track.y.push_back(y + 0.02 * std::sin(x / 1.3 + wobble) + design.bend_m * std::sin(along * std::numbers::pi));
    // The operator's pace drifts around the mean by some 12 percent.
    x += step * (1 + 0.12 * std::sin(k * step / 2.7 + phase) + 0.03 * random.Normal());
  }
  return walk;
}

// The generator of profile `number`, the same for its walk and its traces.
Random ProfileRandom(const SurveyDesign& design, int number) {
  return Random(design.seed * 1000003ull + static_cast<uint64_t>(number));
}

// Distance from (x, y) to the outline of the rectangle [x0, x1] x [y0, y1].
double DistanceToOutline(double x, double y, double x0, double x1, double y0, double y1) {
  const double dx = std::max({x0 - x, 0.0, x - x1});
  const double dy = std::max({y0 - y, 0.0, y - y1});
  if (dx > 0 || dy > 0) return std::hypot(dx, dy);
  return std::min({x - x0, x1 - x, y - y0, y1 - y});
}

// Builds the traces of one profile at the walk's positions.
class TraceSynthesis {
 public:
  TraceSynthesis(const SurveyDesign& design, Random& random)
      : design_(design), random_(random), dt_(design.range_ns / (design.samples - 1)), amplitude_(design.samples) {}

  // Samples of the scan at (x, y) on the 16-bit scale, 32768 being zero.
  void Trace(double x, double y, bool marked, std::vector<uint16_t>& out) {
    std::fill(amplitude_.begin(), amplitude_.end(), 0.0);
    // The direct wave through the air and the ground surface, with its ringing.
    Pulse(1.2, 14000);
    Pulse(2.5, -5000);
    if (design_.buried_features) Features(x, y);
    for (int d = 0; d < design_.samples; ++d) {
      const double value = 32768 + amplitude_[d] + design_.noise * random_.Normal();
      out[d] = static_cast<uint16_t>(std::clamp(std::lround(value), 0l, 65535l));
    }
    if (design_.samples > 1) out[1] = marked ? kMarkedScanWord : kScanWord;
  }

 private:
  void Features(double x, double y) {
    // Soil: an undulating shallow interface and a deeper one dipping to the east.
    Reflection(0, 0.35 + 0.05 * std::sin(x / 2.5) + 0.03 * std::cos(y / 1.7), 2200);
    Reflection(0, 1.7 + 0.05 * x - 0.02 * y, 3000);
    // The wall and the foundation: strong tops, with diffraction flanks at their edges.
    const double wall = std::max(0.0, std::fabs(x - BuriedFeatures::kWallX) - BuriedFeatures::kWallHalfWidth);
    Reflection(wall, BuriedFeatures::kWallTop, 7000);
    const double outline = DistanceToOutline(x, y, BuriedFeatures::kFoundationX0, BuriedFeatures::kFoundationX1,
                                             BuriedFeatures::kFoundationY0, BuriedFeatures::kFoundationY1);
    Reflection(std::max(0.0, outline - BuriedFeatures::kFoundationHalfWidth), BuriedFeatures::kFoundationTop, 6000);
    for (const PointObject& point : kPointObjects) {
      Reflection(std::hypot(x - point.x, y - point.y), point.depth, point.amplitude);
    }
  }

  // A reflector `depth` below and `offset` to the side of the antenna: its
  // echo arrives along the slant path and weakens with the slant.
  void Reflection(double offset, double depth, double amplitude) {
    const double slant = std::hypot(offset, depth);
    if (slant <= 0) return;
    const double share = depth / slant;
    const double t = 2 * slant / design_.velocity_m_per_ns;
    Pulse(t, amplitude * share * share * std::exp(-t / 80));
  }

  // Adds a Ricker pulse centred at `t` ns.
  void Pulse(double t, double amplitude) {
    if (std::fabs(amplitude) < 1) return;
    const double half = 1.5 / kPulseGHz;
    const int first = std::max(0, static_cast<int>(std::ceil((t - half) / dt_)));
    const int last = std::min(design_.samples - 1, static_cast<int>(std::floor((t + half) / dt_)));
    const double a = std::numbers::pi * kPulseGHz;
    for (int d = first; d <= last; ++d) {
      const double tau = d * dt_ - t;
      const double u = a * a * tau * tau;
      amplitude_[d] += amplitude * (1 - 2 * u) * std::exp(-u);
    }
  }

  const SurveyDesign& design_;
  Random& random_;
  const double dt_;
  std::vector<double> amplitude_;
};

DztHeader MakeHeader(const SurveyDesign& design, int fileNumber) {
  DztHeader header;
  const uint16_t channel = 0, samples = static_cast<uint16_t>(design.samples), bits = 16, passes = 1, channels = 1,
                 gainPoints = 2;
  const float scansPerSec = 64, scansPerM = static_cast<float>(design.scans_per_m);
  const float metresPerMark = static_cast<float>(design.unit_marker_m), position = 0, range = design.range_ns;
  const float dielectric = static_cast<float>(std::pow(0.2998 / design.velocity_m_per_ns, 2)), top = 0;
  const float depth = static_cast<float>(design.range_ns * design.velocity_m_per_ns / 2);
  const float gains[2] = {0.0f, 12.0f};
  const uint32_t created = PackedDateTime::FromParts(2024, 5, 14, 10, 30, 0).value;
  const std::string name = ProfileFileName("", fileNumber, "");
  SetDztHeaderField(DZT_RH_ID, &channel, &header);
  SetDztHeaderField(DZT_RH_DATA_OFFSET, nullptr, &header);
  SetDztHeaderField(DZT_RH_NSAMP, &samples, &header);
  SetDztHeaderField(DZT_RH_BITS, &bits, &header);
  SetDztHeaderField(DZT_RHF_SCANS_PER_SEC, &scansPerSec, &header);
  SetDztHeaderField(DZT_RHF_SCANS_PER_M, &scansPerM, &header);
  SetDztHeaderField(DZT_RHF_M_PER_MARK, &metresPerMark, &header);
  SetDztHeaderField(DZT_RHF_POSITION_NS, &position, &header);
  SetDztHeaderField(DZT_RHF_RANGE_NS, &range, &header);
  SetDztHeaderField(DZT_RH_NPASSES, &passes, &header);
  SetDztHeaderField(DZT_RHB_CREATED, &created, &header);
  SetDztHeaderField(DZT_RHB_MODIFIED, &created, &header);
  SetDztHeaderField(DZT_GAIN_POINTS, &gainPoints, &header);
  SetDztHeaderField(DZT_GAIN_VALUES, gains, &header);
  SetDztHeaderField(DZT_COMMENT_TEXT, "Karvel synthetic survey", &header);
  SetDztHeaderField(DZT_RH_NCHAN, &channels, &header);
  SetDztHeaderField(DZT_RHF_DIELECTRIC, &dielectric, &header);
  SetDztHeaderField(DZT_RHF_TOP_M, &top, &header);
  SetDztHeaderField(DZT_RHF_DEPTH_M, &depth, &header);
  SetDztHeaderField(DZT_RH_ANTENNA, "400MHz", &header);
  SetDztHeaderField(DZT_RH_FILE_NAME, name.c_str(), &header);
  return header;
}

bool WriteDzt(const std::string& name, const SurveyDesign& design, int fileNumber, const Walk& walk,
              Random& random) {
  UniqueFile file = OpenUniqueFile(name, "wb");
  if (!file) return false;
  const DztHeader header = MakeHeader(design, fileNumber);
  if (std::fwrite(header.bytes.data(), 1, header.bytes.size(), file.get()) != header.bytes.size()) return false;
  TraceSynthesis synthesis(design, random);
  std::vector<uint16_t> samples(static_cast<std::size_t>(design.samples));
  std::vector<unsigned char> bytes(samples.size() * 2);
  std::size_t nextMark = 0;
  for (std::size_t k = 0; k < walk.track.x.size(); ++k) {
    const bool marked = nextMark < walk.marks.size() && walk.marks[nextMark] == static_cast<int32_t>(k);
    if (marked) ++nextMark;
    synthesis.Trace(walk.track.x[k], walk.track.y[k], marked, samples);
    for (std::size_t d = 0; d < samples.size(); ++d) {
      bytes[2 * d] = static_cast<unsigned char>(samples[d] & 0xFF);
      bytes[2 * d + 1] = static_cast<unsigned char>(samples[d] >> 8);
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return false;
  }
  return std::fclose(file.release()) == 0;
}

bool WriteText(const std::string& name, const std::string& text) {
  UniqueFile file = OpenUniqueFile(name, "w");
  if (!file) return false;
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) return false;
  return std::fclose(file.release()) == 0;
}

// The MRK file: the number of marks, then the trace number of each.
std::string MrkText(const Walk& walk) {
  std::string text = std::to_string(walk.marks.size()) + "\n";
  for (int32_t mark : walk.marks) text += std::to_string(mark) + "\n";
  return text;
}

// The XYZ file as Make XYZ Files writes it: the count, then X, Y, Z per mark.
std::string XyzText(const Walk& walk, double y) {
  std::string text = std::to_string(walk.markX.size()) + "\n";
  for (double x : walk.markX) {
    char line[64];
    std::snprintf(line, sizeof line, "%-8.3f%-8.3f%-10d\n", x, y, 0);
    text += line;
  }
  return text;
}

}  // namespace

SliceSettings DemoSliceSettings(const SurveyDesign& design, const SurveyParameters& survey) {
  SliceSettings settings = SetSliceDefaults(survey);
  constexpr double kCell = 0.25;
  settings.X_columns = static_cast<int32_t>(std::lround((settings.X_last - settings.X_first) / kCell)) + 1;
  settings.Y_rows = static_cast<int32_t>(std::lround((settings.Y_last - settings.Y_first) / kCell)) + 1;
  settings.start_time = 0;  // the traces' time zero is their first sample
  settings.Z_first = 0;
  settings.Z_last = std::min(40.0f, design.range_ns);
  settings.Z_layers = static_cast<int32_t>(settings.Z_last / 2);
  return settings;
}

ScanTrack SyntheticScanTrack(const SurveyDesign& design, int p) {
  const int number = design.first_file + p;
  Random random = ProfileRandom(design, number);
  return WalkProfile(design, number, p * design.separation_m, random).track;
}

double TwoWayTimeNs(const SurveyDesign& design, double depth_m) { return 2 * depth_m / design.velocity_m_per_ns; }

std::string WriteSyntheticSurvey(const SurveyDesign& design, SurveyParameters& survey) {
  std::error_code ec;
  std::filesystem::create_directories(ResolvePath(survey.dataDirectory), ec);
  for (int p = 0; p < design.profiles; ++p) {
    const int number = design.first_file + p;
    const double y = p * design.separation_m;
    Random random = ProfileRandom(design, number);
    const Walk walk = WalkProfile(design, number, y, random);
    const std::string stem = ProfileFileName(survey.dataDirectory, number, "");
    if (!WriteDzt(stem + ".DZT", design, number, walk, random)) return "cannot write " + stem + ".DZT";
    if (!WriteText(stem + ".MRK", MrkText(walk))) return "cannot write " + stem + ".MRK";
    if (!WriteText(stem + ".XYZ", XyzText(walk, y))) return "cannot write " + stem + ".XYZ";
  }
  survey.firstFileNumber = design.first_file;
  survey.lastFileNumber = design.first_file + design.profiles - 1;
  survey.profilingDirection = 0;
  survey.unitMarker = static_cast<float>(design.unit_marker_m);
  survey.profileSeparation = static_cast<float>(design.separation_m);
  survey.minAlongProfile = 0;
  survey.maxAlongProfile = static_cast<float>(design.length_m);
  return "";
}

}  // namespace karvel
