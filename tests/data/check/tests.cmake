# The data checker's own tests: its library, from tools/datacheck.
target_link_libraries(${name} PRIVATE datacheck_core)
