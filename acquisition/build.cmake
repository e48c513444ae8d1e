# The spectrum's transform (acquisition/spectre_fft.cpp).
pkg_check_modules(KISSFFT REQUIRED IMPORTED_TARGET kissfft-float)
target_link_libraries(vkr PUBLIC PkgConfig::KISSFFT)
