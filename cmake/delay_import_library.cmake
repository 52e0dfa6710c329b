# cmake -DNM=... -DDLLTOOL=... -DIMPORT_LIB=libuser32.a -DDLL=user32.dll -DOUT=libuser32_delay.a -P delay_import_library.cmake
# Writes a delay-load import library for DLL with every function that MinGW's own import
# library names: a call through it loads the DLL on its first use instead of at start-up.
execute_process(COMMAND "${NM}" "${IMPORT_LIB}" OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
# Each function of an import library is a code symbol ("T"); its import pointer is "I".
string(REGEX MATCHALL "[0-9a-fA-F]+ T [A-Za-z_][A-Za-z0-9_]*" functions "${symbols}")
set(def "LIBRARY ${DLL}\nEXPORTS\n")
foreach(line IN LISTS functions)
  string(REGEX REPLACE "^[0-9a-fA-F]+ T " "" name "${line}")
  string(APPEND def "${name}\n")
endforeach()
file(WRITE "${OUT}.def" "${def}")
execute_process(COMMAND "${DLLTOOL}" --input-def "${OUT}.def" --output-delaylib "${OUT}" --dllname "${DLL}"
                COMMAND_ERROR_IS_FATAL ANY)
