# The end-to-end tests run the built program.
if(TARGET lumetra)
  add_dependencies(${name} lumetra)
endif()
# The session without any suite, for the run that must take no options at
# all: with the program's suites it would time every one of them.
add_executable(lumetra_nosuites ${LUMETRA_ROOT}/session/main.cpp)
target_link_libraries(lumetra_nosuites PRIVATE ${LUMETRA_FRAMEWORK} tvkm tvkcore m)
set_target_properties(lumetra_nosuites PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  BUILD_RPATH "${CMAKE_BINARY_DIR}/tvk")
add_dependencies(${name} lumetra_nosuites)
