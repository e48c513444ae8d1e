# The spectrum against an independent numpy computation.
add_test(NAME acquisition.spectre_numpy
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/acquisition/spectre_numpy.py $<TARGET_FILE:tests_acquisition>)
set_tests_properties(acquisition.spectre_numpy PROPERTIES LABELS "acquisition" ENVIRONMENT "${VKR_TEST_ENV}")
