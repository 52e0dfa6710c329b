# qs_delay_load(TARGET NAME...): TARGET loads the system libraries NAME (user32, gdi32...)
# on its first call into each, not when the process starts. Windows brings the window
# system up with user32, which under Wine costs about 45 ms before the first line of the
# program runs: a start that shows nothing should not wait for it.
#
# Keep the list to user32 and gdi32. The thunk that binutils writes (__tailMerge_*) saves
# only the four integer argument registers (rcx, rdx, r8, r9) around the loader's call, not
# xmm0-xmm3: a delay-loaded function with a floating-point argument could get it clobbered
# on its first call. None of the user32 and gdi32 functions the launcher calls takes one.
# A library that cannot be loaded ends the launcher through the failure hook in
# src/launcher/win/dll_loading.cpp, never through an uncaught 0xC06D007E.
function(qs_delay_load target)
  if(MSVC)
    foreach(name IN LISTS ARGN)
      target_link_options(${target} PRIVATE /DELAYLOAD:${name}.dll)
    endforeach()
    target_link_libraries(${target} PRIVATE delayimp)
    return()
  endif()
  # GNU ld has no /DELAYLOAD: binutils' dlltool writes import libraries whose thunks load
  # the library on the first call (MinGW's runtime has the helper they call).
  find_program(QS_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool REQUIRED)
  find_program(QS_NM NAMES x86_64-w64-mingw32-nm nm REQUIRED)
  set(libraries)
  foreach(name IN LISTS ARGN)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${name}.a
                    OUTPUT_VARIABLE import_lib OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(out ${PROJECT_BINARY_DIR}/delay_imports/lib${name}_delay.a)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/delay_imports
      COMMAND ${CMAKE_COMMAND} -DNM=${QS_NM} -DDLLTOOL=${QS_DLLTOOL} -DIMPORT_LIB=${import_lib} -DDLL=${name}.dll
              -DOUT=${out} -P ${PROJECT_SOURCE_DIR}/cmake/delay_import_library.cmake
      DEPENDS ${import_lib} ${PROJECT_SOURCE_DIR}/cmake/delay_import_library.cmake
      VERBATIM)
    list(APPEND libraries ${out})
  endforeach()
  add_custom_target(${target}_delay_imports DEPENDS ${libraries})
  add_dependencies(${target} ${target}_delay_imports)
  # Ahead of the ordinary import libraries that the linker adds last, so these answer first.
  target_link_libraries(${target} PRIVATE ${libraries})
  # dlltool puts the address table that the helper writes into .idata, which ld marks
  # read-only from binutils 2.44 on: the linked image gets that section's write flag back.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/delay_import_table.py $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
