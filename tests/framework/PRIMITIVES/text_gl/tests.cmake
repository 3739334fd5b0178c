# Text drawn on OpenGL from a font the font maker makes at build time, as the game's fonts are made.
set(fixture "${CMAKE_CURRENT_BINARY_DIR}/${name}_font")
qel_make_font(${name}_font
  FONT "${QEL_DEJAVU_DIR}/DejaVuSans.ttf" SIZE 24
  DESCRIPTION "${fixture}/sans24.fnt" PAGE "${fixture}/sans24_0.png")
add_dependencies(${name} ${name}_font)
target_compile_definitions(${name} PRIVATE TEXT_GL_FONT_DIR="${fixture}")
