// FFTW plans and buffers for the spectral steps. The FFTW planner is not
// thread-safe: plans are made under one lock, once per transform size for
// the life of the process, before the parallel loops that execute them with
// FFTW's new-array functions on buffers of their own. Plans are made with
// FFTW_ESTIMATE, which never touches the buffers it is given.
#pragma once

#include <fftw3.h>

#include <cstddef>
#include <memory>

namespace karvel {

// Real n → n/2 + 1 complex, and back (the inverse scales by n).
fftwf_plan RealForwardPlan(int n);
fftwf_plan RealBackwardPlan(int n);
// Complex rows × columns (row-major) → same, in `sign` direction.
fftwf_plan Complex2dPlan(int rows, int columns, int sign);

struct FftwFree {
  void operator()(void* memory) const { fftwf_free(memory); }
};
using RealBuffer = std::unique_ptr<float[], FftwFree>;
using ComplexBuffer = std::unique_ptr<fftwf_complex[], FftwFree>;

// Aligned as FFTW's plans expect; throws std::bad_alloc when there is no room.
RealBuffer MakeRealBuffer(std::size_t count);
ComplexBuffer MakeComplexBuffer(std::size_t count);

// The smallest even size not below `n` (at least 2) with no prime factor
// above 5.
int FftSize(long long n);

}  // namespace karvel
