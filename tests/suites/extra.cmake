# The suite tests p_<suite>_qx_test.cpp each describe their own suite file
# under the same local names (kFile, Example, Shape).
set_target_properties(${name} PROPERTIES LUMETRA_TESTS_ALONE "^p_.*_qx_test\\.cpp$")
# A test-only program: the whole framework and the entry point with a small
# suite of its own whose functions warn, fail and raise signals.  The
# end-to-end tests run it and lumetra itself.
file(GLOB _errorsuite_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/suites/errorsuite/*.cpp)
add_executable(lumetra_errorsuite ${_errorsuite_src} ${LUMETRA_ROOT}/session/main.cpp)
target_link_libraries(lumetra_errorsuite PRIVATE lumetra_suites_headers ${LUMETRA_FRAMEWORK} tvkm tvkcore m)
set_target_properties(lumetra_errorsuite PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  BUILD_RPATH "${CMAKE_BINARY_DIR}/tvk")
add_dependencies(${name} lumetra_errorsuite)
# The suite files themselves, so that their registrations can be checked in
# process.
target_link_libraries(${name} PRIVATE lumetra_suites)
if(TARGET lumetra)
  add_dependencies(${name} lumetra)
endif()
# The generated code of every timing wrapper: nothing but the direct library
# call between the counter readings (the program and the timing benchmark,
# which times through the same frame).
if(TARGET lumetra)
  add_test(NAME SuiteWrapperCode.OnlyDirectCallsInTheProgramsTimingWrappers
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/suites/wrapperCode.sh $<TARGET_FILE:lumetra>)
endif()
if(TARGET bench_timing)
  add_test(NAME SuiteWrapperCode.OnlyDirectCallsInTheBenchmarksTimingWrappers
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/suites/wrapperCode.sh $<TARGET_FILE:bench_timing>)
endif()
# A test-only program: the cross-product and copy suites over the stand-in,
# with one cross-product function replaced by a fake that raises a signal
# (suites/crossfault), so that the restore of the narrowed "length" can be
# seen on the way out of a test ended by a caught signal.
file(GLOB _crossfault_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/suites/crossfault/*.cpp)
add_executable(lumetra_crossfault ${_crossfault_src} ${LUMETRA_ROOT}/suites/p_mcrossprod_qx.cpp
  ${LUMETRA_ROOT}/suites/p_mcopy_qx.cpp ${LUMETRA_ROOT}/session/main.cpp)
target_link_libraries(lumetra_crossfault PRIVATE lumetra_suites_headers ${LUMETRA_FRAMEWORK} tvkm tvkcore m)
set_target_properties(lumetra_crossfault PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  BUILD_RPATH "${CMAKE_BINARY_DIR}/tvk")
add_dependencies(${name} lumetra_crossfault)
# The suite files against a recording stand-in of the element-wise
# functions, whose definitions in the program take the place of the
# library's: the tests read back what each wrapper handed over.
file(GLOB _recording_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/suites/recording/*.cpp)
add_executable(suites_recording_tests ${_recording_src})
target_link_libraries(suites_recording_tests PRIVATE lumetra_tests_headers lumetra_suites ${LUMETRA_FRAMEWORK} tvkm tvkcore
  GTest::gtest GTest::gtest_main m)
set_target_properties(suites_recording_tests PROPERTIES BUILD_RPATH "${CMAKE_BINARY_DIR}/tvk")
gtest_discover_tests(suites_recording_tests WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
# A test-only program: the eigen suite with two library functions replaced
# by fakes that fail on demand, for the tests of its retry protocol.  The
# program that `make run` builds never contains them.
add_executable(lumetra_eigenretry ${CMAKE_CURRENT_SOURCE_DIR}/suites/eigenretry/fakeEigen.cpp
  ${LUMETRA_ROOT}/suites/p_meigen_qx.cpp ${LUMETRA_ROOT}/session/main.cpp)
target_link_libraries(lumetra_eigenretry PRIVATE lumetra_suites_headers ${LUMETRA_FRAMEWORK} tvkm tvkcore m)
set_target_properties(lumetra_eigenretry PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  BUILD_RPATH "${CMAKE_BINARY_DIR}/tvk")
add_dependencies(${name} lumetra_eigenretry)
