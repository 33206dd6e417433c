#!/usr/bin/env bash
# Two programs editing one camera file at the same moment, round after
# round: two pixamend edits (with backups and with /b), and pixamend with
# pixtime. Every round must end with both edits, or with one of them and a
# non-zero status from the other program; every other value must read in
# exiftool as it did before (never an empty Make, a garbled date or a lost
# maker-note field). Without the corpus, two of the builder's fixtures (a
# Canon note with its trailer, Olympus byte-block sub-directories) stand in.
#   check_amend_race.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
bin=$(cd "$1" && pwd) corpus=$2
cams=$corpus/cameras
maker=$bin/../tests/pixlore_make_fixtures
[ -x "$bin/pixamend" ] && [ -x "$bin/pixtime" ] || { echo "programs not built"; exit 77; }
command -v exiftool >/dev/null && command -v python3 >/dev/null || { echo "exiftool or python3 missing"; exit 77; }
rounds=${PIXLORE_RACE_ROUNDS:-50}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sources=()
for f in exiv2-nikon-d70.jpg GPS.jpg; do [ -f "$cams/$f" ] && sources+=("$cams/$f"); done
if [ ${#sources[@]} -eq 0 ] && [ -x "$maker" ]; then
  mkdir "$work/fixtures" && "$maker" "$work/fixtures" >/dev/null &&
    sources=("$work/fixtures/canon-trailer.jpg" "$work/fixtures/olympus-e1.jpg")
fi
[ ${#sources[@]} -gt 0 ] || { echo "no corpus and no fixtures"; exit 77; }

# The edits: program and arguments, the file operand last.
declare -A edit=(
  [artist]="pixamend /q /a artist=AAA"
  [copyright]="pixamend /q /a copyright=BBB"
  [artist_b]="pixamend /q /b /a artist=AAA"
  [copyright_b]="pixamend /q /b /a copyright=BBB"
  [shift]="pixtime /a 0000:00:00_01:00:00"
)
run_edit() {  # name dir
  local words=(${edit[$1]})
  words=("${words[@]//_/ }")
  (cd "$2" && exec "$bin/${words[0]}" "${words[@]:1}" p.jpg >/dev/null 2>&1)
}

pairs=("artist copyright" "artist_b copyright_b" "artist_b shift")
for source in "${sources[@]}"; do
  file=$(basename "$source")
  for pair in "${pairs[@]}"; do
    set -- $pair
    tag=${file%.jpg}-$1-$2
    # What one edit, and both in either order, make of the file.
    for refs in "$1" "$2" "$1 $2" "$2 $1"; do
      d=$work/$tag-ref-${refs// /-}
      mkdir -p "$d"
      cp "$source" "$d/p.jpg"
      for e in $refs; do run_edit "$e" "$d"; done
    done
    for round in $(seq 1 "$rounds"); do
      d=$work/$tag-round-$round
      mkdir -p "$d"
      cp "$source" "$d/p.jpg"
      run_edit "$1" "$d" & p1=$!
      run_edit "$2" "$d" & p2=$!
      wait $p1; s1=$?
      wait $p2; s2=$?
      echo "$s1 $s2" >"$d/status"
    done
  done
done
(cd "$work" && exiftool -a -G1 -n -j --System:all --File:all --ExifTool:all */p.jpg >all.json 2>/dev/null)
python3 - "$work" <<'EOF'
import json, os, sys
work = sys.argv[1]
meta = {}
for entry in json.load(open(os.path.join(work, "all.json"))):
    d = entry.pop("SourceFile").split("/")[0]
    meta[d] = entry
failures = 0
for d in sorted(k for k in meta if "-round-" in k):
    tag, round_ = d.split("-round-")
    a, b = tag.split("-")[-2:]
    s1, s2 = map(int, open(os.path.join(work, d, "status")).read().split())
    ref = lambda *names: meta.get(tag + "-ref-" + "-".join(names))
    got = meta[d]
    ok = ((got in (ref(a, b), ref(b, a)) and s1 == 0 and s2 == 0) or
          (got == ref(a) and s1 == 0 and s2 != 0) or
          (got == ref(b) and s2 == 0 and s1 != 0))
    if not ok:
        failures += 1
        both = ref(a, b)
        changed = sorted(k for k in set(got) | set(both) if got.get(k) != both.get(k))[:6]
        print(f"{d}: statuses {s1} {s2}; differs from both edits in {changed}")
print(f"race: {len([k for k in meta if '-round-' in k])} rounds, {failures} failed")
sys.exit(1 if failures else 0)
EOF
