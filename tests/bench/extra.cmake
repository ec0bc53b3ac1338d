# The benchmark's own logic, apart from its timing: reading the processors'
# idle times, choosing a processor, and the statistics of the table.
target_sources(${name} PRIVATE ${LUMETRA_ROOT}/bench/ratio/machine.cpp ${LUMETRA_ROOT}/bench/ratio/statistics.cpp)
target_link_libraries(${name} PRIVATE lumetra_bench_headers)
