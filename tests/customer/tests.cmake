# The remote commands of the customer modes are fed through the remote tests' fixture.
target_sources(tests_customer PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/remote/remote_fixture.cpp)
