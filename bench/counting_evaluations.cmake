# The peak-valley slicer and the speed at maximum amplitude on a 16-channel float RPC III file
# of 10,000,000 samples, each against one block read pass of the file.
add_executable(kolvar_bench_evaluations ${CMAKE_CURRENT_SOURCE_DIR}/counting/EvaluationsBench.cpp)
target_link_libraries(kolvar_bench_evaluations PRIVATE kolvar_core_processing benchmark::benchmark)
kolvar_warnings(kolvar_bench_evaluations)
