# RPC III files and the count matrix operations: a test program of its own, kept apart from the
# sources the folder's main test program collects.
file(GLOB KOLVAR_DATAIO_RPC_TEST_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/rpc/*.cpp")
kolvar_test(kolvar_core_dataio_rpc_tests
  SOURCES ${KOLVAR_DATAIO_RPC_TEST_SOURCES}
  LINKS kolvar_core_dataio)
target_include_directories(kolvar_core_dataio_rpc_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/rpc)
