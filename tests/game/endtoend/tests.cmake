# The sanitizer build plays a spread of the shipped levels, not all of them (levels_test.cpp).
if(QEL_SANITIZE)
  target_compile_definitions(${name} PRIVATE ENDTOEND_SPREAD=1)
endif()
