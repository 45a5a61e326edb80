# Warnings and the sanitizer switch shared by every target of the tree.

set(LUMISPAN_SANITIZE "" CACHE STRING "Sanitizers for every compile and link: '', 'address,undefined' or 'thread'")

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
endif()

if(LUMISPAN_SANITIZE)
  add_compile_options(-fsanitize=${LUMISPAN_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${LUMISPAN_SANITIZE})
  if(LUMISPAN_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

# The libFuzzer build: every library a fuzz target links is instrumented for coverage and
# sanitized; the targets themselves add -fsanitize=fuzzer at link time (tests/fuzz).
if(LUMISPAN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LUMISPAN_FUZZ needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
