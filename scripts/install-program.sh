#!/usr/bin/env bash
# Copies the program's own files from the build into the user's program folder and
# prints that folder. The user's files there (library, Lorix.ini, captures, caches,
# cookies, CSV backup) are never touched, so an update, a rebuild or "rm -rf build"
# loses nothing.
#
#   scripts/install-program.sh [--dir FOLDER] [--lang ja|en] [--from BUILD_BIN]
#
# FOLDER defaults to $LORIX_HOME, else ${XDG_DATA_HOME:-$HOME/.local/share}/lorix.
# --lang en installs the English module "lorix_en.dll", --lang ja removes it (the
# Japanese texts are built in); without --lang a first install is English and an
# update keeps the language the folder has.
set -euo pipefail
from="$(cd "$(dirname "$0")/.." && pwd)/build/bin"
dir="${LORIX_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/lorix}"
lang=""
while [ $# -gt 0 ]; do
  case "$1" in
    --dir) dir="$2"; shift 2 ;;
    --lang) lang="$2"; shift 2 ;;
    --from) from="$2"; shift 2 ;;
    *) echo "install-program.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
case "$lang" in
  ""|ja|en) ;;
  *) echo "install-program.sh: --lang takes ja or en, not '$lang'" >&2; exit 2 ;;
esac
[ -x "$from/lorix" ] || { echo "install-program.sh: no built program in $from (run scripts/build.sh)" >&2; exit 1; }

mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
first_install=1
[ -e "$dir/lorix" ] && first_install=0

# Each file is copied beside its place and renamed over it: a running copy keeps its
# old executable, and a cut-short copy never leaves half a file in place.
put() {
  cp -p "$from/$1" "$dir/.$1.new"
  mv -f "$dir/.$1.new" "$dir/$1"
}
for file in lorix dalweb_cui lorix_ui_1.bmp lorix_ui_1_bg_jp.bmp lorix_ui_1_bg_en.bmp ReadMe.txt ReadMe_en.txt; do
  put "$file"
done
if [ "$lang" = en ] || { [ -z "$lang" ] && { [ "$first_install" = 1 ] || [ -e "$dir/lorix_en.dll" ]; }; }; then
  put lorix_en.dll
else
  rm -f "$dir/lorix_en.dll"
fi
echo "$dir"
