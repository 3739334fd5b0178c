# The toolkit's picture is drawn from the interface kit of the data set, which the build makes first.
if(TARGET data)
  add_dependencies(${name} data)
endif()
