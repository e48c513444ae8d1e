# The soft-key page test program: the recorder's start-up opening a page of every key kind.
# Built for the screen tests only (never installed), as build/tests/ui/menu_fixture.
add_executable(menu_fixture ${CMAKE_CURRENT_SOURCE_DIR}/ui/menu_fixture/main.cpp)
target_link_libraries(menu_fixture PRIVATE vkr)
set_target_properties(menu_fixture PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/ui)
add_dependencies(tests_ui_x11 menu_fixture)
