# Installing the game where GNUInstallDirs says: the binary in the bin dir, the game's data in
# the data dir (share/games for a games layout), and what the desktop reads (the entry, the
# metainfo, the icons) and the manual under the data root, where desktops and man look
# whatever the data dir.
include(GNUInstallDirs)
set(qp_desktop_id io.github.quiverpop.Quiverpop)
set(qp_data_dir ${CMAKE_INSTALL_DATADIR}/quiverpop)

# The installed binary finds its data from where it is, so the same build works under any
# prefix and DESTDIR; it is given as a path from the bin dir to the data dir.
file(RELATIVE_PATH qp_assets_from_binary ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/quiverpop)
target_compile_definitions(qp_app PRIVATE QP_ASSETS_FROM_BINARY="${qp_assets_from_binary}"
  QP_BUILD_BINARY_DIR="$<TARGET_FILE_DIR:quiverpop>")

install(TARGETS quiverpop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${qp_data_dir}
        PATTERN "README.md" EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${qp_desktop_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${qp_desktop_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/quiverpop.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
        RENAME ${qp_desktop_id}.svg)
# Rendered from the SVG at build time by packaging/CMakeLists.txt.
install(DIRECTORY ${CMAKE_BINARY_DIR}/packaging/icons/
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
install(FILES ${CMAKE_BINARY_DIR}/packaging/quiverpop.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
