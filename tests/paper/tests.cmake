# The screen tests of the paper share the print-head fixture of the unit tests, and draw straight
# on the X window as the chart's screen tests do: they take the same leak suppressions.
if(TARGET tests_paper_x11)
  target_sources(tests_paper_x11 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/paper/tete_fixture.cpp)
  set(PAPER_X11_ENV ${VKR_TEST_ENV})
  list(FILTER PAPER_X11_ENV EXCLUDE REGEX "^LSAN_OPTIONS=")
  list(APPEND PAPER_X11_ENV "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/ui/x11/lsan.supp")
  set(PAPER_X11_PROPS ${CMAKE_CURRENT_BINARY_DIR}/tests_paper_x11_env.cmake)
  file(WRITE ${PAPER_X11_PROPS}
    "if(tests_paper_x11_TESTS)\n"
    "  set_tests_properties(\${tests_paper_x11_TESTS} PROPERTIES ENVIRONMENT \"${PAPER_X11_ENV}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${PAPER_X11_PROPS})
endif()

# The reviewer's command: 3 s at 10 mm/s on the simulated head is a raw PBM of 480 lines across
# the 2048 dots, as netpbm reads it.
if(TARGET paper_demo)
  add_test(NAME paper.DemoDumpIsARawPbmOf480Lines
    COMMAND /bin/sh -c "r=$(mktemp -d) && VKR_ROOT=$r \"$1\" --speed 13 --seconds 3 --out /var/log/paper && out=$(pamfile $r/var/log/paper.pbm); s=$?; rm -rf \"$r\"; echo \"$out\"; [ $s -eq 0 ] && case \"$out\" in *'PBM raw, 480 by 2048'*) exit 0 ;; *) exit 1 ;; esac"
            sh $<TARGET_FILE:paper_demo>)
  set_tests_properties(paper.DemoDumpIsARawPbmOf480Lines PROPERTIES LABELS "paper" ENVIRONMENT "${VKR_TEST_ENV}")
endif()

# The recorder with a paper error on its simulated head, as build/tests/paper/vkr7395_papier_absent.
add_executable(vkr7395_papier_absent ${CMAKE_CURRENT_SOURCE_DIR}/paper/papier_absent/main.cpp)
target_link_libraries(vkr7395_papier_absent PRIVATE vkr)
set_target_properties(vkr7395_papier_absent PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/paper)
if(TARGET tests_paper_x11)
  add_dependencies(tests_paper_x11 vkr7395_papier_absent)
endif()
