// Marks a function whose loops the compiler may build twice: for the
// processor's wider vector unit (AVX2) and for the baseline, picked when the
// program loads. Each clone computes exactly the same results (no fused
// multiply-add is allowed), only more numbers per instruction.
//
// Not under ThreadSanitizer: the resolver that picks a clone runs while the
// program is being loaded, before the sanitizer's runtime is up, and its
// instrumented code would crash there.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define KARVEL_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KARVEL_VECTOR_CLONES
#endif
