# The CAN/LIN tests drive the simulated FPGA through the acquisition tests' fixture.
target_sources(tests_buses PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/acquisition/fpga_fixture.cpp)
target_include_directories(tests_buses PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/acquisition)
