# The remote commands of the customer modes are fed through the remote tests' fixture.
target_sources(tests_customer PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/remote/remote_fixture.cpp)
# The recorder on a disk that reports 10 % free, as build/tests/customer/vkr7395_disque_plein.
add_executable(vkr7395_disque_plein ${CMAKE_CURRENT_SOURCE_DIR}/customer/disque_plein/main.cpp)
target_link_libraries(vkr7395_disque_plein PRIVATE vkr)
set_target_properties(vkr7395_disque_plein PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/customer)
add_dependencies(tests_customer_x11 vkr7395_disque_plein)
