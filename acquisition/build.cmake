# The spectrum's transform (acquisition/spectre_fft.cpp).
pkg_check_modules(KISSFFT REQUIRED IMPORTED_TARGET kissfft-float)
target_link_libraries(vkr PUBLIC PkgConfig::KISSFFT)
# The per-sample filter runs as a loop of vectors; it selects between doubles, which the
# compiler vectorises only when it may assume no floating-point trap is enabled (none is).
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/filtrage.cpp PROPERTIES COMPILE_OPTIONS -fno-trapping-math)
# Sanitized builds: the per-sample passes, which run 200 times a second on every channel in each
# screen test, optimised further (the sanitized program on a live page took about a tenth less).
if(VKR_SANITIZE)
  set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/frequence.cpp ${CMAKE_CURRENT_LIST_DIR}/filtrage.cpp
               ${CMAKE_CURRENT_LIST_DIR}/rms.cpp APPEND PROPERTY COMPILE_OPTIONS -O2)
endif()
