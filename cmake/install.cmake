# What `cmake --install` puts where, and the Debian package CPack makes of it. The program
# finds its assets in ../share/zumbalo from its own folder, so the prefix can be anything.
set(ZB_APP_ID com.zumbalo.app)
set(ZB_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(ZB_ICON_SVG ${PROJECT_SOURCE_DIR}/assets/art/app/icon.svg)

# The assets the tests draw from stay behind.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zumbalo
  PATTERN test EXCLUDE)

install(FILES ${ZB_PACKAGING}/${ZB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZB_PACKAGING}/${ZB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ZB_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${ZB_APP_ID}.svg)

# Desktops that cannot draw SVG icons pick one of these; drawn from the SVG at build time.
find_program(ZB_RSVG_CONVERT rsvg-convert)
if(ZB_RSVG_CONVERT)
  set(ZB_ICON_PNGS)
  foreach(size 16 22 24 32 48 64 128 256 512)
    set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/${ZB_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${ZB_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${ZB_ICON_SVG}
      DEPENDS ${ZB_ICON_SVG} VERBATIM)
    list(APPEND ZB_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(app_icons ALL DEPENDS ${ZB_ICON_PNGS})
else()
  message(WARNING "rsvg-convert not found (librsvg2-bin): the install has the SVG icon only")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zumbalo)
set(CPACK_PACKAGE_VENDOR Zumbalo)
set(CPACK_PACKAGE_CONTACT "Zumbalo <team@zumbalo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "children's song videos and little games")
set(CPACK_PACKAGE_DESCRIPTION "A playlist of song videos to watch full screen and a games corner of short\n\
games for small children: memory cards, a match-3 puzzle and raining eggs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from the binary (dpkg-shlibdeps); the fonts are opened by path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
