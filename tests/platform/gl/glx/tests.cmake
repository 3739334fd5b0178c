# The test reads what the X server shows through Xlib.
target_link_libraries(${name} PRIVATE X11)
