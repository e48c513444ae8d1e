# The script tests call the engine library's interfaces directly (see scripting/build.cmake).
if(VKR_SANITIZE)
  target_compile_options(tests_scripting PRIVATE -fno-sanitize=vptr)
endif()
# The editor's screen tests: the same, and the leak suppressions of the ui X tests (the cairo
# display record of the window outlives the connection).
if(TARGET tests_scripting_x11)
  if(VKR_SANITIZE)
    target_compile_options(tests_scripting_x11 PRIVATE -fno-sanitize=vptr)
  endif()
  set(SCRIPTING_X11_ENV ${VKR_TEST_ENV})
  list(FILTER SCRIPTING_X11_ENV EXCLUDE REGEX "^LSAN_OPTIONS=")
  list(APPEND SCRIPTING_X11_ENV "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/ui/x11/lsan.supp")
  set(SCRIPTING_X11_PROPS ${CMAKE_CURRENT_BINARY_DIR}/tests_scripting_x11_env.cmake)
  file(WRITE ${SCRIPTING_X11_PROPS}
    "if(tests_scripting_x11_TESTS)\n"
    "  set_tests_properties(\${tests_scripting_x11_TESTS} PROPERTIES ENVIRONMENT \"${SCRIPTING_X11_ENV}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${SCRIPTING_X11_PROPS})
endif()
