// The steps that work on each trace's spectrum through FFTW: the band-pass
// filter and the envelope. Each trace is padded with zeros to at least one
// and a half times its length, so the circular transforms do not fold its
// end onto its start.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/processing/fft_plans.h"
#include "core/processing/processing_step.h"

namespace karvel {
namespace {

constexpr std::size_t kTraceGrain = 8;

// Frequency of bin k of an n-point transform of samples `dt` ns apart, MHz.
double BinMhz(std::size_t k, int n, double dt) { return 1000.0 * static_cast<double>(k) / (n * dt); }

// 0 up to `zero`, 1 from `one` on (or the reverse when one < zero), a
// raised cosine between.
double Ramp(double f, double zero, double one) {
  const double share = std::clamp((f - zero) / (one - zero), 0.0, 1.0);
  return 0.5 - 0.5 * std::cos(M_PI * share);
}

// Runs `filter(trace, signal, spectrum)` on every trace after its padded
// copy in `signal` has been transformed into `spectrum` (bins = n/2 + 1),
// with each thread's buffers made once.
template <typename Filter>
bool ForEachSpectrum(Profile& profile, const ParallelRunner& run, int n, const Filter& filter) {
  const std::size_t bins = static_cast<std::size_t>(n) / 2 + 1;
  const fftwf_plan forward = RealForwardPlan(n);
  return RunChunks(run, static_cast<std::size_t>(profile.traces), kTraceGrain, [&](std::size_t first, std::size_t last) {
    RealBuffer signal = MakeRealBuffer(static_cast<std::size_t>(n));
    ComplexBuffer spectrum = MakeComplexBuffer(bins);
    for (std::size_t t = first; t < last; ++t) {
      std::span<float> trace = profile.Trace(static_cast<int>(t));
      std::copy(trace.begin(), trace.end(), signal.get());
      std::fill(signal.get() + trace.size(), signal.get() + n, 0.0f);
      fftwf_execute_dft_r2c(forward, signal.get(), spectrum.get());
      filter(trace, signal.get(), spectrum.get());
    }
  });
}

class BandpassStep : public ProcessingStep {
 public:
  BandpassStep(double low, double high) : low_(low), high_(high) {}
  std::string Describe() const override {
    return "bandpass:low=" + FormatNumber(low_) + ",high=" + FormatNumber(high_);
  }
  std::string Check(const Profile& profile) const override {
    const double nyquist = 500.0 / profile.ns_per_sample;
    if (high_ < nyquist) return "";
    return "bandpass: high=" + FormatNumber(high_) + " MHz must be below the Nyquist frequency of this profile (" +
           FormatNumber(nyquist) + " MHz)";
  }
  // A zero-phase filter: a real response, flat from 1.2 F1 to 0.85 F2,
  // falling on raised cosines to nothing at 0.55 F1 and at 1.8 F2.
  bool Apply(Profile& profile, const ParallelRunner& run) const override {
    const int n = FftSize(3LL * profile.samples / 2);
    const std::size_t bins = static_cast<std::size_t>(n) / 2 + 1;
    std::vector<float> response(bins);
    for (std::size_t k = 0; k < bins; ++k) {
      const double f = BinMhz(k, n, profile.ns_per_sample);
      response[k] = static_cast<float>(Ramp(f, 0.55 * low_, 1.2 * low_) * Ramp(f, 1.8 * high_, 0.85 * high_) / n);
    }
    const fftwf_plan backward = RealBackwardPlan(n);
    return ForEachSpectrum(profile, run, n, [&](std::span<float> trace, float* signal, fftwf_complex* spectrum) {
      for (std::size_t k = 0; k < bins; ++k) {
        spectrum[k][0] *= response[k];
        spectrum[k][1] *= response[k];
      }
      fftwf_execute_dft_c2r(backward, spectrum, signal);
      std::copy(signal, signal + trace.size(), trace.begin());
    });
  }

 private:
  double low_;
  double high_;
};

class EnvelopeStep : public ProcessingStep {
 public:
  std::string Describe() const override { return "envelope"; }
  // The magnitude of the analytic signal x + i H(x): the Hilbert transform
  // H(x) turns every positive frequency by -90 degrees (its negative
  // frequencies follow, the spectrum of a real signal being symmetric).
  bool Apply(Profile& profile, const ParallelRunner& run) const override {
    const int n = FftSize(3LL * profile.samples / 2);
    const std::size_t bins = static_cast<std::size_t>(n) / 2 + 1;
    const fftwf_plan backward = RealBackwardPlan(n);
    const float scale = 1.0f / static_cast<float>(n);
    return ForEachSpectrum(profile, run, n, [&](std::span<float> trace, float* signal, fftwf_complex* spectrum) {
      spectrum[0][0] = spectrum[0][1] = 0;
      spectrum[bins - 1][0] = spectrum[bins - 1][1] = 0;
      for (std::size_t k = 1; k + 1 < bins; ++k) {  // times -i
        const float re = spectrum[k][0];
        spectrum[k][0] = spectrum[k][1];
        spectrum[k][1] = -re;
      }
      fftwf_execute_dft_c2r(backward, spectrum, signal);
      for (std::size_t i = 0; i < trace.size(); ++i) {
        const float hilbert = signal[i] * scale;
        trace[i] = std::sqrt(trace[i] * trace[i] + hilbert * hilbert);
      }
    });
  }
};

}  // namespace

std::unique_ptr<ProcessingStep> MakeBandpassStep(StepParameters& parameters) {
  const std::optional<double> low = parameters.Number("low", 0, 1e6, true);
  if (!low) return nullptr;
  const std::optional<double> high = parameters.Number("high", *low, 1e6, true);
  if (!high) return nullptr;
  return std::make_unique<BandpassStep>(*low, *high);
}

std::unique_ptr<ProcessingStep> MakeEnvelopeStep(StepParameters&) { return std::make_unique<EnvelopeStep>(); }

}  // namespace karvel
