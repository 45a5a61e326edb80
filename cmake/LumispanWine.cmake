# Windows cross-build: the tests run under Wine in one session (an Xvfb and a persistent
# wineserver, see wine-run.sh) that two fixture tests start before and stop after all others.
# Tests join it with FIXTURES_REQUIRED ${LUMISPAN_WINE_FIXTURE}; lumispan_add_test does so.
set(LUMISPAN_WINE_FIXTURE "")
if(WIN32 AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(LUMISPAN_WINE_FIXTURE lumispan_wine_session)
  add_test(NAME wine_session_start COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start)
  add_test(NAME wine_session_stop COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
  set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP ${LUMISPAN_WINE_FIXTURE} TIMEOUT 120)
  set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP ${LUMISPAN_WINE_FIXTURE} TIMEOUT 60)
endif()

# lumispan_join_wine_session(test...): tests that run a Windows program join the session too
# (the session's start would otherwise stop a wineserver they are using).
function(lumispan_join_wine_session)
  if(LUMISPAN_WINE_FIXTURE)
    set_property(TEST ${ARGN} APPEND PROPERTY FIXTURES_REQUIRED ${LUMISPAN_WINE_FIXTURE})
  endif()
endfunction()
