# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix thread model, for std::thread and
# std::mutex). Everything links statically (libgcc, libstdc++, winpthread), so the module and the
# test programs import system DLLs only. Test programs run under Wine through wine-run.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LUMISPAN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LUMISPAN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMISPAN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMISPAN_MINGW_TRIPLE}-windres)

# Headers and libraries come from the mingw sysroot; build tools from the machine.
set(CMAKE_FIND_ROOT_PATH /usr/${LUMISPAN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages built for Windows into the build tree (glbinding, GoogleTest) are named by their
# <Package>_DIR; nothing of the machine's own (Linux) packages may be picked up.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Every program that CMake or ctest runs (tests, test discovery) goes through Wine, with the
# Wine prefix and the X session inside the build tree.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wine)
