# The sanitizer build plays the first and last level of each pack, not all of them (levels_test.cpp).
if(QEL_SANITIZE)
  target_compile_definitions(${name} PRIVATE ENDTOEND_SPREAD=1)
endif()
set(shards 4)
