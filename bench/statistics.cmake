# The statistics and time-at-level runs against one read pass of the same file.
add_executable(kolvar_bench_statistics ${CMAKE_CURRENT_LIST_DIR}/counting/StatisticsBench.cpp)
target_link_libraries(kolvar_bench_statistics PRIVATE kolvar_core_counting kolvar_core_dataio benchmark::benchmark)
kolvar_warnings(kolvar_bench_statistics)
