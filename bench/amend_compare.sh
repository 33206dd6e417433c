#!/usr/bin/env bash
# Runs two builds of the programs that rewrite files side by side on copies
# of the same files, edit by edit, and reports every difference in what they
# leave behind: the names in the directory and each file's bytes, the exit
# status, and what they print (temporary names made alike). For changes that
# must not move any output: a rewrite of the writer's reading or writing, say.
#
#   bench/amend_compare.sh OLD_BIN_DIR [NEW_BIN_DIR]
#
# The bin directories hold pixamend, pixclone, pixshow and pixtime (as
# build/programs does). The files: the sample photograph, the camera and
# hostile files of ../shared/corpus (when there), the builder's edit
# fixtures (build/tests/pixlore_make_fixtures) and a few large files made
# here (a JPEG of 3 MB of image data, one whose segments before the image
# data pass 256 KB, a TIFF of 3 strips of 1 MB each with its IFD behind
# them). The edits: pixamend's EXIF, IPTC and XMP values longer and shorter
# than the ones there, their removals, the erasures (/e) and the thumbnail
# (/t), with and without backups; pixclone's merge of the sample's metadata
# (/o) and its pipeline (/f); a pixtime shift.
set -uo pipefail
cd "$(dirname "$0")/.."
old=$(realpath "${1:?usage: bench/amend_compare.sh OLD_BIN_DIR [NEW_BIN_DIR]}")
new=$(realpath "${2:-build/programs}")
maker=build/tests/pixlore_make_fixtures
corpus=../shared/corpus

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"
cp samples/sample.jpg "$work/in/"
for d in cameras hostile; do
  [ -d "$corpus/$d" ] && find "$corpus/$d" -maxdepth 1 -type f -exec cp {} "$work/in/" \;
done
if [ -x "$maker" ]; then
  mkdir "$work/fx" && "$maker" "$work/fx" >/dev/null && for f in "$work/fx"/*; do cp "$f" "$work/in/fx-$(basename "$f")"; done
fi
python3 - "$work/in" samples/sample.jpg <<'EOF'
import struct, sys
out, sample = sys.argv[1], open(sys.argv[2], "rb").read()
# The image data grown to 3 MB, the end-of-image marker kept last.
open(out + "/big-image.jpg", "wb").write(sample[:-2] + bytes(3 << 20) + b"\xff\xd9")
# Six APP15 segments of 65535 bytes before the rest: the segments before the
# image data reach past 256 KB.
app15 = b"\xff\xef" + struct.pack(">H", 65535) + bytes(65533)
open(out + "/big-segments.jpg", "wb").write(sample[:2] + app15 * 6 + sample[2:])
# A TIFF of three strips of 1 MB each, its IFD behind them.
strips = 3
size = 1 << 20
ifd_at = 8 + strips * size
entries = [(0x0100, 4, 1, 1024), (0x0101, 4, 1, 1024 * strips), (0x0102, 3, 1, 8), (0x0103, 3, 1, 1),
           (0x0106, 3, 1, 1), (0x0111, 4, strips, 0), (0x0115, 3, 1, 1), (0x0116, 4, 1, 1024),
           (0x0117, 4, strips, 0), (0x010F, 2, 6, 0)]
n = len(entries)
data_at = ifd_at + 2 + 12 * n + 4
offsets_at, counts_at, make_at = data_at, data_at + 4 * strips, data_at + 8 * strips
ifd = struct.pack("<H", n)
for tag, typ, count, value in entries:
    if tag == 0x0111: value = offsets_at
    if tag == 0x0117: value = counts_at
    if tag == 0x010F: value = make_at
    ifd += struct.pack("<HHII", tag, typ, count, value)
ifd += struct.pack("<I", 0)
body = b"".join(bytes([i + 1]) * size for i in range(strips))
tail = struct.pack("<%dI" % strips, *[8 + i * size for i in range(strips)])
tail += struct.pack("<%dI" % strips, *[size] * strips) + b"Maker\0"
open(out + "/big-strips.tif", "wb").write(b"II*\0" + struct.pack("<I", ifd_at) + body + ifd + tail)
EOF

long=$(printf 'L%.0s' $(seq 1 300))
edits=(
  "/a artist=X"
  "/a artist=$long"
  "/b /a artist=Shorter"
  "/r artist"
  "/a ip-city=X"
  "/a ip-city=$long"
  "/r ip-city"
  "/a xdc-title=X"
  "/a xdc-title=$long"
  "/b /a xdc-title=Y"
  "/r xdc-title"
  "/e e" "/e f" "/e i" "/e x" "/e a"
  "/t r" "/t a" "/t a,100"
)
# Each run: the program, then its arguments; the file's name comes last.
runs=()
for e in "${edits[@]}"; do runs+=("pixamend $e"); done
runs+=("pixclone /o $work/in/sample.jpg" "pixclone /f artist,ip-city $work/in/sample.jpg" "pixtime /a 01:00:00")

# The directory's names and bytes, and what the run said.
state() {
  (cd "$1" && for f in $(ls -A | sort); do printf '%s %s\n' "$f" "$(md5sum < "$f" | cut -c1-32)"; done)
}
same=0 differ=0
for f in "$work/in"/*; do
  name=$(basename "$f")
  for e in "${runs[@]}"; do
    read -r -a args <<< "$e"
    for side in old new; do
      rm -rf "$work/$side" && mkdir "$work/$side" && cp "$f" "$work/$side/"
      bin=$old; [ $side = new ] && bin=$new
      (cd "$work/$side" && "$bin/${args[0]}" "${args[@]:1}" "$name" > ../$side.out 2> ../$side.err
       echo "status $?" >> ../$side.out)
      sed -i -E 's/pixlore_[0-9a-f]+/pixlore_TEMP/g' "$work/$side.out" "$work/$side.err"
      state "$work/$side" > "$work/$side.state"
    done
    if cmp -s "$work/old.state" "$work/new.state" && cmp -s "$work/old.out" "$work/new.out" &&
       cmp -s "$work/old.err" "$work/new.err"; then
      same=$((same + 1))
    else
      differ=$((differ + 1))
      echo "DIFFERENT: $name: $e"
      diff <(cat "$work/old.state" "$work/old.out" "$work/old.err") \
           <(cat "$work/new.state" "$work/new.out" "$work/new.err") | head -8
    fi
  done
done
echo "$same runs alike, $differ different"
[ $differ -eq 0 ]
