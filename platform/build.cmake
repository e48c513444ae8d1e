# The simulated FPGA's configuration-flash image: made at build time with objcopy (Intel HEX of a
# deterministic binary) and compiled into the library for the sim-mode root set-up; the binary
# is kept beside it for the tests (objcopy's own conversion is their reference).
find_program(VKR_OBJCOPY objcopy REQUIRED)
set(VKR_XIL_OUT ${CMAKE_BINARY_DIR}/generated/platform)
add_custom_command(
  OUTPUT ${VKR_XIL_OUT}/xil_sim_mcs.cpp ${VKR_XIL_OUT}/xil_vkr7395.mcs ${VKR_XIL_OUT}/xil_vkr7395.bin
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/platform/gen_xil_mcs.py ${VKR_OBJCOPY} ${VKR_XIL_OUT}
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/gen_xil_mcs.py
  COMMENT "Making the simulated FPGA's flash image"
  VERBATIM)
target_sources(vkr PRIVATE ${VKR_XIL_OUT}/xil_sim_mcs.cpp)
target_compile_definitions(vkr INTERFACE VKR_XIL_IMAGE_DIR="${VKR_XIL_OUT}")

# The simulated FPGA evaluates each emulated source many times a sample (its counters place
# crossings to the microsecond): with the sanitizers on, the stand-in alone is built optimised
# and uninstrumented, so that a program under test does not spend most of its time emulating its
# hardware. The program's own code keeps the sanitizers.
if(VKR_SANITIZE)
  file(GLOB VKR_SIM_SOURCES ${CMAKE_SOURCE_DIR}/platform/fpga_sim*.cpp)
  set_source_files_properties(${VKR_SIM_SOURCES} PROPERTIES COMPILE_OPTIONS "-fno-sanitize=address,undefined;-O2")
endif()
