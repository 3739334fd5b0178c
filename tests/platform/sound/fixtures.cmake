# Small Ogg Vorbis tones for the sound tests, made with sox at build time. Included by every
# sound test program; the first inclusion defines the target.
include_guard(GLOBAL)

find_program(SOX_EXECUTABLE sox REQUIRED)
set(QEL_SOUND_FIXTURES_DIR "${CMAKE_BINARY_DIR}/tests/fixtures/sound")

# name, sample rate, channels, seconds, signal. Noise at the top quality setting spreads its audio
# over several pages, so damaging one page leaves the stream readable around it.
set(_qel_sound_fixtures
  "mono_quarter 44100 1 0.25 sine 440"
  "stereo_long 44100 2 0.6 sine 660"
  "stereo_short 22050 2 0.1 sine 550"
  "noise_stereo 44100 2 0.5 whitenoise"
  "noise_long 44100 2 5 whitenoise"
  "quad_short 22050 4 0.1 sine 550")
set(_qel_sound_outputs "")
foreach(fixture IN LISTS _qel_sound_fixtures)
  separate_arguments(fixture)
  list(GET fixture 0 fname)
  list(GET fixture 1 rate)
  list(GET fixture 2 channels)
  list(GET fixture 3 seconds)
  list(SUBLIST fixture 4 -1 signal)
  set(out "${QEL_SOUND_FIXTURES_DIR}/${fname}.ogg")
  add_custom_command(OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${QEL_SOUND_FIXTURES_DIR}"
    COMMAND "${SOX_EXECUTABLE}" -R -n -r ${rate} -c ${channels} -C 10 "${out}" synth ${seconds} ${signal} vol 0.5
    DEPENDS "${CMAKE_CURRENT_LIST_FILE}"
    VERBATIM)
  list(APPEND _qel_sound_outputs "${out}")
endforeach()
add_custom_target(qel_sound_fixtures DEPENDS ${_qel_sound_outputs})
