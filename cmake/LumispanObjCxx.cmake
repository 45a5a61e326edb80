# Objective-C++ for the macOS context code and the AppKit/CGL stand-in it runs on here: the same
# g++ as the C++ code (gobjc++), GNUstep Foundation, and the GNU Objective-C runtime.

if(NOT CMAKE_OBJCXX_COMPILER)
  set(CMAKE_OBJCXX_COMPILER ${CMAKE_CXX_COMPILER})
endif()
enable_language(OBJCXX)
set(CMAKE_OBJCXX_STANDARD 17)
set(CMAKE_OBJCXX_STANDARD_REQUIRED ON)
set(CMAKE_OBJCXX_EXTENSIONS OFF)
set(CMAKE_OBJCXX_VISIBILITY_PRESET hidden)
# CMake 3.25 leaves the run-path flag of Objective-C++ links empty.
foreach(kind EXECUTABLE SHARED_LIBRARY SHARED_MODULE)
  set(CMAKE_${kind}_RUNTIME_OBJCXX_FLAG "-Wl,-rpath,")
endforeach()

find_path(GNUSTEP_INCLUDE_DIR Foundation/Foundation.h PATH_SUFFIXES GNUstep REQUIRED)
find_library(GNUSTEP_BASE_LIBRARY gnustep-base REQUIRED)

# GNUstep Foundation with the flags its headers expect; the Objective-C flags reach only the
# Objective-C++ sources of a target.
add_library(lumispan_gnustep INTERFACE)
target_include_directories(lumispan_gnustep SYSTEM INTERFACE ${GNUSTEP_INCLUDE_DIR})
foreach(definition GNUSTEP GNUSTEP_BASE_LIBRARY=1 GNU_RUNTIME=1 _NATIVE_OBJC_EXCEPTIONS)
  target_compile_definitions(lumispan_gnustep INTERFACE $<$<COMPILE_LANGUAGE:OBJCXX>:${definition}>)
endforeach()
foreach(option -fconstant-string-class=NSConstantString -fobjc-exceptions -fexceptions -fobjc-call-cxx-cdtors)
  target_compile_options(lumispan_gnustep INTERFACE $<$<COMPILE_LANGUAGE:OBJCXX>:${option}>)
endforeach()
target_link_libraries(lumispan_gnustep INTERFACE ${GNUSTEP_BASE_LIBRARY} objc)
