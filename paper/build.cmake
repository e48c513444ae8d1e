# Paper recorder build steps: the headless paper demonstration on the simulated head.
add_executable(paper_demo ${CMAKE_SOURCE_DIR}/tools/paper_demo.cpp)
target_link_libraries(paper_demo PRIVATE vkr)
set_target_properties(paper_demo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

# The printing service's client library (platform/imprimante.cpp): the print form's model line.
# Only its headers at build time: the program opens it on first use (platform/bibliotheques.cpp).
find_package(Cups REQUIRED)
target_include_directories(vkr PUBLIC $<TARGET_PROPERTY:Cups::Cups,INTERFACE_INCLUDE_DIRECTORIES>)
