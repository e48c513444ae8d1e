# Read by CTest (a test include file of tests/CMakeLists.txt): lists the cases of a GoogleTest
# executable and adds its tests, one per suite (one process runs the suite's cases in turn; the
# log shows each case's result) or, for the suites matching VKR_CASE_SUITES, one per case. The
# list is read again only when the executable is newer than it.
#
# Set by the including file: VKR_EXE, VKR_PREFIX ("<folder>."), VKR_TESTS_VAR (the variable that
# gets the test names, as gtest_discover_tests' TEST_LIST), VKR_LIST_FILE, VKR_CASE_SUITES (a
# regular expression; "" for none), VKR_CASE_TIMEOUT (seconds a case run alone may take; a
# test of one case keeps CTest's own time-out),
# VKR_SUITE_CASE_TIMEOUT (seconds each case adds to a suite's time-out), VKR_PROCESSORS,
# VKR_XML_DIR (where each suite's XML report goes).

set(${VKR_TESTS_VAR} "")
if(NOT EXISTS "${VKR_EXE}")
  # Not built: one failing test says so.
  add_test("${VKR_PREFIX}NOT_BUILT" "${VKR_EXE}")
  set(${VKR_TESTS_VAR} "${VKR_PREFIX}NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${VKR_LIST_FILE}" OR "${VKR_EXE}" IS_NEWER_THAN "${VKR_LIST_FILE}")
  execute_process(COMMAND "${VKR_EXE}" --gtest_list_tests
    OUTPUT_VARIABLE _out RESULT_VARIABLE _rc TIMEOUT 120
    ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    add_test("${VKR_PREFIX}LIST_FAILED" "${VKR_EXE}" --gtest_list_tests)
    set(${VKR_TESTS_VAR} "${VKR_PREFIX}LIST_FAILED")
    return()
  endif()
  file(WRITE "${VKR_LIST_FILE}" "${_out}")
endif()
file(STRINGS "${VKR_LIST_FILE}" _lines)

# suite -> its cases, in the executable's order.
set(_suites "")
set(_suite "")
foreach(_l IN LISTS _lines)
  if(_l MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    set(_suite "${CMAKE_MATCH_1}")
    list(APPEND _suites "${_suite}")
    string(MAKE_C_IDENTIFIER "${_suite}" _id)
    set(_cases_${_id} "")
  elseif(_l MATCHES "^  ([^ ]+)" AND NOT _suite STREQUAL "")
    list(APPEND _cases_${_id} "${CMAKE_MATCH_1}")
  endif()
endforeach()

foreach(_suite IN LISTS _suites)
  string(MAKE_C_IDENTIFIER "${_suite}" _id)
  if(_suite MATCHES "^DISABLED_")
    continue()
  endif()
  set(_percase FALSE)
  if(NOT "${VKR_CASE_SUITES}" STREQUAL "" AND _suite MATCHES "${VKR_CASE_SUITES}")
    set(_percase TRUE)
  endif()
  if(_percase)
    foreach(_case IN LISTS _cases_${_id})
      if(_case MATCHES "^DISABLED_")
        continue()
      endif()
      set(_name "${VKR_PREFIX}${_suite}.${_case}")
      add_test("${_name}" "${VKR_EXE}" "--gtest_filter=${_suite}.${_case}")
      set_tests_properties("${_name}" PROPERTIES
        PROCESSORS ${VKR_PROCESSORS}
        SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
      list(APPEND ${VKR_TESTS_VAR} "${_name}")
    endforeach()
  else()
    set(_n 0)
    foreach(_case IN LISTS _cases_${_id})
      if(NOT _case MATCHES "^DISABLED_")
        math(EXPR _n "${_n} + 1")
      endif()
    endforeach()
    if(_n EQUAL 0)
      continue()
    endif()
    # The time a case may take alone, and VKR_SUITE_CASE_TIMEOUT more for each case of the suite.
    math(EXPR _timeout "${VKR_CASE_TIMEOUT} + ${VKR_SUITE_CASE_TIMEOUT} * ${_n}")
    set(_name "${VKR_PREFIX}${_suite}")
    string(REPLACE "/" "_" _xml "${_name}")
    add_test("${_name}" "${VKR_EXE}" "--gtest_filter=${_suite}.*"
             "--gtest_output=xml:${VKR_XML_DIR}/${_xml}.xml")
    # A suite passes only when every case passed: a skipped case shows in the log, not as a
    # skipped suite (which would hide a failing case beside it).
    set_tests_properties("${_name}" PROPERTIES TIMEOUT ${_timeout} PROCESSORS ${VKR_PROCESSORS})
    list(APPEND ${VKR_TESTS_VAR} "${_name}")
  endif()
endforeach()
