// migrate: constant-velocity Stolt (f-k) migration of a whole profile. The
// profile is taken as recorded by an exploding reflector moving at half the
// velocity; in the 2-D spectrum every output frequency f_τ at wavenumber
// k_x takes the input at f = sign(f_τ) sqrt(f_τ² + (v k_x / 2)²), scaled by
// f_τ / f. Both axes are padded with zeros to twice their length at least,
// so events do not wrap around the profile's ends.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/processing/fft_plans.h"
#include "core/processing/processing_step.h"

namespace karvel {
namespace {

// Signed frequency of bin k of an n-point transform with `step` between
// samples (cycles per unit of `step`).
double SignedBin(int k, int n, double step) { return (k <= n / 2 ? k : k - n) / (n * step); }

class MigrateStep : public ProcessingStep {
 public:
  explicit MigrateStep(double velocity) : velocity_(velocity) {}
  std::string Describe() const override { return "migrate:velocity=" + FormatNumber(velocity_); }
  std::string Check(const Profile& profile) const override {
    if (Spacing(profile) > 0) return "";
    return "migrate: the profile has no trace positions, and velocity=" + FormatNumber(velocity_) +
           " m/ns needs the spacing of its traces";
  }
  bool Apply(Profile& profile, const ParallelRunner& run) const override {
    const double dx = Spacing(profile), dt = profile.ns_per_sample;
    const int nx = FftSize(2LL * profile.traces), nt = FftSize(2LL * profile.samples);
    const std::size_t cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(nt);
    const fftwf_plan forward = Complex2dPlan(nx, nt, FFTW_FORWARD), backward = Complex2dPlan(nx, nt, FFTW_BACKWARD);
    ComplexBuffer data = MakeComplexBuffer(cells), spectrum = MakeComplexBuffer(cells);
    std::fill_n(&data[0][0], 2 * cells, 0.0f);
    for (int t = 0; t < profile.traces; ++t) {
      std::span<const float> trace = profile.Trace(t);
      for (int i = 0; i < profile.samples; ++i) data[static_cast<std::size_t>(t) * nt + i][0] = trace[static_cast<std::size_t>(i)];
    }
    fftwf_execute_dft(forward, data.get(), spectrum.get());

    // Each wavenumber's column is mapped on its own, from `spectrum` into `data`.
    const double halfVelocity = velocity_ / 2;
    const bool mapped = RunChunks(run, static_cast<std::size_t>(nx), 8, [&](std::size_t first, std::size_t last) {
      for (std::size_t kx = first; kx < last; ++kx) {
        const double k = SignedBin(static_cast<int>(kx), nx, dx);
        const fftwf_complex* in = spectrum.get() + kx * nt;
        fftwf_complex* out = data.get() + kx * nt;
        for (int j = 0; j < nt; ++j) {
          const double ftau = SignedBin(j, nt, dt);
          const double f = std::copysign(std::hypot(ftau, halfVelocity * k), ftau);
          const double at = f * nt * dt;  // fractional signed bin of f
          out[j][0] = out[j][1] = 0;
          if (ftau == 0 || std::fabs(at) >= nt / 2.0 - 1) continue;
          const double below = std::floor(at), share = at - below;
          const auto wrap = [&](double bin) { return static_cast<std::size_t>((static_cast<long long>(bin) + nt) % nt); };
          const fftwf_complex& a = in[wrap(below)];
          const fftwf_complex& b = in[wrap(below + 1)];
          const double scale = ftau / f / static_cast<double>(cells);
          out[j][0] = static_cast<float>(((1 - share) * a[0] + share * b[0]) * scale);
          out[j][1] = static_cast<float>(((1 - share) * a[1] + share * b[1]) * scale);
        }
      }
    });
    fftwf_execute_dft(backward, data.get(), spectrum.get());
    for (int t = 0; t < profile.traces; ++t) {
      std::span<float> trace = profile.Trace(t);
      for (int i = 0; i < profile.samples; ++i) trace[static_cast<std::size_t>(i)] = spectrum[static_cast<std::size_t>(t) * nt + i][0];
    }
    return mapped;
  }

 private:
  // Mean distance between neighbouring traces, m; 0 without positions.
  static double Spacing(const Profile& profile) {
    if (profile.traces < 2 || profile.distance.size() != static_cast<std::size_t>(profile.traces)) return 0;
    const double spacing = std::fabs(profile.distance.back() - profile.distance.front()) / (profile.traces - 1);
    return std::isfinite(spacing) ? spacing : 0;
  }

  double velocity_;
};

}  // namespace

std::unique_ptr<ProcessingStep> MakeMigrateStep(StepParameters& parameters) {
  const std::optional<double> velocity = parameters.Number("velocity", 0, 0.3, true);
  if (!velocity) return nullptr;
  return std::make_unique<MigrateStep>(*velocity);
}

}  // namespace karvel
