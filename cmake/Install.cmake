# cmake --install: one program folder, as the build's bin/ is (the binaries with data/ and
# tmp/ beside them), plus what a desktop needs to offer the program in its menu.
#   PREFIX/lib/torvane/    torvane, torvane-dict, data/dict.mdb, tmp/ (pages, images, js)
#   PREFIX/bin/            torvane and torvane-dict, links into lib/torvane/
#   PREFIX/share/          the menu entry, the icon at each size, AppStream metainfo
# On Windows the prefix itself is the program folder.
if(WIN32)
  set(TORVANE_INSTALL_APPDIR .)
else()
  set(TORVANE_INSTALL_APPDIR lib/torvane)
endif()

set(torvane_programs torvane-dict)
if(TORVANE_BUILD_UI)
  list(PREPEND torvane_programs torvane)
endif()
install(TARGETS ${torvane_programs} RUNTIME DESTINATION ${TORVANE_INSTALL_APPDIR})

# The page assets come from the sources, never from bin/tmp/, which holds the last page.
install(DIRECTORY assets/tmp/ DESTINATION ${TORVANE_INSTALL_APPDIR}/tmp)

# The default dictionary is made after the build (scripts/prepare-dictionary.sh, which
# needs the network); an install without it would start a program that finds nothing.
set(torvane_dictionary ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/data/dict.mdb)
install(CODE "
  if(NOT EXISTS \"${torvane_dictionary}\")
    message(FATAL_ERROR \"${torvane_dictionary}: no default dictionary to install; run scripts/prepare-dictionary.sh ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} first\")
  endif()")
install(FILES ${torvane_dictionary} DESTINATION ${TORVANE_INSTALL_APPDIR}/data)

if(NOT WIN32)
  # The commands on the PATH are links: the programs find data/ and tmp/ beside the file
  # they really are (/proc/self/exe).
  foreach(program IN LISTS torvane_programs)
    install(CODE "
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
      file(CREATE_LINK ../${TORVANE_INSTALL_APPDIR}/${program} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\" SYMBOLIC)
      message(STATUS \"Installing link: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\")")
  endforeach()

  if(TORVANE_BUILD_UI)
    install(FILES app/desktop/torvane.desktop DESTINATION share/applications)
    install(FILES app/desktop/cn.torvane.Torvane.metainfo.xml DESTINATION share/metainfo)
    install(FILES app/torvane.png DESTINATION share/icons/hicolor/32x32/apps)
    foreach(size 16 24 48 64 128 256)
      install(FILES app/icons/${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME torvane.png)
    endforeach()
  endif()
  install(FILES README.md DESTINATION share/doc/torvane)
endif()
