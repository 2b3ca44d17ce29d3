# Sourced by the scripts of the sanitizer build: its folder, its configuration and the
# options of the sanitizers. The build folder serves the unit tests and the fuzzers.
ASAN_BUILD=${ASAN_BUILD:-build-asan}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Line tables are all a sanitizer's stack needs for its files, lines and inlined
# frames; full debug info made every object and link of this build several times
# larger. -O1 is the sanitizers' own advice, and the objects take a sixth less time to
# compile than at -O2. The benchmarks are never run here. A folder configured before
# these settings takes them too; the compiler is chosen only when the folder is made,
# as CMake starts afresh when it changes.
configure_asan_build() {
  local compilers=()
  if [ ! -f "$ASAN_BUILD/CMakeCache.txt" ]; then
    compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  fi
  cmake -S . -B "$ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${compilers[@]}" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DLORIX_BENCHMARKS=OFF \
    -DLORIX_FUZZ=ON ${ASAN_CMAKE_ARGS:-} >/dev/null
}
