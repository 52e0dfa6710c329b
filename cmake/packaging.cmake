# The release package: one ZIP with the launcher, a README for players, a sample
# update_configuration.ini for mod authors and build-info.txt, which names the commit and the
# settings that the launcher was built from, so that scripts/verify-release can rebuild it.
#
#   scripts/release [BUILD_DIR] [-DNAME=VALUE ...]     (the whole release, with a team's settings)
#   cpack --config <build>/CPackConfig.cmake          (or: cmake --build <build> --target package)
#
# The same source gives the same ZIP, byte for byte. CPack's own ZIP generator dates
# entries in the local time zone, and from the disk unless SOURCE_DATE_EPOCH is set, so
# CPack only stages the files here (External generator) and cmake/reproducible_zip.py
# writes the archive: fixed order, fixed modes, and every time taken from
# SOURCE_DATE_EPOCH, or from the last commit when that is unset.
#
# This file has two halves: the first runs when the project is configured, the second
# when CPack runs it as its external packaging script after staging.

if(NOT CPACK_TEMPORARY_DIRECTORY)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)

  # A component of its own, so that install rules of anything else in the tree (GoogleTest
  # has some) never end up in the package.
  install(TARGETS quillstone_updater RUNTIME DESTINATION . COMPONENT release)
  # The players' README names the product as the team's settings do.
  configure_file(${PROJECT_SOURCE_DIR}/release/README.txt ${PROJECT_BINARY_DIR}/generated/README.txt @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/generated/README.txt ${PROJECT_SOURCE_DIR}/release/update_configuration.ini
          DESTINATION . COMPONENT release)

  set(CPACK_PACKAGE_NAME quillstone_launcher)
  set(CPACK_PACKAGE_VENDOR "${QS_COMPANY_NAME}")
  # The version in the name, so that a player's downloads of two releases never take each
  # other's place.
  set(CPACK_PACKAGE_FILE_NAME quillstone_launcher-${QS_FILE_VERSION}-win64)
  # Wherever cpack is started from, the ZIP lands in the build folder.
  set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
  set(CPACK_GENERATOR External)
  set(CPACK_EXTERNAL_ENABLE_STAGING ON)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
  set(CPACK_COMPONENTS_ALL release)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  # Read back by the second half.
  set(CPACK_QS_PYTHON ${Python3_EXECUTABLE})
  set(CPACK_QS_SOURCE_DIR ${PROJECT_SOURCE_DIR})
  set(CPACK_QS_ZIP_WRITER ${CMAKE_CURRENT_LIST_DIR}/reproducible_zip.py)
  # What build-info.txt says besides the commit. An icon outside the source tree is named by
  # its file name and its SHA-256 alone: the folder it came from says nothing to anyone else.
  file(RELATIVE_PATH icon_in_tree "${PROJECT_SOURCE_DIR}" "${QS_ICON_FILE}")
  if(icon_in_tree MATCHES "^\\.\\./")
    get_filename_component(icon_in_tree "${QS_ICON_FILE}" NAME)
    # The ZIP carries an icon that its commit does not, so that the ZIP and the repository
    # are all that anyone needs to rebuild it (scripts/verify-release takes it from there).
    set(release_files README.txt update_configuration.ini build-info.txt quillstone_updater.exe)
    if(icon_in_tree IN_LIST release_files)
      message(FATAL_ERROR "QS_ICON: an icon named ${icon_in_tree} would take the place of the release's own ${icon_in_tree}: rename it, e.g. zone.ico")
    endif()
    install(FILES "${QS_ICON_FILE}" DESTINATION . COMPONENT release)
  endif()
  file(SHA256 "${QS_ICON_FILE}" icon_sha256)
  # The Debian release and the versions of the packages that make the bytes
  # (release/toolchain.txt names them), where dpkg knows them; the compiler's version otherwise.
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/release-toolchain versions
                  OUTPUT_VARIABLE toolchain OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE dpkg_result ERROR_QUIET)
  if(NOT dpkg_result EQUAL 0 OR toolchain MATCHES "=( |$)")
    set(toolchain "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}")
  endif()
  string(STRIP "${toolchain}" toolchain)
  set(debian "not Debian")
  if(EXISTS /etc/debian_version AND EXISTS /etc/os-release)
    file(STRINGS /etc/os-release version_id REGEX "^VERSION_ID=")
    string(REGEX REPLACE "^VERSION_ID=\"?([^\"]*)\"?$" "\\1" debian "${version_id}")
  endif()
  # One variable each, so that no value is ever cut at a semicolon.
  set(CPACK_QS_BUILD_NAMES QS_PRODUCT_NAME QS_COMPANY_NAME QS_FILE_VERSION QS_CHANGELOG_URL QS_ICON QS_ICON_SHA256
      debian toolchain)
  foreach(name IN ITEMS QS_PRODUCT_NAME QS_COMPANY_NAME QS_FILE_VERSION QS_CHANGELOG_URL)
    set(CPACK_QS_BUILD_${name} "${${name}}")
  endforeach()
  set(CPACK_QS_BUILD_QS_ICON "${icon_in_tree}")
  set(CPACK_QS_BUILD_QS_ICON_SHA256 "${icon_sha256}")
  set(CPACK_QS_BUILD_debian "${debian}")
  set(CPACK_QS_BUILD_toolchain "${toolchain}")
  # The ZIP unpacks into a folder of this name, so that the sample INI can never land on a
  # game's own update_configuration.ini.
  set(CPACK_QS_TOP_FOLDER quillstone_launcher)

  # Keeps `package_source` from packing build trees and the repository itself.
  set(CPACK_SOURCE_GENERATOR TGZ)
  set(CPACK_SOURCE_IGNORE_FILES "/build/;/\\\\.git/;__pycache__")
  include(CPack)
  return()
