#!/usr/bin/env bash
# Installs what is missing, builds Lorix, installs it into the user's program folder
# and starts it from there (see scripts/install-program.sh).
#
#   bash scripts/run.sh [--dir FOLDER] [--lang ja|en] [ADDRESS...]
set -euo pipefail
install_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --dir) install_options+=(--dir "$(realpath -m "$2")"); shift 2 ;;
    --lang) install_options+=(--lang "$2"); shift 2 ;;
    *) break ;;
  esac
done
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
dir="$(scripts/install-program.sh "${install_options[@]}")"
exec "$dir/lorix" "$@"
