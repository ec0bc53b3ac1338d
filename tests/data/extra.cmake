# A small suite of the matrix-test base's own, linked into the real entry
# point: the data tests run it end to end as a program.
add_executable(zqm_minisuite ${LUMETRA_ROOT}/session/main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/data/minisuite/p_mmini_qx.cpp)
target_link_libraries(zqm_minisuite PRIVATE lumetra_suites_headers ${LUMETRA_FRAMEWORK} tvkm tvkcore m)
set_target_properties(zqm_minisuite PROPERTIES BUILD_RPATH "${CMAKE_BINARY_DIR}/tvk")
add_dependencies(${name} zqm_minisuite)
target_compile_definitions(${name} PRIVATE
  ZQM_MINISUITE="$<TARGET_FILE:zqm_minisuite>")
