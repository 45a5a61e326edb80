# The PiPL bytes for the Windows resource script. A small generator program compiles
# Source/PiPL.cpp, the same source the effect's registration is built from, and writes
# ${LUMISPAN_PIPL_FILE}; Resources/Lumispan.rc takes the resource's bytes from that file.
#
# The generator runs on the build machine, so a cross build compiles it with the build machine's
# own compiler (LUMISPAN_BUILD_CXX) instead of the target's.

set(LUMISPAN_PIPL_DIR ${CMAKE_BINARY_DIR}/Resources)
set(LUMISPAN_PIPL_FILE ${LUMISPAN_PIPL_DIR}/Lumispan.pipl)
set(LUMISPAN_RESOURCE_SCRIPT ${CMAKE_SOURCE_DIR}/Resources/Lumispan.rc)

# Defines the target lumispan_pipl, which writes ${LUMISPAN_PIPL_FILE}.
function(lumispan_add_pipl)
  set(sources ${CMAKE_SOURCE_DIR}/Resources/PiPLGenerator.cpp ${CMAKE_SOURCE_DIR}/Source/PiPL.cpp)
  set(headers
    ${CMAKE_SOURCE_DIR}/Source/PiPL.h ${CMAKE_SOURCE_DIR}/Source/PluginInfo.h
    ${CMAKE_SOURCE_DIR}/ae-sdk/Headers/AE_Effect.h ${CMAKE_SOURCE_DIR}/ae-sdk/Headers/A.h
    ${CMAKE_SOURCE_DIR}/ae-sdk/Headers/SPBasic.h)
  set(includes ${CMAKE_SOURCE_DIR}/Source ${CMAKE_SOURCE_DIR}/ae-sdk/Headers)

  if(NOT CMAKE_CROSSCOMPILING)
    add_executable(lumispan_pipl_generator ${sources})
    target_include_directories(lumispan_pipl_generator PRIVATE ${includes})
    set(generator $<TARGET_FILE:lumispan_pipl_generator>)
    set(generator_dep lumispan_pipl_generator)
  else()
    find_program(LUMISPAN_BUILD_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(generator ${LUMISPAN_PIPL_DIR}/lumispan_pipl_generator${CMAKE_HOST_EXECUTABLE_SUFFIX})
    set(include_flags "")
    foreach(dir IN LISTS includes)
      list(APPEND include_flags -I${dir})
    endforeach()
    add_custom_command(OUTPUT ${generator}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMISPAN_PIPL_DIR}
      COMMAND ${LUMISPAN_BUILD_CXX} -std=c++17 -O1 ${include_flags} ${sources} -o ${generator}
      DEPENDS ${sources} ${headers}
      COMMENT "Building the PiPL generator for the build machine"
      VERBATIM)
    set(generator_dep ${generator})
  endif()

  add_custom_command(OUTPUT ${LUMISPAN_PIPL_FILE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMISPAN_PIPL_DIR}
    COMMAND ${generator} ${LUMISPAN_PIPL_FILE}
    DEPENDS ${generator_dep}
    COMMENT "Writing the PiPL bytes"
    VERBATIM)
  add_custom_target(lumispan_pipl ALL DEPENDS ${LUMISPAN_PIPL_FILE})
endfunction()
