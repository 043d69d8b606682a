# The DIAdem-style and nCode DAC formats: their own test program, so the format tests of the
# folder's main program stay apart.
file(GLOB KOLVAR_DIADEM_TEST_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/diadem/*.cpp")
kolvar_test(kolvar_core_dataio_diadem_tests
  SOURCES ${KOLVAR_DIADEM_TEST_SOURCES}
  LINKS kolvar_core_dataio)
