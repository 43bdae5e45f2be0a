# Installing the game: the binary, its assets and the desktop integration files.
include(GNUInstallDirs)
install(TARGETS quiverpop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quiverpop
        PATTERN "README.md" EXCLUDE)

set(qp_desktop_id io.github.quiverpop.Quiverpop)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${qp_desktop_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${qp_desktop_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${qp_desktop_id}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Rendered from the SVG at build time by packaging/CMakeLists.txt.
install(FILES ${CMAKE_BINARY_DIR}/packaging/${qp_desktop_id}-48.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps RENAME ${qp_desktop_id}.png)
