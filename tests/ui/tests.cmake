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
target_compile_definitions(tests_ui PRIVATE VKR_MSGC="$<TARGET_FILE:msgc>" VKR_MSGFIT="$<TARGET_FILE:msgfit>")
add_dependencies(tests_ui msgc)

# The X tests draw straight on the window, whose cairo display record outlives the connection:
# they read their leak suppressions from ui/x11/lsan.supp.
set(UI_X11_ENV ${VKR_TEST_ENV})
list(FILTER UI_X11_ENV EXCLUDE REGEX "^LSAN_OPTIONS=")
list(APPEND UI_X11_ENV "LSAN_OPTIONS=suppressions=${UI_FIXTURE_SRC}/x11/lsan.supp")
set(UI_X11_PROPS ${CMAKE_CURRENT_BINARY_DIR}/tests_ui_x11_env.cmake)
# A language walk visits the pages of one paths file in one language: a minute or two, and many
# more on a loaded two-core machine (each of its waits has a bound of its own). The language
# chooser's test may take minutes on a loaded machine. The coverage check reads what every walk
# drew, so it runs after them.
file(WRITE ${UI_X11_PROPS}
  "if(tests_ui_x11_TESTS)\n"
  "  set_tests_properties(\${tests_ui_x11_TESTS} PROPERTIES ENVIRONMENT \"${UI_X11_ENV}\")\n"
  "  set(walks)\n"
  "  foreach(t IN LISTS tests_ui_x11_TESTS)\n"
  "    if(t MATCHES \"TextesLanguesParLangue\")\n"
  "      set_tests_properties(\${t} PROPERTIES TIMEOUT 1800)\n"
  "      list(APPEND walks \${t})\n"
  "    elseif(t MATCHES \"TextesLangues\")\n"
  "      set_tests_properties(\${t} PROPERTIES TIMEOUT 1500)\n"
  "    endif()\n"
  "  endforeach()\n"
  "  foreach(t IN LISTS tests_ui_x11_TESTS)\n"
  "    if(t MATCHES \"TextesCouverture\")\n"
  "      set_tests_properties(\${t} PROPERTIES DEPENDS \"\${walks}\")\n"
  "    endif()\n"
  "  endforeach()\n"
  "endif()\n")
# The paths files are read when the walks run: a new one is walked with no rebuild.
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${UI_X11_PROPS})

# The soft-key page program the screen tests start.
include(${CMAKE_CURRENT_SOURCE_DIR}/ui/menu_fixture/build.cmake)

# Texts of the catalogue measured against the fields listed in ui/messages/fields.csv.
add_test(NAME ui.msgfit
         COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:msgfit>
                 --messages ${CMAKE_SOURCE_DIR}/ui/messages/messages.csv
                 --fields ${CMAKE_SOURCE_DIR}/ui/messages/fields.csv)
set_tests_properties(ui.msgfit PROPERTIES LABELS ui)
add_dependencies(tests_ui msgfit)
