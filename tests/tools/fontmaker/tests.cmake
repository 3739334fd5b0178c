target_link_libraries(${name} PRIVATE fontmaker_core)
# A font made at build time through qel_make_font, as the data build makes the game's fonts.
set(fixture "${CMAKE_CURRENT_BINARY_DIR}/fontmaker_fixture")
qel_make_font(${name}_font
  FONT "${QEL_DEJAVU_DIR}/DejaVuSans-Bold.ttf" SIZE 18
  DESCRIPTION "${fixture}/bold.fnt" PAGE "${fixture}/bold_stroke_0.png" FILL_PAGE "${fixture}/bold_0.png"
  COLOR FFF0E0D0 OUTLINE 1.5 OUTLINE_COLOR FF203040 SPACING -3
  CHARS "Жя€" CHARS_FILE "${CMAKE_CURRENT_LIST_DIR}/extra_chars.txt")
add_dependencies(${name} ${name}_font)
target_compile_definitions(${name} PRIVATE
  FONTMAKER_FIXTURE_DIR="${fixture}"
  FONTMAKER_EXTRA_CHARS_FILE="${CMAKE_CURRENT_LIST_DIR}/extra_chars.txt"
  FONTMAKER_TOOL="$<TARGET_FILE:qel_fontmaker>"
  QEL_DEJAVU_DIR="${QEL_DEJAVU_DIR}")
