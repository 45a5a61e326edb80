# Fails unless the Windows module is an x64 PE DLL that exports exactly EffectMain and
# PluginDataEntryFunction by their plain names and imports only the system DLLs it is linked
# against (the C++ runtime is linked in statically). Run as:
#   cmake -DOBJDUMP=<objdump> -DMODULE=<module> -P CheckPE.cmake
execute_process(COMMAND ${OBJDUMP} -p ${MODULE}
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${MODULE}: ${errors}")
endif()

if(NOT listing MATCHES "file format pei-x86-64" OR NOT listing MATCHES "Magic[\t ]+020b" OR
   NOT listing MATCHES "Characteristics[^\n]*\n([\t ]+[a-z ]+\n)*[\t ]+DLL\n")
  message(FATAL_ERROR "${MODULE} is not an x64 PE DLL:\n${listing}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(exported "")
set(imported "")
set(in_names FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(in_names TRUE)
  elseif(in_names AND line MATCHES "^[\t ]+\\[ *[0-9]+\\] (.+)$")
    list(APPEND exported "${CMAKE_MATCH_1}")
  elseif(in_names)
    set(in_names FALSE)
  endif()
  if(line MATCHES "^[\t ]*DLL Name: (.+)$")
    string(TOUPPER "${CMAKE_MATCH_1}" dll)
    list(APPEND imported "${dll}")
  endif()
endforeach()
list(SORT exported)
list(SORT imported)

set(expected_exports "EffectMain;PluginDataEntryFunction")
set(expected_imports "GDI32.DLL;KERNEL32.DLL;MSVCRT.DLL;OPENGL32.DLL;USER32.DLL")
if(NOT exported STREQUAL expected_exports)
  message(FATAL_ERROR "${MODULE} exports: ${exported}\nexpected exactly: ${expected_exports}")
endif()
if(NOT imported STREQUAL expected_imports)
  message(FATAL_ERROR "${MODULE} imports: ${imported}\nexpected exactly: ${expected_imports}")
endif()
message(STATUS "exports: ${exported}; imports: ${imported}")
