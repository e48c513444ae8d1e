# The independent reader of recordings checks itself: files built by hand from the layout,
# each with one fault, must each break the rule that guards against it.
add_test(NAME storage.rec_reader_selftest
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/storage/rec_reader.py --selftest)
set_tests_properties(storage.rec_reader_selftest PROPERTIES LABELS "storage" ENVIRONMENT "${VKR_TEST_ENV}")
# The recording tests through the acquisition engine on the simulated FPGA use the FPGA fixture
# of the acquisition tests (sim-mode discovery, boards, DMA reader).
target_sources(tests_storage PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/acquisition/fpga_fixture.cpp)
# The recorder with a failing USB key (VKR_TEST_CLE), as build/tests/storage/vkr7395_cle_defaillante.
add_executable(vkr7395_cle_defaillante ${CMAKE_CURRENT_SOURCE_DIR}/storage/cle_defaillante/main.cpp)
target_link_libraries(vkr7395_cle_defaillante PRIVATE vkr)
# Its "pas" mode wraps the housekeeping pass's copy step (COM_TRANSFERDISQUE).
target_link_options(vkr7395_cle_defaillante PRIVATE -Wl,--wrap=_Z18COM_TRANSFERDISQUEv)
set_target_properties(vkr7395_cle_defaillante PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/storage)
add_dependencies(tests_storage_x11 vkr7395_cle_defaillante)
# The recorder with a failing internal disk (VKR_TEST_DISQUE), as build/tests/storage/vkr7395_disque_defaillant.
add_executable(vkr7395_disque_defaillant ${CMAKE_CURRENT_SOURCE_DIR}/storage/disque_defaillant/main.cpp)
target_link_libraries(vkr7395_disque_defaillant PRIVATE vkr)
set_target_properties(vkr7395_disque_defaillant PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/storage)
add_dependencies(tests_storage_x11 vkr7395_disque_defaillant)

# Fuzz of the recording reader, apart from the folder's tests so that any sanitizer report ends
# it with an error (UBSan reports would otherwise only print). VKR_FUZZ_COUNT runs it longer.
add_executable(fuzz_lecture ${CMAKE_CURRENT_SOURCE_DIR}/storage/fuzz/fuzz_lecture.cpp)
target_link_libraries(fuzz_lecture PRIVATE vkr_testsupport GTest::gtest_main)
add_test(NAME storage.fuzz_lecture COMMAND fuzz_lecture)
set_tests_properties(storage.fuzz_lecture PROPERTIES LABELS "storage;fuzz" PROCESSORS 2
  ENVIRONMENT "${VKR_TEST_ENV};UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
