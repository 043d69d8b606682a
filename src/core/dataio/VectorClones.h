#pragma once
// Loops that run once per sample of a block are also built for AVX2 on x86-64, and the loader
// picks the variant the processor has. Not under ThreadSanitizer (its runtime is not up yet when
// the loader asks for the variant), nor with KOLVAR_PLAIN_KERNELS. Only instructions that give
// the same results as the plain build are allowed (no FMA contraction), so a file written on
// one machine has the same bytes as on another.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_THREAD__) && !defined(KOLVAR_PLAIN_KERNELS)
#define KV_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KV_VECTOR_CLONES
#endif
