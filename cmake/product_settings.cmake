# What a mod team sets to ship the launcher under its own name. Every place that names the
# product takes it from here: the version record, the manifest, the players' README, and
# the built-in texts the executable falls back on when its resources lack one.
#
#   cmake --preset windows -DQS_PRODUCT_NAME="Zone Launcher" -DQS_COMPANY_NAME="Zone Mods"
#         -DQS_FILE_VERSION=1.4.0.7 -DQS_CHANGELOG_URL=https://example.org/zone/changes.html
#         -DQS_ICON=/path/to/zone.ico
#
# quillstone_brand refuses the same values with the same words (src/branding/product_rules.cpp);
# one table of cases, tests/e2e/setting_cases.py, checks both.
#
# A refused value is taken out of the cache before the build stops, so the next configure
# without -D starts from the default again instead of failing on the same value.

set(QS_PRODUCT_NAME "QUILLSTONE Mod Launcher" CACHE STRING "Product name: version record, manifest, --version, --help, --explain, players' README")
set(QS_COMPANY_NAME "QUILLSTONE Mod Team" CACHE STRING "Publisher's name in the version record (UTF-8)")
set(QS_FILE_VERSION "0.0.0.0" CACHE STRING "File and product version in the version record, e.g. 1.4.0.0")
set(QS_CHANGELOG_URL "https://github.com/quillstonemod/updater_links/blob/master/changes.list"
    CACHE STRING "Address the update prompt's Change log button opens")
set(QS_ICON "${PROJECT_SOURCE_DIR}/resources/quillstone.ico" CACHE FILEPATH "The executable's icon (.ico)")

# Every refused setting is named in one run: each is gathered here, and the configure stops
# once all are checked. Read before the cache entry goes: the message names the value as it
# was given.
set(qs_refusals "")
function(qs_refuse name why)
  set(given "${${name}}")
  unset(${name} CACHE)
  # Indented, so that CMake prints the line as it is and a suggestion can be copied whole.
  set(qs_refusals "${qs_refusals}  ${name}=\"${given}\" is refused: ${why}\n" PARENT_SCOPE)
endfunction()

# A value that holds &, ? or a blank is quoted wherever it is suggested: a Command Prompt
# takes & as the end of a command.
function(qs_quoted out value)
  if(value MATCHES "[&? ]")
    set(value "\"${value}\"")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Control characters, DEL included: nothing a version record or a manifest should carry.
string(ASCII 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 127 qs_controls)

# What shows as nothing, in UTF-8 bytes written as hex: blanks of every script, the
# zero-width ones, fillers and invisible marks (src/branding/product_rules.cpp has the same).
set(qs_shows_nothing "20|c2a0|c2ad|cd8f|d89c|e1859f|e185a0|e19a80|e19eb4|e19eb5|e1a08e|e2808[0-9a-f]|e280a[89a-f]|e2819f|e281[a][0-9a-f]|e2a080|e38080|e385a4|efbbbf|efbea0")

# The names go into a resource script, a C++ string and the manifest's XML as they are.
foreach(name IN ITEMS QS_PRODUCT_NAME QS_COMPANY_NAME)
  set(value "${${name}}")
  string(HEX "${value}" value_hex)
  string(LENGTH "${value}" value_bytes)
  if(value_hex MATCHES "^(${qs_shows_nothing})*$")
    qs_refuse(${name} "it must not be empty.")
  elseif(value_bytes GREATER 8000)
    # Its lengths are 16-bit, and the product name stands there three times.
    qs_refuse(${name} "it may be at most 8000 bytes long (in UTF-8), as the version record holds it.")
  elseif(value MATCHES "[${qs_controls}]")
    qs_refuse(${name} "it may not hold tabs, line breaks or other control characters.")
  elseif(value MATCHES "'")
    string(REPLACE "'" "’" better "${value}")
    qs_refuse(${name} "write the typographic apostrophe instead: -D${name}=\"${better}\"")
  elseif(value MATCHES "\"")
    string(REGEX REPLACE "\"([^\"]*)\"" "“\\1”" better "${value}")
    string(REPLACE "\"" "”" better "${better}")
    qs_refuse(${name} "write typographic quotes instead: -D${name}=\"${better}\"")
  elseif(value MATCHES "&")
    string(REPLACE "&" "and" better "${value}")
    qs_refuse(${name} "write \"and\" instead of &: -D${name}=\"${better}\"")
  elseif(value MATCHES "[\\\\<>]")
    string(REGEX REPLACE "[\\\\<>]" "" better "${value}")
    qs_refuse(${name} "backslashes, < and > cannot be written there: -D${name}=\"${better}\"")
  endif()
endforeach()

