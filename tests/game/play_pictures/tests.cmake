# Every frame of a played tutorial drawn through software OpenGL: a minute alone, more on a busy machine.
set(extra_properties TIMEOUT 300)
