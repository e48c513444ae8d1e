# Screen build steps: the message catalogue compiler and the picture and paper-font generators,
# the generated message objects in the vkr library, and the assets tree laid out like the root.

foreach(tool msgc gen_icons gen_police msgfit)
  add_executable(${tool} ${CMAKE_SOURCE_DIR}/tools/${tool}.cpp)
endforeach()
target_link_libraries(gen_icons PRIVATE PkgConfig::CAIRO)
target_link_libraries(gen_police PRIVATE PkgConfig::CAIRO)
target_link_libraries(msgfit PRIVATE PkgConfig::CAIRO)

# Generators run at build time: font caches of cairo/fontconfig are not leaks of ours.
set(VKR_GEN_ENV ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0)

# Message objects: ui/messages/*.csv -> generated/ui/messages.h/.cpp
set(VKR_MSG_DIR ${CMAKE_SOURCE_DIR}/ui/messages)
set(VKR_MSG_OUT ${CMAKE_BINARY_DIR}/generated/ui)
add_custom_command(
  OUTPUT ${VKR_MSG_OUT}/messages.h ${VKR_MSG_OUT}/messages.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VKR_MSG_OUT}
  COMMAND ${VKR_GEN_ENV} $<TARGET_FILE:msgc>
          --header ${VKR_MSG_OUT}/messages.h --source ${VKR_MSG_OUT}/messages.cpp
          --include ui/messages.h
          --messages ${VKR_MSG_DIR}/messages.csv
          --lists ${VKR_MSG_DIR}/lists.csv
          --boxes ${VKR_MSG_DIR}/boxes.csv --all-languages
  DEPENDS msgc ${VKR_MSG_DIR}/messages.csv ${VKR_MSG_DIR}/lists.csv ${VKR_MSG_DIR}/boxes.csv
  COMMENT "Compiling the message catalogue"
  VERBATIM)
target_sources(vkr PRIVATE ${VKR_MSG_OUT}/messages.cpp ${VKR_MSG_OUT}/messages.h)

# Assets: build/assets/ is laid out like the root and copied into it by the run command and
# the test fixture.
set(VKR_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
set(VKR_ASSETS_STAMP ${CMAKE_BINARY_DIR}/assets.stamp)
# Templates of the daily backup (script, crontab, editor settings, share test).
set(VKR_BACKUP_TEMPLATES
  ${CMAKE_SOURCE_DIR}/ui/backup/backup.sav ${CMAKE_SOURCE_DIR}/ui/backup/cronroot
  ${CMAKE_SOURCE_DIR}/ui/backup/gedit-2 ${CMAKE_SOURCE_DIR}/ui/backup/gedit_ui.xmlbackup
  ${CMAKE_SOURCE_DIR}/ui/backup/gedit-ui.xml ${CMAKE_SOURCE_DIR}/ui/backup/gconftoolbar
  ${CMAKE_SOURCE_DIR}/ui/backup/testfolder)
# Keyboard layouts of the languages and the printer settings restored by the printer reset.
set(VKR_SYSTEME_TEMPLATES
  ${CMAKE_SOURCE_DIR}/ui/systeme/Kfr.conf ${CMAKE_SOURCE_DIR}/ui/systeme/Ken.conf
  ${CMAKE_SOURCE_DIR}/ui/systeme/Kde.conf ${CMAKE_SOURCE_DIR}/ui/systeme/Kes.conf
  ${CMAKE_SOURCE_DIR}/ui/systeme/Kit.conf ${CMAKE_SOURCE_DIR}/ui/systeme/Ksk.conf
  ${CMAKE_SOURCE_DIR}/ui/systeme/settings_ORIGINE.xml)
add_custom_command(
  OUTPUT ${VKR_ASSETS_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VKR_ASSETS_DIR}/root/vkr7395/png
          ${VKR_ASSETS_DIR}/root/vkr7395/pngmodifie ${VKR_ASSETS_DIR}/root/vkr7395/zudazi
  COMMAND ${VKR_GEN_ENV} $<TARGET_FILE:gen_icons>
          ${VKR_ASSETS_DIR}/root/vkr7395/png ${VKR_ASSETS_DIR}/root/vkr7395/pngmodifie
  COMMAND ${VKR_GEN_ENV} $<TARGET_FILE:gen_police> ${VKR_ASSETS_DIR}/root/vkr7395/zudazi/police.bin
          ${VKR_ASSETS_DIR}/root/symbol.bin
  COMMAND ${CMAKE_COMMAND} -E copy ${VKR_BACKUP_TEMPLATES} ${VKR_ASSETS_DIR}/root/vkr7395/zudazi
  COMMAND ${CMAKE_COMMAND} -E copy ${VKR_SYSTEME_TEMPLATES} ${VKR_ASSETS_DIR}/root/vkr7395/zudazi
  COMMAND ${CMAKE_COMMAND} -E touch ${VKR_ASSETS_STAMP}
  DEPENDS gen_icons gen_police ${VKR_BACKUP_TEMPLATES} ${VKR_SYSTEME_TEMPLATES}
  COMMENT "Drawing icons and the paper font into ${VKR_ASSETS_DIR}"
  VERBATIM)
add_custom_target(assets ALL DEPENDS ${VKR_ASSETS_STAMP})
add_dependencies(vkr assets)
target_compile_definitions(vkr INTERFACE VKR_ASSETS_DIR="${VKR_ASSETS_DIR}")
