# The release package: one ZIP with the launcher, a README for players and a sample
# update_configuration.ini for mod authors.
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
  set(CPACK_PACKAGE_FILE_NAME quillstone_launcher-win64)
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
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C "${CPACK_QS_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_result ERROR_QUIET)
  if(NOT git_result EQUAL 0 OR epoch STREQUAL "")
    # No repository (a source tarball): a fixed time still gives the same bytes.
    set(epoch 315532800)
    message(STATUS "No git commit time found; the files in the ZIP are dated 1980-01-01")
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH must be whole seconds since 1970, not \"${epoch}\"")
endif()

# With components, CPack stages each one, or the one group of all, in a folder of its own.
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
if(EXISTS "${staged}/release")
  set(staged "${staged}/release")
endif()
set(zip "${CPACK_TEMPORARY_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip")
execute_process(COMMAND "${CPACK_QS_PYTHON}" "${CPACK_QS_ZIP_WRITER}" --epoch ${epoch}
                        --folder "${CPACK_QS_TOP_FOLDER}" "${staged}" "${zip}"
                RESULT_VARIABLE zip_result)
if(NOT zip_result EQUAL 0)
  message(FATAL_ERROR "Writing ${zip} failed")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${zip}")
