// Marks a function whose loops the compiler may build twice: for the
// processor's wider vector unit (AVX2) and for the baseline, picked when the
// program loads. Each clone computes exactly the same results (no fused
// multiply-add is allowed), only more numbers per instruction.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KARVEL_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KARVEL_VECTOR_CLONES
#endif
