# The fixture message catalogue is compiled by the same tool as the real one; the compiler's
# refusal tests run the built msgc.
set(UI_FIXTURE_OUT ${CMAKE_BINARY_DIR}/generated/tests/ui)
set(UI_FIXTURE_SRC ${CMAKE_CURRENT_SOURCE_DIR}/ui)
add_custom_command(
  OUTPUT ${UI_FIXTURE_OUT}/messages_fixture.h ${UI_FIXTURE_OUT}/messages_fixture.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${UI_FIXTURE_OUT}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:msgc>
          --header ${UI_FIXTURE_OUT}/messages_fixture.h
          --source ${UI_FIXTURE_OUT}/messages_fixture.cpp
          --include tests/ui/messages_fixture.h --namespace fixture
          --messages ${UI_FIXTURE_SRC}/messages_fixture.csv
          --lists ${UI_FIXTURE_SRC}/lists_fixture.csv
  DEPENDS msgc ${UI_FIXTURE_SRC}/messages_fixture.csv ${UI_FIXTURE_SRC}/lists_fixture.csv
  COMMENT "Compiling the fixture message catalogue"
  VERBATIM)
target_sources(tests_ui PRIVATE ${UI_FIXTURE_OUT}/messages_fixture.cpp)
target_compile_definitions(tests_ui PRIVATE VKR_MSGC="$<TARGET_FILE:msgc>")
add_dependencies(tests_ui msgc)

# gtest_discover_tests flattens list-valued PROPERTIES ("ui;x11", the environment), so the
# labels and environment of the discovered ui tests are set again, as lists, by a file CTest
# reads after the discovery scripts.
set(_ui_env ${VKR_TEST_ENV} "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/ui/lsan.supp")
set(_ui_props ${CMAKE_CURRENT_BINARY_DIR}/ui_test_properties.cmake)
file(WRITE ${_ui_props}
  "if(tests_ui_TESTS)\n"
  "  set_tests_properties(\${tests_ui_TESTS} PROPERTIES LABELS \"ui\" ENVIRONMENT \"${_ui_env}\")\n"
  "endif()\n"
  "if(tests_ui_x11_TESTS)\n"
  "  set_tests_properties(\${tests_ui_x11_TESTS} PROPERTIES LABELS \"ui;x11\" ENVIRONMENT \"${_ui_env}\")\n"
  "endif()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_ui_props})
