# The script engine library as Debian packages it (angelscript-dev).
find_path(ANGELSCRIPT_INCLUDE_DIR angelscript.h REQUIRED)
find_library(ANGELSCRIPT_LIBRARY angelscript REQUIRED)
target_include_directories(vkr PUBLIC ${ANGELSCRIPT_INCLUDE_DIR})
target_link_libraries(vkr PUBLIC ${ANGELSCRIPT_LIBRARY})
# The packaged library is built without the type information UBSan's vptr check needs: calls
# through its interfaces would be reported as calls on objects of another type.
if(VKR_SANITIZE)
  file(GLOB VKR_SCRIPTING_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripting/*.cpp)
  set_property(SOURCE ${VKR_SCRIPTING_SOURCES} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=vptr)
endif()
