# The library's tests give the fixtures' names (Layout, Packed, layoutOf)
# meanings of their own file by file: each file is compiled alone.
set_target_properties(${name} PROPERTIES LUMETRA_TESTS_ALONE ALL)
# The core library's processor queries over the processors recorded for the
# framework's tests: its sources linked with the framework's hookable
# identification instruction in place of the real one.
file(GLOB _recorded_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tvk/recorded/*.cpp)
add_executable(tvkcore_recorded_tests ${_recorded_src} ${LUMETRA_ROOT}/tvk/src/core/processor.cpp
  ${LUMETRA_ROOT}/tvk/src/core/cpuid.cpp)
# The core library's sources are reached as "tvk/...".
lumetra_include_root(lumetra_tvk_sources tvk)
target_link_libraries(tvkcore_recorded_tests PRIVATE lumetra_tests_headers lumetra_tvk_sources lumetra_support
  GTest::gtest GTest::gtest_main m)
gtest_discover_tests(tvkcore_recorded_tests WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