# Four numbers of 0 to 65535, as the version record's fixed part holds them.
set(qs_version_numbers "")
if(NOT QS_FILE_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  qs_refuse(QS_FILE_VERSION "write four numbers separated by full stops, e.g. -DQS_FILE_VERSION=1.4.0.0")
else()
  foreach(part IN ITEMS ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
    string(REGEX REPLACE "^0+([0-9])" "\\1" part "${part}")
    string(LENGTH "${part}" digits)
    if(digits GREATER 5 OR part GREATER 65535)
      qs_refuse(QS_FILE_VERSION "each number must be at most 65535, e.g. -DQS_FILE_VERSION=1.4.0.0")
      break()
    endif()
    # 01 and 1 are the same number in the fixed part: the text says it the same way.
    list(APPEND qs_version_numbers ${part})
  endforeach()
endif()
string(JOIN "." QS_FILE_VERSION_TEXT ${qs_version_numbers})
string(JOIN "," QS_FILE_VERSION_NUMBERS ${qs_version_numbers})

# The browser gets the address through the shell: a web address, ASCII, no blanks.
string(LENGTH "${QS_CHANGELOG_URL}" qs_url_length)
if(qs_url_length GREATER 65535)
  qs_refuse(QS_CHANGELOG_URL "it may be at most 65535 characters long, as a string-table entry holds it.")
elseif(NOT QS_CHANGELOG_URL MATCHES "^https?://[^/ ]+")
  qs_refuse(QS_CHANGELOG_URL "write a web address starting with https:// (or http://), e.g. -DQS_CHANGELOG_URL=https://example.org/changes.html")
elseif(QS_CHANGELOG_URL MATCHES "[ ${qs_controls}]")
  string(REPLACE " " "%20" better "${QS_CHANGELOG_URL}")
  qs_quoted(better "${better}")
  qs_refuse(QS_CHANGELOG_URL "write blanks as %20 and leave out control characters: -DQS_CHANGELOG_URL=${better}")
elseif(QS_CHANGELOG_URL MATCHES "[\"\\\\<>]")
  qs_refuse(QS_CHANGELOG_URL "write \" as %22, \\ as %5C, < as %3C and > as %3E")
elseif(NOT QS_CHANGELOG_URL MATCHES "^[!-~]+$")
  qs_refuse(QS_CHANGELOG_URL "write letters beyond ASCII percent-encoded, as a browser's address bar copies them (e.g. %D0%B8 for и)")
endif()

get_filename_component(qs_icon "${QS_ICON}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
set(qs_icon_header "")
if(EXISTS "${qs_icon}" AND NOT IS_DIRECTORY "${qs_icon}")
  file(READ "${qs_icon}" qs_icon_header LIMIT 6 HEX)
endif()
if(NOT EXISTS "${qs_icon}" OR IS_DIRECTORY "${qs_icon}")
  qs_refuse(QS_ICON "no such file; give the path of an .ico file, e.g. -DQS_ICON=\${PWD}/zone.ico")
elseif(NOT qs_icon_header MATCHES "^00000100(..)(..)$")
  qs_refuse(QS_ICON "not an icon (.ico) file; convert the image to one holding 16, 32, 48 and 256 pixel images, "
                    "the 256 pixel one PNG-compressed (docs/mod-teams.md, \"A small icon\"; on Linux, scripts/team-icon zone.png zone.ico)")
else()
  # Windows keeps a 256-pixel image as PNG; stored as a bitmap it alone is about 264 KiB.
  math(EXPR qs_icon_count "0x${CMAKE_MATCH_2}${CMAKE_MATCH_1}")
  foreach(i RANGE 1 ${qs_icon_count})
    math(EXPR entry "6 + 16 * (${i} - 1)")
    file(READ "${qs_icon}" qs_entry OFFSET ${entry} LIMIT 16 HEX)
    if(qs_entry MATCHES "^00..............(..)(..)(..)(..)(..)(..)(..)(..)$")
      math(EXPR qs_bytes "0x${CMAKE_MATCH_4}${CMAKE_MATCH_3}${CMAKE_MATCH_2}${CMAKE_MATCH_1}")
      math(EXPR qs_at "0x${CMAKE_MATCH_8}${CMAKE_MATCH_7}${CMAKE_MATCH_6}${CMAKE_MATCH_5}")
      file(READ "${qs_icon}" qs_head OFFSET ${qs_at} LIMIT 8 HEX)
      if(NOT qs_head STREQUAL "89504e470d0a1a0a")
        message(WARNING "QS_ICON: image ${i} of ${qs_icon} (256 pixels) is stored uncompressed, ${qs_bytes} bytes; "
                        "PNG-compressed it takes a small part of that (docs/mod-teams.md, \"A small icon\").")
      endif()
    endif()
  endforeach()
endif()

if(NOT qs_refusals STREQUAL "")
  message(FATAL_ERROR "These settings are refused, and nothing was configured:\n${qs_refusals}"
                      "Each has been removed from the cache. Give the settings again as suggested above "
                      "(to scripts/release, or to cmake), or leave one out for its default.")
endif()
set(QS_ICON_FILE "${qs_icon}")
file(SIZE "${qs_icon}" QS_ICON_BYTES)

# What the resource script and the C++ fallbacks include; rewritten only when it changes.
set(QS_MANIFEST_FILE "${PROJECT_BINARY_DIR}/generated/app.manifest")
configure_file(${PROJECT_SOURCE_DIR}/resources/app.manifest ${QS_MANIFEST_FILE} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/product_settings.h.in
               ${PROJECT_BINARY_DIR}/generated/product_settings.h @ONLY)
