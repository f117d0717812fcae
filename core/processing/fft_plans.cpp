/*
 * Hands out shared FFTW plans, the aligned buffers they run on and transform sizes that FFTW
 * handles quickly. The public plan functions map to a kind and a size and end in Plan, which looks
 * them up in one locked cache and plans on a miss. Callers execute the plans on their own buffers
 * and must not destroy them, as the cache owns them.
 */
#include "core/processing/fft_plans.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <tuple>

namespace karvel {
namespace {

enum class Kind { kRealForward, kRealBackward, kComplexForward2d, kComplexBackward2d };

// Plans by kind and size, made once and kept until the process ends, when
// they and FFTW's planner are given back.
struct PlanCache {
  // Guards the map and the planner calls alike.
  std::mutex lock;
  std::map<std::tuple<Kind, int, int>, fftwf_plan> plans;

  // Plans go before fftwf_cleanup, which leaves existing plans undefined. An entry is null if its
  // planning failed.
  ~PlanCache() {
    for (auto& entry : plans)
      if (entry.second) fftwf_destroy_plan(entry.second);
    fftwf_cleanup();
  }
};

fftwf_plan Plan(Kind kind, int rows, int columns) {
  static PlanCache cache;
  std::lock_guard<std::mutex> guard(cache.lock);
  // A new key starts as null. If planning throws, the entry stays null and the next call tries
  // again.
  fftwf_plan& plan = cache.plans[{kind, rows, columns}];
  if (plan) return plan;
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  // Scratch for planning, freed on return. Input and output are separate arrays, so the plans are
  // out-of-place and must be executed on two different buffers.
  RealBuffer real = MakeRealBuffer(count + 2);
  ComplexBuffer complex = MakeComplexBuffer(count);
  ComplexBuffer other = MakeComplexBuffer(count);
  switch (kind) {
    case Kind::kRealForward: plan = fftwf_plan_dft_r2c_1d(columns, real.get(), complex.get(), FFTW_ESTIMATE); break;
    case Kind::kRealBackward: plan = fftwf_plan_dft_c2r_1d(columns, complex.get(), real.get(), FFTW_ESTIMATE); break;
    case Kind::kComplexForward2d:
      plan = fftwf_plan_dft_2d(rows, columns, complex.get(), other.get(), FFTW_FORWARD, FFTW_ESTIMATE);
      break;
    case Kind::kComplexBackward2d:
      plan = fftwf_plan_dft_2d(rows, columns, complex.get(), other.get(), FFTW_BACKWARD, FFTW_ESTIMATE);
      break;
  }
  if (!plan) throw std::bad_alloc();
  return plan;
}

}  // namespace

fftwf_plan RealForwardPlan(int n) { return Plan(Kind::kRealForward, 1, n); }
fftwf_plan RealBackwardPlan(int n) { return Plan(Kind::kRealBackward, 1, n); }
fftwf_plan Complex2dPlan(int rows, int columns, int sign) {
  // A `sign` other than FFTW_FORWARD selects the backward plan.
  return Plan(sign == FFTW_FORWARD ? Kind::kComplexForward2d : Kind::kComplexBackward2d, rows, columns);
}

RealBuffer MakeRealBuffer(std::size_t count) {
  RealBuffer buffer(fftwf_alloc_real(count));
  if (!buffer) throw std::bad_alloc();
  return buffer;
}

ComplexBuffer MakeComplexBuffer(std::size_t count) {
  ComplexBuffer buffer(fftwf_alloc_complex(count));
  if (!buffer) throw std::bad_alloc();
  return buffer;
}

// An odd `n` is first made even, then the size grows by 2: 13 gives 14, which has the factor 7,
// then 16.
int FftSize(long long n) {
  // FFTW is fastest on sizes whose only factors are 2, 3 and 5.
  const auto smooth = [](long long size) {
    for (const int factor : {2, 3, 5})
      while (size % factor == 0) size /= factor;
    return size == 1;
  };
  // Zero and negative `n` give 2. A search from below 2^30 ends there at the latest, as that is a
  // power of two.
  long long size = std::max(2LL, n + n % 2);
  while (!smooth(size) && size < (1LL << 30)) size += 2;
  return static_cast<int>(size);
}

}  // namespace karvel
