# Set-up images end to end: program, vkr-cnf and the independent Python layout check.
add_test(NAME core.check_cnf
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/core/check_cnf_driver.py
          $<TARGET_FILE:vkr7395> $<TARGET_FILE:vkr-cnf>
          ${CMAKE_CURRENT_SOURCE_DIR}/tools/check_cnf.py)
set_tests_properties(core.check_cnf PROPERTIES LABELS "core" ENVIRONMENT "${VKR_TEST_ENV}")

# Older models' set-up images written by an independent Python layout and imported by vkr-cnf.
add_test(NAME core.import_ancien
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/core/check_import_ancien.py
          $<TARGET_FILE:vkr-cnf>)
set_tests_properties(core.import_ancien PROPERTIES LABELS "core" ENVIRONMENT "${VKR_TEST_ENV}")

# The package check of every start: one dpkg-query for the whole list, installs only what lacks.
add_test(NAME core.deps_rapide
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/core/check_deps.py ${CMAKE_SOURCE_DIR})
set_tests_properties(core.deps_rapide PROPERTIES LABELS "core" ENVIRONMENT "${VKR_TEST_ENV}")
