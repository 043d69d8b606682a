# Helpers that give every library and test program of the project the same shape.

option(KOLVAR_UNITY_GUI "Compile the window libraries' files in batches (unity build)" ON)
set(KOLVAR_UNITY_GUI_BATCH 8 CACHE STRING "Window library files per unity batch")

# kolvar_library(<name> SOURCES ... [PUBLIC_LINKS ...] [PRIVATE_LINKS ...])
# One static library per source folder. Links are explicit, so a GUI-free library that reaches
# for Qt (or for a layer above it) fails to link instead of slipping through.
function(kolvar_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  kolvar_warnings(${name})
  # The window libraries are the largest part of a build from scratch, and nearly all of each
  # file's compile is the Qt headers it parses; in batches they are parsed once per batch. The
  # GUI-free libraries keep one file per unit: their hot loops are tuned file by file.
  if(KOLVAR_UNITY_GUI AND name MATCHES "^kolvar_gui_")
    set_target_properties(${name} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KOLVAR_UNITY_GUI_BATCH})
  endif()
endfunction()

function(kolvar_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KOLVAR_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The test programs are built as unity (jumbo) builds. A test file therefore shares its
# translation unit with others of its program: file-local helpers (anonymous namespace, static)
# need names of their own within the program, and a file-scope `using namespace` or macro reaches
# the files batched after it. A file that can't follow this is kept out with the source property
# SKIP_UNITY_BUILD_INCLUSION, a whole program with its target property UNITY_BUILD OFF.
option(KOLVAR_UNITY_TESTS "Compile the test programs' files in batches (unity build)" ON)
set(KOLVAR_UNITY_TESTS_BATCH 8 CACHE STRING "Test files per unity batch")

# kolvar_test(<name> SOURCES ... LINKS ... [ENVIRONMENT ...])
# One GoogleTest program per library, registered with CTest test by test.
function(kolvar_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LINKS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock kolvar_testsupport)
  kolvar_warnings(${name})
  # Half of a build from scratch is spent compiling the test programs, mostly on optimising
  # GoogleTest's expansions. The code under test lives in the libraries and keeps the build's
  # flags; the tests' own files are optimised for debugging (-Og: about 30 % less compile time
  # than -O2, and their failures are easier to follow in a debugger).
  if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    target_compile_options(${name} PRIVATE -Og)
  endif()
  # Every test file parses the same GoogleTest and Qt headers before its own few hundred lines;
  # compiling the files of a program in batches parses them once per batch instead (measured on
  # the programs of more than two files: 44 to 71 % less processor time).
  if(KOLVAR_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KOLVAR_UNITY_TESTS_BATCH})
    # GCC takes the batched files for headers and warns about every fixture of an anonymous
    # namespace that a test derives from; in a file of its own that is the usual form.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  include(GoogleTest)
  # Discovered tests take their properties as one flat list, so ENVIRONMENT carries a single
  # variable here; the test main sets what every program needs (profile, offscreen windows).
  list(LENGTH ARG_ENVIRONMENT _n)
  if(_n GREATER 1)
    message(FATAL_ERROR "kolvar_test(${name}): ENVIRONMENT takes one variable")
  endif()
  set(_props "")
  if(_n EQUAL 1)
    list(APPEND _props ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  # A test that times the program against the clock (how long the window is kept from its
  # events) measures the machine as well when seven others share its processors and its disk;
  # such a program's tests run alone.
  if(ARG_SERIAL)
    list(APPEND _props RUN_SERIAL TRUE)
  endif()
  if(_props)
    list(PREPEND _props PROPERTIES)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    ${_props}
    DISCOVERY_TIMEOUT 60)
endfunction()
