# qel_make_font(<target>
#     FONT <file.ttf> SIZE <pixels> DESCRIPTION <out.fnt> PAGE <out.png>
#     [FILL_PAGE <out.png>]          # the same boxes, letters without outline
#     [COLOR <AARRGGBB>] [OUTLINE <pixels>] [OUTLINE_COLOR <AARRGGBB>]
#     [SPACING <pixels, 0 or negative>] [PADDING <pixels>]
#     [CHARS <utf-8 text>] [CHARS_FILE <utf-8 file>])
# Adds the custom target <target> that makes the font (Latin-1 plus the extra characters) with
# qel_fontmaker; make another target depend on it with add_dependencies.
function(qel_make_font target)
  cmake_parse_arguments(PARSE_ARGV 1 F ""
    "FONT;SIZE;DESCRIPTION;PAGE;FILL_PAGE;COLOR;OUTLINE;OUTLINE_COLOR;SPACING;PADDING;CHARS;CHARS_FILE" "")
  foreach(required IN ITEMS FONT SIZE DESCRIPTION PAGE)
    if(NOT DEFINED F_${required})
      message(FATAL_ERROR "qel_make_font(${target}): ${required} is required")
    endif()
  endforeach()
  if(F_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "qel_make_font(${target}): unknown arguments ${F_UNPARSED_ARGUMENTS}")
  endif()

  set(args --font "${F_FONT}" --size "${F_SIZE}" --description "${F_DESCRIPTION}" --page "${F_PAGE}")
  set(outputs "${F_DESCRIPTION}" "${F_PAGE}")
  set(depends qel_fontmaker "${F_FONT}")
  if(DEFINED F_FILL_PAGE)
    list(APPEND args --fill-page "${F_FILL_PAGE}")
    list(APPEND outputs "${F_FILL_PAGE}")
  endif()
  foreach(pair IN ITEMS COLOR:--color OUTLINE:--outline OUTLINE_COLOR:--outline-color
                        SPACING:--spacing PADDING:--padding CHARS:--chars)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 key)
    list(GET pair 1 option)
    if(DEFINED F_${key})
      list(APPEND args ${option} "${F_${key}}")
    endif()
  endforeach()
  if(DEFINED F_CHARS_FILE)
    list(APPEND args --chars-file "${F_CHARS_FILE}")
    list(APPEND depends "${F_CHARS_FILE}")
  endif()

  set(folders "")
  foreach(out IN LISTS outputs)
    get_filename_component(folder "${out}" DIRECTORY)
    list(APPEND folders "${folder}")
  endforeach()
  list(REMOVE_DUPLICATES folders)

  add_custom_command(OUTPUT ${outputs}
    COMMAND "${CMAKE_COMMAND}" -E make_directory ${folders}
    COMMAND qel_fontmaker ${args}
    DEPENDS ${depends}
    COMMENT "Making font ${F_DESCRIPTION}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${outputs})
endfunction()
