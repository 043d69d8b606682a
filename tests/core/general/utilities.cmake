# The GUI-free utilities of the common services: file, text and process helpers, measurement
# information files, axis titles and signal helpers.
kolvar_test(kolvar_core_utilities_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FileUtilitiesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessRunTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextScannersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MeasurementInfoTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileChecksTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AxisTitlesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SignalUtilitiesTest.cpp
  LINKS kolvar_core_general)
