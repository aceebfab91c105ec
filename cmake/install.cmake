# Installed like a Debian program: the four programs in bin/, the compiled
# read-only data in share/zor-analyse/ (found from bin/ at run time), manual
# pages in German (also as the default pages, the programs speak German
# only), the README in share/doc/. `cpack -G DEB` makes the package.
include(GNUInstallDirs)

set(ZOR_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/zor-analyse)

install(TARGETS analyse katalog wahl zordata RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Every data file the build compiled into the run directory; the test files'
# names come from inside their sources, so the directory is filtered.
install(DIRECTORY ${ZOR_RUN_DIR}/ DESTINATION ${ZOR_SHARE_DIR}
  FILES_MATCHING
  PATTERN "*.F" PATTERN "*.A" PATTERN "*.I" PATTERN "*.W"
  PATTERN "*.HIX" PATTERN "*.HLP" PATTERN "KATALOG.DAT")

set(zor_man_pages analyse.1 katalog.1 wahl.1 zordata.1)
foreach(page IN LISTS zor_man_pages)
  install(FILES ${CMAKE_SOURCE_DIR}/data/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)
  install(FILES ${CMAKE_SOURCE_DIR}/data/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zor-analyse)

set(CPACK_PACKAGE_NAME "zor-analyse")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ZOR Persönlichkeitsanalyse <maintainers@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ZOR Persönlichkeitsanalyse - Fragebogentests im Terminal")
set(CPACK_PACKAGE_DESCRIPTION
  "Fünf Persönlichkeitstests (Extraversion/Introversion, Sexualität, Politik und Gesellschaft, Feingefühl, Ausgeglichenheit) mit Unterbrechung, Paßwörtern, ausführlicher Auswertung, Druckausgabe und Vergleichsgrafik, dazu der Programmkatalog katalog und die Tastenabfrage wahl für Shell-Skripte.")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The run-time dependencies are computed from the programs (dpkg-shlibdeps);
# the libraries opened by soname when a feature first needs them are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libasound2, libsixel1")
set(CPACK_GENERATOR "DEB")
include(CPack)
