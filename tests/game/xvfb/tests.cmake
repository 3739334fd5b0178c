# The real program on a virtual X server, driven by real input events; its pictures land in
# screenshots/ of the build folder. The sanitizer build has no data set: the driver says so and the
# test counts as skipped.
if(TARGET mahjong)
  add_test(NAME game_xvfb_walk
    COMMAND /usr/bin/python3 -B "${CMAKE_CURRENT_LIST_DIR}/xvfb_walk.py" "${CMAKE_BINARY_DIR}"
            "${CMAKE_BINARY_DIR}/screenshots" "${CMAKE_SOURCE_DIR}/data/xml")
  # Alone, so that it is quick. It waits on what the game shows, so a busy machine only makes it slower:
  # about 3 minutes with every core busy, under 2 on a quiet machine (each of its waits gives up on its own
  # after 3 minutes).
  set_tests_properties(game_xvfb_walk PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 3600 LABELS xvfb RUN_SERIAL TRUE)
endif()
