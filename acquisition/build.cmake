# The spectrum's transform (acquisition/spectre_fft.cpp).
pkg_check_modules(KISSFFT REQUIRED IMPORTED_TARGET kissfft-float)
target_link_libraries(vkr PUBLIC PkgConfig::KISSFFT)
# The per-sample filter runs as a loop of vectors; it selects between doubles, which the
# compiler vectorises only when it may assume no floating-point trap is enabled (none is).
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/filtrage.cpp PROPERTIES COMPILE_OPTIONS -fno-trapping-math)
