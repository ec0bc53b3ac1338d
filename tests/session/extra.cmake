# The end-to-end tests run the built program and read its version.
target_compile_definitions(${name} PRIVATE LUMETRA_VERSION="${PROJECT_VERSION}")
add_dependencies(${name} lumetra)
# The program without any suite file: a run with no options at all runs
# every registered test with the default timing, which only the built-in
# information test keeps short.
add_executable(lumetra_bare ${LUMETRA_ROOT}/session/main.cpp)
target_link_libraries(lumetra_bare PRIVATE ${LUMETRA_FRAMEWORK} tvkm tvkcore m)
set_target_properties(lumetra_bare PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  BUILD_RPATH "${CMAKE_BINARY_DIR}/tvk")
add_dependencies(${name} lumetra_bare)
