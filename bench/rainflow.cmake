# Rainflow counting of a 16-channel recording of 10,000,000 samples per channel against one
# plain read of it.
add_executable(bench_rainflow ${CMAKE_CURRENT_LIST_DIR}/RainflowBench.cpp)
target_link_libraries(bench_rainflow PRIVATE kolvar_core_counting kolvar_core_dataio
                      benchmark::benchmark benchmark::benchmark_main)
kolvar_warnings(bench_rainflow)
