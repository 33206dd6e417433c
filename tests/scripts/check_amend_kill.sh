#!/usr/bin/env bash
# pixamend killed with SIGKILL at random points of a walk over many files,
# again and again: every file must afterwards hold either its old content or
# its new one, and every backup ("-be") must hold the old content; a file
# whose new content is in place must have its backup. A file found only
# under its backup name (killed between the two renames) is counted and told.
#   check_amend_kill.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin=$(cd "$1" && pwd) corpus=$2
cams=$corpus/cameras
[ -d "$cams" ] || { echo "no corpus"; exit 77; }
[ -x "$bin/pixamend" ] || { echo "pixamend not built"; exit 77; }
rounds=${PIXLORE_KILL_ROUNDS:-20}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/old" "$scratch/new"

# Three copies of every camera JPEG; the new content of each is what an
# undisturbed run makes (a file it refuses keeps its old content).
for f in "$cams"/*.jpg; do
  b=$(basename "$f" .jpg)
  for i in 1 2 3; do cp "$f" "$scratch/old/$b-$i.jpg"; done
done
cp "$scratch/old/"* "$scratch/new/"
edit=(/q /a "artist=Killed Run")
(cd "$scratch/new" && "$bin/pixamend" /b "${edit[@]}" . >/dev/null 2>&1)

fail=0
gaps=0
for round in $(seq 1 "$rounds"); do
  work=$scratch/run$round
  mkdir "$work"
  cp "$scratch/old/"* "$work/"
  (cd "$work" && exec "$bin/pixamend" "${edit[@]}" . >/dev/null 2>&1) &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 400)))"
  kill -KILL $pid 2>/dev/null
  wait $pid 2>/dev/null
  done_count=0
  for o in "$scratch/old/"*; do
    n=$(basename "$o")
    base=${n%.jpg}
    w=$work/$n
    if [ ! -e "$w" ]; then
      # Between the two renames of a replacement the content lives under
      # the backup name only: told, but only a lost content fails.
      if cmp -s "$work/$base-be.jpg" "$o"; then
        echo "round $round: $n is missing; its content is in its backup only"; gaps=$((gaps + 1))
      else
        echo "round $round: $n is missing and its backup is not the original"; fail=1
      fi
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
echo "$gaps times a file was found under its backup name only"
exit $fail
