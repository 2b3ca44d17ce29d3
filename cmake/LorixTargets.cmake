# Every folder is one static library whose sources are the folder's .cpp and .h files,
# so adding a file never needs a CMake edit. A folder's main.cpp is left to its program target.
function(lorix_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(lorix_${name} STATIC ${sources})
  target_include_directories(lorix_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(lorix_${name} PUBLIC ${ARG_DEPS})
endfunction()

# tests/<folder>: *_test.cpp run without a display (QCoreApplication main),
# *_gui_test.cpp with widgets on the offscreen platform (QApplication main),
# *_web_test.cpp with Qt WebEngine under Xvfb (label "webengine").
function(lorix_add_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB all_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(core_tests ${all_tests})
  list(FILTER core_tests EXCLUDE REGEX "_(gui|web)_test\\.cpp$")
  file(GLOB gui_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_gui_test.cpp)
  file(GLOB web_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_web_test.cpp)
  set(kinds core gui web)
  foreach(kind IN LISTS kinds)
    set(files ${${kind}_tests})
    # Chromium inside Qt WebEngine does not run under AddressSanitizer.
    if(NOT files OR (kind STREQUAL "web" AND (LORIX_SANITIZE OR LORIX_FUZZ)))
      continue()
    endif()
    set(target test_${folder}_${kind})
    add_executable(${target} ${files})
    # Eight test files make one translation unit: the test headers are most of a test
    # file's compile time, and this parses them once a batch. File-local helpers of one
    # test program therefore need names of their own.
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                          UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_link_libraries(${target} PRIVATE lorix_test_support_${kind} ${ARG_DEPS})
    # The test mains set the environment (program and source folders, offscreen platform,
    # no WebEngine sandbox), so the tests behave the same under ctest and when run by hand.
    if(kind STREQUAL "web")
      # Each web test gets an X display of its own, so they need not wait for each other.
      # A test's engine keeps about one core busy (its waits hand each event on as it
      # comes), so two web tests share a two-core machine.
      set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/support/own_display.sh)
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS webengine PROCESSORS 1)
    else()
      gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
    endif()
  endforeach()
endfunction()
