# The end-to-end tests run the built program.
add_dependencies(${name} lumetra)
