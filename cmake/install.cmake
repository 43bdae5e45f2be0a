# Installing the game: the binary, its assets and the desktop integration files.
include(GNUInstallDirs)
install(TARGETS quiverpop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quiverpop
        PATTERN "README.md" EXCLUDE)
