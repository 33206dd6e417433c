#!/usr/bin/env bash
# The README's SQL example, run as written: its table has the columns of the
# default field list (those pixshow -o lh prints), and pixshow's INSERT
# commands load into it, over two copies of the sample photograph and, when
# the shared corpus is there, over its camera files read in place.
# Run by ctest as: bash check_sql_example.sh BIN_DIR CORPUS_DIR SOURCE_DIR.
set -u
bin=$(cd "$1" && pwd) corpus=$2 src=$3
command -v sqlite3 >/dev/null 2>&1 || { echo "sqlite3 is not installed"; exit 77; }
[ -x "$bin/pixshow" ] || { echo "pixshow is not built"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The indented lines from the one that creates the table to the end of the block.
example=$(awk '/^    sqlite3 photos.db .CREATE TABLE pictures/ { on = 1 }
               on && !/^    / { exit }
               on { print substr($0, 5) }' "$src/README.md")
[ -n "$example" ] || { echo "FAIL: no SQL example in README.md"; exit 1; }
failed=0

# The table's columns, in order, against the default list's header line.
columns=$(printf '%s\n' "$example" | tr '\n' ' ' | sed -n 's/.*CREATE TABLE pictures (\([^)]*\)).*/\1/p' |
  tr ',' '\n' | awk '{ gsub(/"/, "", $1); print $1 }' | paste -sd, -)
header=$("$bin/pixshow" -o lh)
if [ "$columns" != "$header" ]; then
  echo "FAIL: the example's columns $columns are not the default list $header"
  failed=1
fi

# run DIR: the example in DIR (photos/ there), the programs on PATH; its output.
run() {
  (cd "$1" && PATH="$bin:$PATH" bash -euo pipefail -c "$example")
}

mkdir "$work/fixtures" "$work/fixtures/photos"
cp "$src/samples/sample.jpg" "$work/fixtures/photos/a.jpg"
cp "$src/samples/sample.jpg" "$work/fixtures/photos/b.jpg"
got=$(run "$work/fixtures" 2>&1)
want=$'photos/a.jpg|2024:06:01 12:30:45\nphotos/b.jpg|2024:06:01 12:30:45'
if [ "$got" != "$want" ]; then
  echo "FAIL: the example over the sample photograph gave:"
  echo "$got"
  failed=1
fi

if [ -d "$corpus/cameras" ]; then
  mkdir "$work/cameras"
  ln -s "$(cd "$corpus/cameras" && pwd)" "$work/cameras/photos"
  got=$(run "$work/cameras" 2>&1)
  status=$?
  rows=$(sqlite3 "$work/cameras/photos.db" 'SELECT count(*) FROM pictures')
  inserts=$("$bin/pixshow" -q -o sql "$work/cameras/photos" | grep -c '^INSERT INTO pictures')
  if [ "$status" != 0 ] || [ "$rows" != "$inserts" ] || [ "$inserts" -lt 30 ]; then
    echo "FAIL: the example over the camera files: status $status, $rows rows of $inserts INSERT commands"
    echo "$got" | head -5
    failed=1
  fi
fi

[ "$failed" = 0 ] && echo "the README's SQL example works as written"
exit "$failed"
