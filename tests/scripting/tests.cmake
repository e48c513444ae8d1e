# The script tests call the engine library's interfaces directly (see scripting/build.cmake).
if(VKR_SANITIZE)
  target_compile_options(tests_scripting PRIVATE -fno-sanitize=vptr)
endif()
