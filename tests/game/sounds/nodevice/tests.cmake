# Effects and tracks are copies of a small Ogg Vorbis tone.
include("${CMAKE_CURRENT_SOURCE_DIR}/platform/sound/fixtures.cmake")
add_dependencies(${name} qel_sound_fixtures)
target_compile_definitions(${name} PRIVATE QEL_SOUND_FIXTURES_DIR="${QEL_SOUND_FIXTURES_DIR}")
