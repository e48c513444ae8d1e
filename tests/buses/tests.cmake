# The CAN/LIN tests drive the simulated FPGA through the acquisition tests' fixture.
target_sources(tests_buses PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/acquisition/fpga_fixture.cpp)
target_include_directories(tests_buses PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/acquisition)

# The DBC reader's model against the reference reader, fixture by fixture.
add_test(NAME buses.dbc_reference
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/buses/dbc_compare.py
          $<TARGET_FILE:vkr-dbcdump> ${CMAKE_CURRENT_SOURCE_DIR}/buses/dbc)
set_tests_properties(buses.dbc_reference PROPERTIES LABELS "buses"
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")

# The screen tests of the SENT/PWM page draw straight on the X window (its choice list saves and
# puts back the window's area), whose cairo display record outlives the connection: they take
# the leak suppressions of the screen's own X tests.
if(TARGET tests_buses_x11)
  set(BUSES_X11_ENV ${VKR_TEST_ENV})
  list(FILTER BUSES_X11_ENV EXCLUDE REGEX "^LSAN_OPTIONS=")
  list(APPEND BUSES_X11_ENV "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/ui/x11/lsan.supp")
  set(BUSES_X11_PROPS ${CMAKE_CURRENT_BINARY_DIR}/tests_buses_x11_env.cmake)
  file(WRITE ${BUSES_X11_PROPS}
    "if(tests_buses_x11_TESTS)\n"
    "  set_tests_properties(\${tests_buses_x11_TESTS} PROPERTIES ENVIRONMENT \"${BUSES_X11_ENV}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${BUSES_X11_PROPS})
endif()
