# Fails unless the module's dynamic symbol table defines exactly EffectMain and
# PluginDataEntryFunction. Run as: cmake -DNM=<nm> -DMODULE=<module> -P CheckExports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${MODULE}
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${MODULE}: ${errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(exported "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ ]+)$")
    list(APPEND exported "${CMAKE_MATCH_1}")
  elseif(NOT line STREQUAL "")
    message(FATAL_ERROR "unreadable line from ${NM}: '${line}'")
  endif()
endforeach()
list(SORT exported)

if(NOT exported STREQUAL "EffectMain;PluginDataEntryFunction")
  message(FATAL_ERROR "${MODULE} exports: ${exported}\nexpected exactly: EffectMain;PluginDataEntryFunction")
endif()
message(STATUS "exports: ${exported}")
