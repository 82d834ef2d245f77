# Which parts to build. Each is AUTO (built where what it needs is found), ON
# (built, and what it needs must be there) or OFF, so that a plain configure
# works on a machine with no more than the compiler, CMake and ICU. After this
# file each part's variable is ON or OFF.
set(VELMORA_UI AUTO CACHE STRING "Build the Qt windows (needs Qt 6 Widgets): AUTO, ON or OFF")
set(VELMORA_TESTS AUTO CACHE STRING "Build the tests (needs GoogleTest): AUTO, ON or OFF")
set(VELMORA_BENCH AUTO CACHE STRING
    "Build the benchmarks (all but the Windows ones need Google Benchmark): AUTO, ON or OFF")
foreach(part VELMORA_UI VELMORA_TESTS VELMORA_BENCH)
  set_property(CACHE ${part} PROPERTY STRINGS AUTO ON OFF)
  string(TOUPPER "${${part}}" value)
  if(NOT value STREQUAL "AUTO")
    if(value)
      set(value ON)
    else()
      set(value OFF)
    endif()
  endif()
  set(${part} ${value})
endforeach()

# An AUTO part that misses what it needs is left out; an ON part stops here.
macro(velmora_needs part found what)
  if(${found})
    set(${part} ON)
  elseif(${part} STREQUAL "ON")
    message(FATAL_ERROR "${part} is ON, but ${what} is missing")
  else()
    message(STATUS "${what} is missing: what needs it is left out (${part}=AUTO)")
    set(${part} OFF)
  endif()
endmacro()

# On Windows the windows are its own controls (src/win32), never Qt.
if(WIN32)
  set(VELMORA_UI OFF)
elseif(VELMORA_UI)
  find_package(Qt6 QUIET COMPONENTS Widgets)
  velmora_needs(VELMORA_UI Qt6Widgets_FOUND "Qt 6 Widgets (qt6-base-dev)")
endif()

if(VELMORA_TESTS)
  # Where GoogleTest is not installed as a library (the cross build), tests/
  # builds the source that Debian ships.
  find_package(GTest QUIET)
  set(velmora_gtest ${GTest_FOUND})
  if(NOT velmora_gtest AND EXISTS /usr/src/googletest/CMakeLists.txt)
    set(velmora_gtest ON)
  endif()
  velmora_needs(VELMORA_TESTS velmora_gtest "GoogleTest (libgtest-dev)")
endif()

# The Windows benchmarks (bench/win32) need no library; the others need
# Google Benchmark.
set(VELMORA_BENCH_WIN32 OFF)
if(VELMORA_BENCH)
  set(VELMORA_BENCH_WIN32 ${WIN32})
  find_package(benchmark QUIET)
  velmora_needs(VELMORA_BENCH benchmark_FOUND "Google Benchmark (libbenchmark-dev)")
endif()
