# Sourced by the scripts of the sanitizer build: its folder, its configuration and the
# options of the sanitizers. The build folder serves the unit tests and the fuzzers.
ASAN_BUILD=${ASAN_BUILD:-build-asan}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
configure_asan_build() {
  if [ ! -f "$ASAN_BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLORIX_FUZZ=ON ${ASAN_CMAKE_ARGS:-} >/dev/null
  fi
}
