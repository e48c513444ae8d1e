# The independent reader of recordings checks itself: files built by hand from the layout,
# each with one fault, must each break the rule that guards against it.
add_test(NAME storage.rec_reader_selftest
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/storage/rec_reader.py --selftest)
set_tests_properties(storage.rec_reader_selftest PROPERTIES LABELS "storage" ENVIRONMENT "${VKR_TEST_ENV}")
# The recording tests through the acquisition engine on the simulated FPGA use the FPGA fixture
# of the acquisition tests (sim-mode discovery, boards, DMA reader).
target_sources(tests_storage PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/acquisition/fpga_fixture.cpp)
