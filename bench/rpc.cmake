# Reading RPC III time histories through the block interface, as doubles and as floats, against
# the fastest raw read of the same bytes.
add_executable(kolvar_bench_rpc ${CMAKE_CURRENT_SOURCE_DIR}/RpcReadBench.cpp)
target_include_directories(kolvar_bench_rpc PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
target_link_libraries(kolvar_bench_rpc PRIVATE kolvar_core_dataio benchmark::benchmark)
kolvar_warnings(kolvar_bench_rpc)
