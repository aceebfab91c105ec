# Installed like a Debian program: every program of ZOR_PROGRAMS in bin/ with
# its manual page, the compiled read-only data in share/zor-analyse/ (found
# from bin/ at run time), the README, the licence and the changelog in
# share/doc/zor-analyse/. `make package` (scripts/package.sh) makes the
# Debian package from a Release build of the programs alone.
include(GNUInstallDirs)

set(ZOR_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/zor-analyse)
set(ZOR_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/zor-analyse)
set(ZOR_PACKAGE_CONTACT "ZOR-Projekt <zor-analyse@example.org>" CACHE STRING
  "Maintainer of the Debian package: name and mail address of whoever publishes it")
get_property(zor_programs GLOBAL PROPERTY ZOR_PROGRAMS)

install(TARGETS ${zor_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) also drops the compiler's notes, as
# Debian's own packages do.
foreach(program IN LISTS zor_programs)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()

# Every data file the build compiled into the run directory; the test files'
# names come from inside their sources, so the directory is filtered.
install(DIRECTORY ${ZOR_RUN_DIR}/ DESTINATION ${ZOR_SHARE_DIR}
  FILES_MATCHING
  PATTERN "*.F" PATTERN "*.A" PATTERN "*.I" PATTERN "*.W"
  PATTERN "*.HIX" PATTERN "*.HLP" PATTERN "KATALOG.DAT")

# A file compressed the way Debian wants it: gzip -9, no name, no time stamp,
# so that the same source gives the same bytes.
set(zor_gzipped)
function(zor_gzip file)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND gzip -9nkf ${file}
    DEPENDS ${file}
    VERBATIM)
  set(zor_gzipped ${zor_gzipped} ${file}.gz PARENT_SCOPE)
endfunction()

# The copyright file in the machine-readable format, its licence text taken
# from LICENSE: the copyright line goes into the header, the rest becomes
# the licence paragraph (each line indented, an empty line as " .").
file(READ ${CMAKE_SOURCE_DIR}/LICENSE zor_license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" zor_copyright_line "${zor_license}")
set(ZOR_COPYRIGHT ${CMAKE_MATCH_1})
string(FIND "${zor_license}" "Permission is hereby granted" zor_terms_start)
if(NOT ZOR_COPYRIGHT OR zor_terms_start LESS 0)
  message(FATAL_ERROR "LICENSE: no copyright line or no licence terms found")
endif()
string(SUBSTRING "${zor_license}" ${zor_terms_start} -1 zor_terms)
string(STRIP "${zor_terms}" zor_terms)
string(REPLACE "\n\n" "\n.\n" zor_terms "${zor_terms}")
string(REPLACE "\n" "\n " ZOR_LICENSE_TEXT " ${zor_terms}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)

# The manual pages carry the version and the copyright line; they are German,
# and the programs speak German only, so they are also the default pages.
set(ZOR_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(ZOR_VERSION ${PROJECT_VERSION})
foreach(program IN LISTS zor_programs)
  configure_file(${CMAKE_SOURCE_DIR}/data/man/${program}.1 ${ZOR_MAN_DIR}/${program}.1 @ONLY)
  zor_gzip(${ZOR_MAN_DIR}/${program}.1)
  install(FILES ${ZOR_MAN_DIR}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)
  install(FILES ${ZOR_MAN_DIR}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# A native package's changelog; its newest entry must be this version.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog zor_changelog_top LIMIT_COUNT 1)
if(NOT zor_changelog_top MATCHES "^zor-analyse \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not version ${PROJECT_VERSION}: ${zor_changelog_top}")
endif()
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog COPYONLY)
zor_gzip(${CMAKE_BINARY_DIR}/packaging/changelog)

add_custom_target(zor_package_files ALL DEPENDS ${zor_gzipped})

install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR}/packaging/copyright
  ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${ZOR_DOC_DIR})

set(CPACK_PACKAGE_NAME "zor-analyse")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ZOR_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "German personality questionnaires with evaluation, for the terminal")
set(CPACK_PACKAGE_DESCRIPTION [=[
ZOR Persönlichkeitsanalyse keeps a register of test persons and runs five
questionnaire tests (Extraversion/Introversion, Sexualität, Politik und
Gesellschaft, Feingefühl, Ausgeglichenheit) question by question. A test
can be interrupted, resumed later and protected by a password. A completed
test is evaluated into a detailed report that is shown on screen, printed
on one of 71 printer models or written to a file; a chart compares the
results of repeated runs.

The package also holds katalog, a catalog viewer, wahl, a one-key choice
prompt for shell scripts, and zordata, the compiler of the questions,
report texts and help texts. The programs speak German and need a
terminal of at least 80x25 characters; a mouse is optional.]=])
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The run-time dependencies are computed from the programs (dpkg-shlibdeps);
# the libraries opened by soname when a feature first needs them are named here,
# and the font that zordruck sets every PDF in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libasound2, libsixel1, libtinfo6, zlib1g, libpng16-16, fonts-dejavu-core")
set(CPACK_GENERATOR "DEB")
include(CPack)
