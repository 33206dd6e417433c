#!/usr/bin/env bash
# pixshow's system calls, counted with strace: a walk over copies of the
# sample photograph makes at most 4 calls a file (open, status, one read of
# a file shorter than the first window, close), and loads no character-set
# converter for the default pages (ISO 8859-1 and the locale's UTF-8). Run by
# ctest as: bash check_show_syscalls.sh BIN_DIR CORPUS_DIR SOURCE_DIR.
set -u
bin=$(cd "$1" && pwd) src=$3
command -v strace >/dev/null 2>&1 || { echo "strace is not installed"; exit 77; }
strace -o /dev/null true 2>/dev/null || { echo "strace cannot trace here"; exit 77; }
[ -x "$bin/pixshow" ] || { echo "pixshow is not built"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/d"
files=40
for ((i = 0; i < files; i++)); do cp "$src/samples/sample.jpg" "$work/d/$i.jpg"; done
failed=0

# Calls from the second file's open (the first reads the time zone once) to
# the end of the walk, per file: the listing's output and the memory it
# takes come on top.
for format in "-o s" "-o lh -f make,model" ""; do
  # shellcheck disable=SC2086
  strace -o "$work/trace" "$bin/pixshow" -q $format "$work/d" >/dev/null 2>&1
  first=$(grep -n 'openat(AT_FDCWD, "1.jpg"' "$work/trace" | head -1 | cut -d: -f1)
  last=$(grep -n 'close(' "$work/trace" | tail -2 | head -1 | cut -d: -f1)
  if [ -z "$first" ] || [ -z "$last" ]; then
    echo "pixshow $format: no walk in the trace"; failed=1; continue
  fi
  calls=$(sed -n "${first},${last}p" "$work/trace" | grep -vc '^write(\|^brk(\|^getrandom(')
  if [ "$calls" -gt $((4 * (files - 1))) ]; then
    echo "pixshow $format: $calls system calls for $((files - 1)) files (at most $((4 * (files - 1))))"
    sed -n "${first},$((first + 12))p" "$work/trace"
    failed=1
  fi
  if grep -q 'gconv/.*\.so' "$work/trace"; then
    echo "pixshow $format: a converter module was loaded"; grep 'gconv/.*\.so' "$work/trace" | head -3
    failed=1
  fi
done
[ $failed = 0 ] && echo "pixshow: at most 4 system calls a file, no converter loaded"
exit $failed
