# Rainflow counting of a 16-channel RPC III recording of 10,000,000 samples per channel against
# one plain read of it through the block interface.
add_executable(kolvar_bench_rainflow ${CMAKE_CURRENT_SOURCE_DIR}/RainflowBench.cpp)
target_include_directories(kolvar_bench_rainflow PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(kolvar_bench_rainflow PRIVATE kolvar_core_counting kolvar_core_dataio
                      benchmark::benchmark)
kolvar_warnings(kolvar_bench_rainflow)
