# The installed product tree under the prefix: the programs in bin, and for the desktop an
# entry that starts the IDE and the shared-MIME type of program files, which the entry opens.
# The plug-ins with their configuration and templates (lib, etc) and the manual (html) are
# installed where they are built (Plugin/, help/).
set(KEST_PROGRAMS store list flowreport flowgen ifacegen dialogconv kestide)
foreach(program ${KEST_PROGRAMS})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION bin)
  endif()
endforeach()

if(TARGET kestide)
  install(FILES ${CMAKE_SOURCE_DIR}/share/mime/packages/kestrel-prog.xml
          DESTINATION share/mime/packages)
  install(FILES ${CMAKE_SOURCE_DIR}/ide/res/kestide.svg
          DESTINATION share/icons/hicolor/scalable/apps)
  # The entry names the installed program by its full path, so the prefix is the one given
  # to 'cmake --install', not the one the build was configured with.
  install(CODE "set(KEST_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/share/applications/kestide.desktop.in\")")
  install(CODE [[
    set(KEST_DESKTOP_FILE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/kestide.desktop")
    message(STATUS "Installing: ${KEST_DESKTOP_FILE}")
    configure_file(${KEST_DESKTOP_TEMPLATE} ${KEST_DESKTOP_FILE} @ONLY)
  ]])
endif()
