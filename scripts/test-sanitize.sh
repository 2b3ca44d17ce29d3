#!/usr/bin/env bash
# Builds the unit tests with clang, AddressSanitizer and UBSan (build-asan/) and runs
# every test that does not need Qt WebEngine. Any sanitizer report fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
source scripts/sanitize-env.sh
start=$SECONDS
configure_asan_build
cmake --build "$ASAN_BUILD" -j"${JOBS:-$(nproc)}"
echo "-- sanitizer build: $((SECONDS - start)) s"
ctest --test-dir "$ASAN_BUILD" --output-on-failure -LE "webengine|xvfb" -j"${JOBS:-$(nproc)}" --timeout 900
