# The multiaxial counting of a 16-channel float LURAN file of 10,000,000 samples (3 channels,
# order 3: 13 combinations) against two block reads of the file and against counting the
# combined file alone.
add_executable(kolvar_bench_multiaxial ${CMAKE_CURRENT_SOURCE_DIR}/counting/MultiaxialBench.cpp)
target_link_libraries(kolvar_bench_multiaxial PRIVATE kolvar_core_counting kolvar_core_dataio)
kolvar_warnings(kolvar_bench_multiaxial)
