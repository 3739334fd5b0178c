# The exit-code tests start the program itself.
if(TARGET mahjong)
  add_dependencies(${name} mahjong)
  target_compile_definitions(${name} PRIVATE MAHJONG_PROGRAM="$<TARGET_FILE:mahjong>")
endif()
