#!/usr/bin/env bash
# pixrename takes the lock the editors take. First the window made certain
# with strace: while pixamend's replacement of a photograph is held back,
# pixrename (/t and a template) walks the directory; it must wait for the
# edit, then rename the edited file and set its times, leaving one
# photograph and its backup. Then rounds of two pixamend walks (with
# backups) racing two pixrename walks over twelve copies of the sample
# photograph: every photograph must end under exactly one name that is no
# backup, holding the original or what the edits make of it, and every
# backup what one of them had before.
#   check_rename_lock.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/window_common.sh"
window_start "$1" "$3" pixamend pixrename pixshow
rounds=${PIXLORE_RACE_ROUNDS:-25}
template='{make}-{file-base}.{file-ext}'
names() { (cd "$1" && ls | tr '\n' ' '); }

# What the edits make of the photograph: A (artist), C (copyright) and both
# in either order; their checksums name the states a photograph may be in.
declare -A state
state[$(md5sum <"$photo" | cut -d' ' -f1)]=original
for order in "A" "C" "A C" "C A"; do
  d=$work/ref-${order// /}
  mkdir "$d" && cp "$photo" "$d/p.jpg"
  for e in $order; do
    case $e in
      A) "$bin/pixamend" /q /a artist=AAA "$d/p.jpg" >/dev/null 2>&1 ;;
      C) "$bin/pixamend" /q /a copyright=CCC "$d/p.jpg" >/dev/null 2>&1 ;;
    esac
  done
  state[$(md5sum <"$d/p.jpg" | cut -d' ' -f1)]=${order// /}
done

# window OPTIONS...: the certain window, pixrename run with OPTIONS.
window() {
  local d=$work/window
  rm -rf "$d" "$work/trace" && mkdir "$d" && cp "$photo" "$d/f.jpg"
  (cd "$d" && exec strace -o "$work/trace" -e trace=renameat2 -e inject=renameat2:delay_enter=600000:when=1 \
    "$bin/pixamend" /q /a artist=AAA f.jpg >/dev/null 2>"$work/amend.err") &
  local amend=$!
  for _ in $(seq 1 500); do grep -q RENAME_EXCHANGE "$work/trace" 2>/dev/null && break; sleep 0.01; done
  grep -q RENAME_EXCHANGE "$work/trace" || bad "pixamend never reached its replacement"
  (cd "$d" && "$bin/pixrename" "$@" /n "$template" . >/dev/null 2>"$work/rename.err")
  local rename_status=$?
  wait $amend
  local amend_status=$?
  [ $amend_status = 0 ] && [ $rename_status = 0 ] ||
    bad "the window ($*): statuses $amend_status (pixamend) and $rename_status (pixrename): $(cat "$work"/*.err)"
  local renamed
  renamed=$(cd "$d" && ls | grep -v '^f-be.jpg$')
  [ -f "$d/f-be.jpg" ] && [ "$(echo "$renamed" | grep -c .)" = 1 ] && [ "$renamed" != f.jpg ] ||
    { bad "the window ($*): left $(names "$d")"; return; }
  [ "${state[$(md5sum <"$d/$renamed" | cut -d' ' -f1)]:-}" = A ] || bad "the window ($*): $renamed is not the edited photograph"
  cmp -s "$d/f-be.jpg" "$photo" || bad "the window ($*): the backup is not the original"
  if [ "$*" = /t ]; then
    local taken
    taken=$("$bin/pixshow" /o ln /f date-taken "$d/$renamed" 2>/dev/null | sed -n 's/^date-taken="\(.*\)"$/\1/p')
    taken=$(date -d "$(echo "$taken" | sed 's/^\([0-9]*\):\([0-9]*\):/\1-\2-/')" +%s 2>/dev/null)
    [ "$(stat -c %Y "$d/$renamed")" = "$taken" ] || bad "the window: the times of $renamed are not its date taken"
  fi
}
if command -v strace >/dev/null; then
  window
  window /t
else
  echo "strace missing: the window is not made certain"
fi

# The rounds.
for round in $(seq 1 "$rounds"); do
  d=$work/round-$round
  mkdir "$d"
  for i in $(seq -w 1 12); do cp "$photo" "$d/f$i.jpg"; done
  (cd "$d" && exec "$bin/pixamend" /q /a artist=AAA . >/dev/null 2>&1) & p1=$!
  (cd "$d" && exec "$bin/pixrename" /n "$template" . >/dev/null 2>&1) & p2=$!
  (cd "$d" && exec "$bin/pixamend" /q /a copyright=CCC . >/dev/null 2>&1) & p3=$!
  (cd "$d" && exec "$bin/pixrename" /n "$template" . >/dev/null 2>&1) & p4=$!
  for p in $p1 $p2 $p3 $p4; do
    wait $p
    s=$?
    [ $s -le 1 ] || bad "round $round: a program ended with status $s"
  done
  for i in $(seq -w 1 12); do
    photos=$(cd "$d" && ls | grep -- "f$i" | grep -v -- -be | grep -v '^pixlore_')
    [ "$(echo "$photos" | grep -c .)" = 1 ] || { bad "round $round: photograph f$i under the names: $photos"; continue; }
    [ -n "${state[$(md5sum <"$d/$photos" | cut -d' ' -f1)]:-}" ] || bad "round $round: $photos holds no state of f$i"
  done
  for b in "$d"/*-be*; do
    [ -e "$b" ] || continue
    case ${state[$(md5sum <"$b" | cut -d' ' -f1)]:-} in original | A | C) ;; *) bad "round $round: backup $(basename "$b")" ;; esac
  done
  ls "$d" | grep -q '^pixlore_' && bad "round $round: temporary files left"
  rm -rf "$d"
done
[ $fail = 0 ] && echo "$rounds rounds: every photograph under one name"
exit $fail
