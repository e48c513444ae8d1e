# Remote control build steps: the command table compiled from its data file into the vkr
# library, and libcrypto for the password digest.

# libcrypto: only its headers at build time; the program opens it on first use (the password).
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
target_include_directories(vkr PUBLIC ${LIBCRYPTO_INCLUDE_DIRS})

set(VKR_REMOTE_OUT ${CMAKE_BINARY_DIR}/generated/remote)
add_custom_command(
  OUTPUT ${VKR_REMOTE_OUT}/table_commandes.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VKR_REMOTE_OUT}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/remote/gen_table.py
          ${CMAKE_SOURCE_DIR}/remote/table_commandes.txt ${VKR_REMOTE_OUT}/table_commandes.cpp
  DEPENDS ${CMAKE_SOURCE_DIR}/remote/gen_table.py ${CMAKE_SOURCE_DIR}/remote/table_commandes.txt
  COMMENT "Compiling the remote command table"
  VERBATIM)
target_sources(vkr PRIVATE ${VKR_REMOTE_OUT}/table_commandes.cpp)

# zlib for the compressed pictures a remote client uploads.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
target_link_libraries(vkr PUBLIC PkgConfig::ZLIB)
