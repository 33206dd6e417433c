#!/usr/bin/env bash
# pixtime killed at each of its writes in turn (strace): over a directory of
# three copies of the sample photograph and two maker-note photographs of
# the fixture builder (three dates each), every file must afterwards hold
# all its old dates or all its new ones, byte for byte, never a mixture.
#   check_time_kill.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/window_common.sh"
window_start "$1" "$3" pixtime
need_strace
maker=$bin/../tests/pixlore_make_fixtures

mkdir "$work/old" "$work/new"
for i in 1 2 3; do cp "$photo" "$work/old/p$i.jpg"; done
if [ -x "$maker" ] && mkdir "$work/fixtures" && "$maker" "$work/fixtures" >/dev/null 2>&1; then
  for f in canon-trailer.jpg olympus-e1.jpg; do [ -e "$work/fixtures/$f" ] && cp "$work/fixtures/$f" "$work/old/"; done
fi
cp "$work/old/"* "$work/new/"
"$bin/pixtime" /a "0000:00:00 01:00:00" "$work/new" >"$work/new.out" 2>&1 || bad "the undisturbed shift failed"
files=$(ls "$work/old" | wc -l)
dates=$(grep -c -- ' -> ' "$work/new.out")
[ "$dates" -gt "$files" ] || bad "only $dates dates shifted in $files files"

# The writes an undisturbed run makes, then a run killed at each of them.
strace -f -o "$work/trace" -e trace=pwrite64,write,pwritev,pwritev2 \
  "$bin/pixtime" /a "0000:00:00 01:00:00" "$(cp -r "$work/old" "$work/count" && echo "$work/count")" >/dev/null 2>&1
writes=$(grep -cE '^[0-9]+ +(pwrite64|pwritev2?)\(' "$work/trace")
[ "$writes" -ge 1 ] || bad "no write seen"
for n in $(seq 1 "$writes"); do
  d=$work/killed-$n
  cp -r "$work/old" "$d"
  (strace -o /dev/null -e trace=pwrite64,pwritev,pwritev2 -e inject=pwrite64,pwritev,pwritev2:signal=SIGKILL:when=$n \
    "$bin/pixtime" /a "0000:00:00 01:00:00" "$d" >/dev/null 2>&1; true) 2>/dev/null
  done_files=0
  for f in "$work/old/"*; do
    name=$(basename "$f")
    if cmp -s "$d/$name" "$work/new/$name"; then
      done_files=$((done_files + 1))
    elif ! cmp -s "$d/$name" "$f"; then
      bad "killed at write $n: $name holds neither all its old dates nor all its new ones"
    fi
  done
  [ "$done_files" -lt "$n" ] || bad "killed at write $n: $done_files files shifted"
done
[ $fail = 0 ] && echo "$files files, $dates dates: killed at each of $writes writes, every file whole"
exit $fail
