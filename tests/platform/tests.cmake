# gtest_discover_tests flattens list-valued PROPERTIES ("platform;x11", the environment), so
# the labels and environment of the discovered platform tests are set again, as lists, by a
# file CTest reads after the discovery scripts.
set(_platform_props ${CMAKE_CURRENT_BINARY_DIR}/platform_test_properties.cmake)
file(WRITE ${_platform_props}
  "if(tests_platform_TESTS)\n"
  "  set_tests_properties(\${tests_platform_TESTS} PROPERTIES LABELS \"platform\" ENVIRONMENT \"${VKR_TEST_ENV}\")\n"
  "endif()\n"
  "if(tests_platform_x11_TESTS)\n"
  "  set_tests_properties(\${tests_platform_x11_TESTS} PROPERTIES LABELS \"platform;x11\" ENVIRONMENT \"${VKR_TEST_ENV}\")\n"
  "endif()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_platform_props})
