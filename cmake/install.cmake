# What `cmake --install` puts where, and the Debian package CPack makes of it. The program
# finds its assets in ../share/zumbalo from its own folder, so the prefix can be anything.
set(ZB_APP_ID com.zumbalo.app)
set(ZB_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(ZB_ICON_SVG ${PROJECT_SOURCE_DIR}/assets/art/app/icon.svg)

# Only what the installed app loads. The tests' assets, the generators that drew the art and the
# sounds, and the developers' demo (the tour script and the engine showcase scenes it ends on)
# stay in the source tree; the build list is the phone build's, without the showcase scenes, and
# its scenes ship packed (below).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zumbalo
  PATTERN test EXCLUDE
  PATTERN "make_*" EXCLUDE
  PATTERN scripts EXCLUDE
  PATTERN showcase EXCLUDE
  REGEX "/scenes/[^/]*$" EXCLUDE
  # Drawn, but shown by no scene.
  REGEX "/art/eggs/button_(blue|orange)\\.svg$" EXCLUDE
  REGEX "/art/menu/soon\\.svg$" EXCLUDE
  REGEX "/art/runner/highlight\\.svg$" EXCLUDE)

set(ZB_PROJECT_SETTINGS ${PROJECT_SOURCE_DIR}/assets/settings/ProjectSettings.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZB_PROJECT_SETTINGS})
file(READ ${ZB_PROJECT_SETTINGS} zb_settings)
string(JSON zb_scene_count LENGTH ${zb_settings} fields scenesPathName)
set(zb_build_list "")
set(zb_packed_scenes "")
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaged/scenes)
math(EXPR zb_last "${zb_scene_count} - 1")
foreach(i RANGE ${zb_last})
  string(JSON zb_scene GET ${zb_settings} fields scenesPathName ${i})
  string(REGEX REPLACE "^scenes/(.*)\\.json$" "\\1" zb_scene ${zb_scene})
  list(APPEND zb_build_list "\"${zb_scene}\"")
  # The scene without its layout, gzip-packed: a twentieth of the readable file, and a scene that
  # is not JSON stops the build here.
  set(zb_packed ${PROJECT_BINARY_DIR}/packaged/scenes/${zb_scene}.json.gz)
  add_custom_command(OUTPUT ${zb_packed}
    COMMAND pack_scene ${PROJECT_SOURCE_DIR}/assets/scenes/${zb_scene}.json ${zb_packed}
    DEPENDS pack_scene ${PROJECT_SOURCE_DIR}/assets/scenes/${zb_scene}.json VERBATIM)
  list(APPEND zb_packed_scenes ${zb_packed})
endforeach()
add_custom_target(packed_scenes ALL DEPENDS ${zb_packed_scenes})
install(FILES ${zb_packed_scenes} DESTINATION ${CMAKE_INSTALL_DATADIR}/zumbalo/scenes)
list(JOIN zb_build_list ", " zb_build_list)
file(WRITE ${PROJECT_BINARY_DIR}/packaged/build.json "{\n  \"scenes\": [${zb_build_list}]\n}\n")
install(FILES ${PROJECT_BINARY_DIR}/packaged/build.json DESTINATION ${CMAKE_INSTALL_DATADIR}/zumbalo/scenes)
# Every screen's pictures, rasterised at build time (tools/pack_pictures).
get_property(zb_shipped_pictures GLOBAL PROPERTY ZB_SHIPPED_PICTURES_PACK)
if(zb_shipped_pictures)
  install(FILES ${zb_shipped_pictures} DESTINATION ${CMAKE_INSTALL_DATADIR}/zumbalo)
endif()

# What Debian expects of every package: the licences, the changelog (compressed, as policy
# asks) and a manual page.
set(ZB_DOC ${CMAKE_INSTALL_DATADIR}/doc/zumbalo)
install(FILES ${ZB_PACKAGING}/copyright DESTINATION ${ZB_DOC})
find_program(ZB_GZIP gzip REQUIRED)
foreach(page changelog zumbalo.1)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaged/${page}.gz
    COMMAND ${ZB_GZIP} -9 -n -c ${ZB_PACKAGING}/${page} > ${PROJECT_BINARY_DIR}/packaged/${page}.gz
    DEPENDS ${ZB_PACKAGING}/${page} VERBATIM)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${PROJECT_BINARY_DIR}/packaged/changelog.gz
  ${PROJECT_BINARY_DIR}/packaged/zumbalo.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaged/changelog.gz DESTINATION ${ZB_DOC})
install(FILES ${PROJECT_BINARY_DIR}/packaged/zumbalo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "children's song videos and six little games")
set(CPACK_PACKAGE_DESCRIPTION "A playlist of five song videos to watch full screen, with play, pause,\n\
stop and a seek bar, and a games corner of six short games for small\n\
children: memory cards, a match-3 puzzle, raining eggs, an elevator game,\n\
a flying-bird game and a runner game. The menus show ads marked as directed\n\
at children; a parents' corner behind a parental gate sets a daily\n\
screen-time limit. Texts are in Spanish.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Songs to watch and games to play for small children: Debian's education section (games would
# want the program in /usr/games).
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The libraries come from the binary (dpkg-shlibdeps), with those it opens on first use; the font
# is found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
if(ZB_OPENED_LATER_DEPENDS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${ZB_OPENED_LATER_DEPENDS}")
endif()
include(CPack)
