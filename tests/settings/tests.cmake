# The X tests draw straight on the window, whose cairo display record outlives the connection:
# they read the leak suppressions of the ui X tests.
set(SETTINGS_X11_ENV ${VKR_TEST_ENV})
list(FILTER SETTINGS_X11_ENV EXCLUDE REGEX "^LSAN_OPTIONS=")
list(APPEND SETTINGS_X11_ENV "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/ui/x11/lsan.supp")
set(SETTINGS_X11_PROPS ${CMAKE_CURRENT_BINARY_DIR}/tests_settings_x11_env.cmake)
file(WRITE ${SETTINGS_X11_PROPS}
  "if(tests_settings_x11_TESTS)\n"
  "  set_tests_properties(\${tests_settings_x11_TESTS} PROPERTIES ENVIRONMENT \"${SETTINGS_X11_ENV}\")\n"
  "endif()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${SETTINGS_X11_PROPS})

# The calibration runs against the simulated boards with the acquisition tests' device fixture.
target_sources(tests_settings PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/acquisition/fpga_fixture.cpp)
