# Remote control end to end and fuzz: the launcher through which the Python checks run the
# recorder (start-up awaited on its status file), the PyVISA and raw-socket session, the adapter
# run (it listens on the adapter's fixed port 1234), and the parser fuzz.
add_executable(vkr_lanceur ${CMAKE_CURRENT_SOURCE_DIR}/remote/lanceur/vkr_lanceur.cpp)
target_link_libraries(vkr_lanceur PRIVATE vkr_testsupport)

# Version text as the program writes it before its options: "<version>.<release>", then
# ".<character>" when the secondary release character is not a blank.
file(READ ${CMAKE_SOURCE_DIR}/core/version.h _vkr_version_h)
string(REGEX MATCH "cVersionLogiciel = ([0-9]+)" _vkr_m "${_vkr_version_h}")
set(VKR_VERSION_TEXTE "${CMAKE_MATCH_1}")
string(REGEX MATCH "cReleaseLogiciel = ([0-9]+)" _vkr_m "${_vkr_version_h}")
set(VKR_VERSION_TEXTE "${VKR_VERSION_TEXTE}.${CMAKE_MATCH_1}")
string(REGEX MATCH "cReleaseSecondaire = '(.)'" _vkr_m "${_vkr_version_h}")
if(NOT "${CMAKE_MATCH_1}" STREQUAL " ")
  set(VKR_VERSION_TEXTE "${VKR_VERSION_TEXTE}.${CMAKE_MATCH_1}")
endif()

set(_remote_py ${CMAKE_CURRENT_SOURCE_DIR}/remote/pyvisa_session.py)
add_test(NAME remote.pyvisa_session
  COMMAND /usr/bin/python3 ${_remote_py} --lanceur $<TARGET_FILE:vkr_lanceur> --version ${VKR_VERSION_TEXTE})
add_test(NAME remote.pyvisa_adaptateur
  COMMAND /usr/bin/python3 ${_remote_py} --lanceur $<TARGET_FILE:vkr_lanceur> --version ${VKR_VERSION_TEXTE}
          --partie adaptateur)
set_tests_properties(remote.pyvisa_session remote.pyvisa_adaptateur PROPERTIES
  LABELS "remote;x11" ENVIRONMENT "${VKR_TEST_ENV}" TIMEOUT 600)
set_tests_properties(remote.pyvisa_adaptateur PROPERTIES RESOURCE_LOCK port1234)

add_executable(fuzz_parser ${CMAKE_CURRENT_SOURCE_DIR}/remote/fuzz/fuzz_parser.cpp)
target_link_libraries(fuzz_parser PRIVATE vkr_testsupport)
add_test(NAME remote.fuzz COMMAND fuzz_parser)
# Any sanitizer report ends the worker with an error (UBSan reports would otherwise only print).
set(_remote_fuzz_env ${VKR_TEST_ENV} "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
set_tests_properties(remote.fuzz PROPERTIES LABELS "remote;fuzz;x11" ENVIRONMENT "${_remote_fuzz_env}"
  TIMEOUT 900 PROCESSORS 8)

# The screen tests share the fixture of the others.
if(TARGET tests_remote_x11)
  target_sources(tests_remote_x11 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/remote/remote_fixture.cpp)
endif()

# Binary blocks, channel and display commands end to end (PyVISA, PIL, the screen capture tool and
# the independent recording reader).
add_test(NAME remote.pyvisa_blocs
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/remote/pyvisa_blocs.py --lanceur $<TARGET_FILE:vkr_lanceur>
          --xshot $<TARGET_FILE:vkr-xshot> --rec-reader ${CMAKE_CURRENT_SOURCE_DIR}/storage/rec_reader.py)
set_tests_properties(remote.pyvisa_blocs PROPERTIES LABELS "remote;x11" ENVIRONMENT "${VKR_TEST_ENV}" TIMEOUT 600)

# The remote adjustment commands against the running program.
add_test(NAME remote.pyvisa_etalonnage
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/remote/pyvisa_etalonnage.py --lanceur $<TARGET_FILE:vkr_lanceur>)
set_tests_properties(remote.pyvisa_etalonnage PROPERTIES LABELS "remote;x11" ENVIRONMENT "${VKR_TEST_ENV}" TIMEOUT 600)
