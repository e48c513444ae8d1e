# The CAN/LIN tests drive the simulated FPGA through the acquisition tests' fixture.
target_sources(tests_buses PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/acquisition/fpga_fixture.cpp)
target_include_directories(tests_buses PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/acquisition)

# The DBC reader's model against the reference reader, fixture by fixture.
add_test(NAME buses.dbc_reference
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/buses/dbc_compare.py
          $<TARGET_FILE:vkr-dbcdump> ${CMAKE_CURRENT_SOURCE_DIR}/buses/dbc)
set_tests_properties(buses.dbc_reference PROPERTIES LABELS "buses"
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
