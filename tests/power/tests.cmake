# Window results and harmonics against an independent numpy computation.
add_test(NAME power.numpy_check
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/power/epa_numpy.py $<TARGET_FILE:tests_power>)
set_tests_properties(power.numpy_check PROPERTIES LABELS "power" ENVIRONMENT "${VKR_TEST_ENV}")
# The analysis on the simulated FPGA uses the FPGA fixture of the acquisition tests.
target_sources(tests_power PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/acquisition/fpga_fixture.cpp)