endif()

# CPack's external packaging script: CPACK_TEMPORARY_DIRECTORY holds the staged files.
# With components, CPack stages each one, or the one group of all, in a folder of its own.
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
if(EXISTS "${staged}/release")
  set(staged "${staged}/release")
endif()

# The commit is read now rather than when the project was configured: a build folder outlives
# many commits. Changes that are not committed make a release that its commit cannot rebuild,
# and the text says so.
execute_process(COMMAND git -C "${CPACK_QS_SOURCE_DIR}" rev-parse HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE git_result ERROR_QUIET)
if(NOT git_result EQUAL 0 OR commit STREQUAL "")
  set(commit "none")
  set(changes "unknown")
else()
  execute_process(COMMAND git --no-optional-locks -C "${CPACK_QS_SOURCE_DIR}" status --porcelain --untracked-files=no
                  OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(changes STREQUAL "")
    set(changes "no")
  else()
    set(changes "yes")
  endif()
endif()
set(settings "")
foreach(name IN LISTS CPACK_QS_BUILD_NAMES)
  string(APPEND settings "${name}=${CPACK_QS_BUILD_${name}}\n")
endforeach()
file(WRITE "${staged}/build-info.txt"
  "How quillstone_updater.exe was built: scripts/verify-release rebuilds it from these lines.\n"
  "commit=${commit}\n"
  "uncommitted_changes=${changes}\n"
  "${settings}")
set(zip "${CPACK_TEMPORARY_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip")
execute_process(COMMAND "${CPACK_QS_PYTHON}" "${CPACK_QS_ZIP_WRITER}" --epoch-of "${CPACK_QS_SOURCE_DIR}"
                        --folder "${CPACK_QS_TOP_FOLDER}" "${staged}" "${zip}"
                RESULT_VARIABLE zip_result)
if(NOT zip_result EQUAL 0)
  message(FATAL_ERROR "Writing ${zip} failed")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${zip}")
