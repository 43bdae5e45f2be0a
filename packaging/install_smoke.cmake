# Installs the build into a fresh prefix and plays from there, with no --assets, so that
# the installed binary has to find its own art and level file.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DEXPECTED_VERSION=... [-DAPPSTREAMCLI=...]
#         -P install_smoke.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install into ${PREFIX} failed: ${installed}")
endif()

foreach(file IN ITEMS
    share/applications/io.github.quiverpop.Quiverpop.desktop
    share/metainfo/io.github.quiverpop.Quiverpop.metainfo.xml
    share/icons/hicolor/48x48/apps/io.github.quiverpop.Quiverpop.png
    share/icons/hicolor/scalable/apps/io.github.quiverpop.Quiverpop.svg
    share/quiverpop/texts)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()

# The metainfo, its launchable desktop entry and the icons have to agree once installed.
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net "${PREFIX}"
                  OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE valid)
  if(NOT valid EQUAL 0)
    message(FATAL_ERROR "the installed tree does not validate:\n${report}")
  endif()
endif()

execute_process(COMMAND "${PREFIX}/bin/quiverpop" --version
                OUTPUT_VARIABLE version RESULT_VARIABLE ran)
if(NOT ran EQUAL 0 OR NOT version STREQUAL "quiverpop ${EXPECTED_VERSION}\n")
  message(FATAL_ERROR "quiverpop --version gave ${ran}: '${version}'")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                "${PREFIX}/bin/quiverpop" --headless --autoplay --mode candy --level 1
                --rounds 1 --data-dir "${PREFIX}/data" -v
                OUTPUT_VARIABLE rounds ERROR_VARIABLE log RESULT_VARIABLE played)
if(NOT played EQUAL 0)
  message(FATAL_ERROR "autoplay from the install failed (${played}):\n${rounds}\n${log}")
endif()
# The source tree's assets are a fallback; finding those would hide a broken install.
string(FIND "${log}" "assets from the installed folder ${PREFIX}/share/quiverpop" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the installed game did not use its installed assets:\n${log}")
endif()
if(NOT rounds MATCHES "^{[^\n]*}\n$")
  message(FATAL_ERROR "expected one JSON line for the round, got:\n${rounds}")
endif()
if(NOT EXISTS "${PREFIX}/data/progress.db")
  message(FATAL_ERROR "the round kept no progress in ${PREFIX}/data")
endif()
message(STATUS "installed into ${PREFIX}; round: ${rounds}")
