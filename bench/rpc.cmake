# Reading RPC III time histories through the block interface against plain sequential reads.
add_executable(kolvar_bench_rpc ${CMAKE_CURRENT_SOURCE_DIR}/RpcReadBench.cpp)
target_link_libraries(kolvar_bench_rpc PRIVATE kolvar_core_dataio benchmark::benchmark)
kolvar_warnings(kolvar_bench_rpc)
