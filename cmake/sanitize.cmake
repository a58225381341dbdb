# Initial cache of the sanitizer tree (cmake -C cmake/sanitize.cmake), shared
# by ./test.sh and scripts/fuzz_smoke.sh: clang with
# AddressSanitizer and UndefinedBehaviorSanitizer. The fuzz targets are built
# in the same tree, so its libraries carry libFuzzer's coverage hooks; the
# tests and the fuzz targets then share one compile of every library.
set(CMAKE_CXX_COMPILER clang++ CACHE STRING "")
set(CMAKE_BUILD_TYPE Debug CACHE STRING "")
set(NM_SANITIZE ON CACHE BOOL "")
set(NM_FUZZ ON CACHE BOOL "")
