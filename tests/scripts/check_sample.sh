#!/usr/bin/env bash
# The sample photograph read by pixshow and by exiftool: the same stored
# values. Run by ctest as: bash check_sample.sh BIN_DIR CORPUS_DIR SOURCE_DIR.
set -u
bin=$(cd "$1" && pwd) src=$3
sample=$src/samples/sample.jpg
command -v exiftool >/dev/null 2>&1 || { echo "exiftool is not installed"; exit 77; }
[ -x "$bin/pixshow" ] || { echo "pixshow is not built"; exit 77; }

# pixshow nickname, exiftool tag (printed with -n), and how pixshow writes the
# stored value.
checks=(
  "make|IFD0:Make|Pixlore"
  "model|IFD0:Model|Sample Camera 1"
  "artist|IFD0:Artist|Pixlore project"
  "date-taken|ExifIFD:DateTimeOriginal|2024:06:01 12:30:45"
  "exp-time|ExifIFD:ExposureTime|1/250"
  "f-number|ExifIFD:FNumber|5.6"
  "iso-speed|ExifIFD:ISO|100"
  "focal-len|ExifIFD:FocalLength|50.00"
  "width|ExifIFD:ExifImageWidth|160"
  "gps-altitude|GPS:GPSAltitude|35.00"
  "ip-city|IPTC:City|Paris"
  "ip-caption|IPTC:Caption-Abstract|A sample photograph made by the Pixlore project"
  "xdc-title|XMP-dc:Title|Sunny hill"
  "xph-country|XMP-photoshop:Country|France"
)
failed=0
for c in "${checks[@]}"; do
  IFS='|' read -r nick tag expected <<<"$c"
  ours=$("$bin/pixshow" -o t -s "{$nick}" "$sample")
  theirs=$(exiftool -n -s3 "-$tag" "$sample")
  if [ "$ours" != "$expected" ]; then
    echo "$nick: pixshow gives '$ours', expected '$expected'"; failed=1
  fi
  # exiftool prints numbers without the formatting: compare as numbers.
  case $nick in
    exp-time) theirs_ok=$(awk -v a="$theirs" 'BEGIN { print (a == 1/250) }') ;;
    f-number|focal-len|gps-altitude|iso-speed|width)
      theirs_ok=$(awk -v a="$theirs" -v b="$ours" 'BEGIN { d = a - b; print (d < 0.005 && d > -0.005) }') ;;
    *) theirs_ok=$([ "$theirs" = "$ours" ] && echo 1 || echo 0) ;;
  esac
  if [ "$theirs_ok" != 1 ]; then
    echo "$nick: pixshow gives '$ours', exiftool $tag '$theirs'"; failed=1
  fi
done
# GPS latitude: degrees, minutes, seconds against exiftool's decimal degrees.
ours=$("$bin/pixshow" -o t -s "{gps-latitude}" "$sample")
theirs=$(exiftool -n -s3 -GPS:GPSLatitude "$sample")
ok=$(awk -v d="$ours" -v t="$theirs" 'BEGIN { split(d, p, " "); v = p[1] + p[2] / 60 + p[3] / 3600;
                                         e = v - t; print (e < 1e-6 && e > -1e-6) }')
[ "$ok" = 1 ] || { echo "gps-latitude: pixshow '$ours', exiftool '$theirs'"; failed=1; }
# The thumbnail pixshow extracts is the one exiftool extracts.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$sample" "$work/s.jpg"
(cd "$work" && "$bin/pixshow" -q -t . s.jpg >/dev/null) || { echo "thumbnail extraction failed"; failed=1; }
exiftool -b -ThumbnailImage "$sample" >"$work/theirs.jpg"
cmp -s "$work/s-th.jpg" "$work/theirs.jpg" || { echo "thumbnails differ"; failed=1; }
[ $failed = 0 ] && echo "sample: pixshow and exiftool agree"
exit $failed
