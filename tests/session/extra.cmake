# The end-to-end tests run the built program.
if(TARGET lumetra)
  add_dependencies(${name} lumetra)
endif()
