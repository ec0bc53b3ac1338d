# A test-only program: the whole framework and the entry point with a small
# suite of its own whose functions warn, fail and raise signals.  The
# end-to-end tests run it and lumetra itself.
file(GLOB _errorsuite_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/suites/errorsuite/*.cpp)
add_executable(lumetra_errorsuite ${_errorsuite_src} ${LUMETRA_ROOT}/session/main.cpp)
target_link_libraries(lumetra_errorsuite PRIVATE ${LUMETRA_FRAMEWORK} tvkm tvkcore m)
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
# A test-only program: the eigen suite with two library functions replaced
# by fakes that fail on demand, for the tests of its retry protocol.  The
# program that `make run` builds never contains them.
add_executable(lumetra_eigenretry ${CMAKE_CURRENT_SOURCE_DIR}/suites/eigenretry/fakeEigen.cpp
  ${LUMETRA_ROOT}/suites/p_meigen_qx.cpp ${LUMETRA_ROOT}/session/main.cpp)
target_link_libraries(lumetra_eigenretry PRIVATE ${LUMETRA_FRAMEWORK} tvkm tvkcore m)
set_target_properties(lumetra_eigenretry PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  BUILD_RPATH "${CMAKE_BINARY_DIR}/tvk")
add_dependencies(${name} lumetra_eigenretry)
