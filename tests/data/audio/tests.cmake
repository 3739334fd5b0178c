# The checker reads the sounds the build generated. A build without the data set (the sanitizer
# build) compiles it without QEL_AUDIO_DIR, and its tests then report themselves skipped.
target_link_libraries(${name} PRIVATE PkgConfig::VORBISFILE pugixml::pugixml)
if(TARGET data_audio)
  add_dependencies(${name} data_audio)
  target_compile_definitions(${name} PRIVATE QEL_AUDIO_DIR="${QEL_RESOURCES_DIR}/data/audio")
endif()
