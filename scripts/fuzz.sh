#!/usr/bin/env bash
# Runs every fuzz harness (or the ones named) for the given seconds each.
#   scripts/fuzz.sh [seconds per harness, default 60] [harness ...]
# Harnesses are fuzz/<name>_fuzz.cpp, built as build-asan/fuzz/fuzz_<name>. Seeds are
# written fresh by fuzz_seeds from files the program writes; the growing corpus is kept
# in build-asan/fuzz/corpus/<name>, and a crashing input lands in
# build-asan/fuzz/findings/<name>/ (rerun it: build-asan/fuzz/fuzz_<name> <file>).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
source scripts/sanitize-env.sh
seconds=${1:-60}
shift || true
configure_asan_build
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do n=$(basename "$f" _fuzz.cpp); names+=("$n"); done
fi
targets=(fuzz_seeds)
for n in "${names[@]}"; do targets+=("fuzz_$n"); done
cmake --build "$ASAN_BUILD" -j"${JOBS:-$(nproc)}" --target "${targets[@]}"
out="$ASAN_BUILD/fuzz"
"$out/fuzz_seeds" "$out/seeds" >/dev/null
export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
failed=()
for n in "${names[@]}"; do
  mkdir -p "$out/corpus/$n" "$out/findings/$n" "$out/seeds/$n"
  log="$out/findings/$n.log"
  if "$out/fuzz_$n" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
       -artifact_prefix="$out/findings/$n/" "$out/corpus/$n" "$out/seeds/$n" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    printf '%-16s %10s runs in %ss, no finding\n' "$n" "$runs" "$seconds"
  else
    printf '%-16s FINDING, see %s\n' "$n" "$log"
    grep -m3 -E 'ERROR|runtime error|deadly signal' "$log" || true
    failed+=("$n")
  fi
done
[ ${#failed[@]} -eq 0 ]
