#!/usr/bin/env bash
# pixamend killed with SIGKILL at random points of a walk over many files,
# again and again: every file must afterwards hold either its old content or
# its new one, and every backup ("-be") must hold the old content; a file
# whose new content is in place must have its backup. No file is ever
# missing from its own name, not even for a moment between two steps.
# Without the corpus, the builder's JPEG fixtures stand in.
#   check_amend_kill.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin=$(cd "$1" && pwd) corpus=$2
cams=$corpus/cameras
maker=$bin/../tests/pixlore_make_fixtures
[ -x "$bin/pixamend" ] || { echo "pixamend not built"; exit 77; }
rounds=${PIXLORE_KILL_ROUNDS:-20}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/old" "$scratch/new"

# Copies of every camera JPEG (three each; the small fixtures fifteen each);
# the new content of each is what an undisturbed run makes (a file it refuses
# keeps its old content). The kills fall within half the time that run took
# (it syncs the disk, the killed runs do not), so that most land mid-walk.
copies=3
if [ -d "$cams" ]; then
  sources=("$cams"/*.jpg)
elif [ -x "$maker" ]; then
  mkdir "$scratch/fixtures" && "$maker" "$scratch/fixtures" >/dev/null || { echo "fixture maker failed"; exit 1; }
  sources=("$scratch"/fixtures/*.jpg) copies=15
else
  echo "no corpus and no fixtures"; exit 77
fi
for f in "${sources[@]}"; do
  b=$(basename "$f" .jpg)
  for i in $(seq 1 $copies); do cp "$f" "$scratch/old/$b-$i.jpg"; done
done
cp "$scratch/old/"* "$scratch/new/"
edit=(/q /a "artist=Killed Run")
start=$(date +%s%N)
(cd "$scratch/new" && "$bin/pixamend" /b "${edit[@]}" . >/dev/null 2>&1)
span=$(( ($(date +%s%N) - start) / 2000000 ))  # milliseconds: half, as it syncs
[ $span -ge 10 ] || span=10
[ $span -le 999 ] || span=999

fail=0
for round in $(seq 1 "$rounds"); do
  work=$scratch/run$round
  mkdir "$work"
  cp "$scratch/old/"* "$work/"
  (cd "$work" && exec "$bin/pixamend" "${edit[@]}" . >/dev/null 2>&1) &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % span)))"
  kill -KILL $pid 2>/dev/null
  wait $pid 2>/dev/null
  done_count=0
  for o in "$scratch/old/"*; do
    n=$(basename "$o")
    base=${n%.jpg}
    w=$work/$n
    if [ ! -e "$w" ]; then
      echo "round $round: $n is missing from its own name"; fail=1
    elif cmp -s "$w" "$scratch/new/$n" && ! cmp -s "$o" "$scratch/new/$n"; then
      done_count=$((done_count + 1))
      cmp -s "$work/$base-be.jpg" "$o" || { echo "round $round: $n edited, but its backup is not the original"; fail=1; }
    elif ! cmp -s "$w" "$o"; then
      echo "round $round: $n is neither its old nor its new content"; fail=1
    fi
    for bk in "$work/$base-be"*.jpg; do
      [ -e "$bk" ] || continue
      cmp -s "$bk" "$o" || { echo "round $round: backup $(basename "$bk") is not the original"; fail=1; }
    done
  done
  echo "round $round: $done_count files edited before the kill"
  rm -rf "$work"
done
exit $fail
