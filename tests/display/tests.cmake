# The screen tests of the chart draw straight on the X window, whose cairo display record
# outlives the connection: they take the leak suppressions of the screen's own X tests.
if(TARGET tests_display_x11)
  set(DISPLAY_X11_ENV ${VKR_TEST_ENV})
  list(FILTER DISPLAY_X11_ENV EXCLUDE REGEX "^LSAN_OPTIONS=")
  list(APPEND DISPLAY_X11_ENV "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/ui/x11/lsan.supp")
  set(DISPLAY_X11_PROPS ${CMAKE_CURRENT_BINARY_DIR}/tests_display_x11_env.cmake)
  file(WRITE ${DISPLAY_X11_PROPS}
    "if(tests_display_x11_TESTS)\n"
    "  set_tests_properties(\${tests_display_x11_TESTS} PROPERTIES ENVIRONMENT \"${DISPLAY_X11_ENV}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${DISPLAY_X11_PROPS})
endif()
