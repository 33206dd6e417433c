#!/usr/bin/env bash
# The replacement of an edited file, each window made certain with strace:
# while the exchange of names is held back, the file is appended to, renamed
# away, or another file is moved into its place. The edit must then fail
# with "changed while it was being edited" and status 1, every name holding
# what it held (the appended bytes, the photograph under its new name, the
# other file), with no temporary file or backup left. Killed at the exchange,
# the name holds the original; killed after it, the new content; either way
# the original is under its backup name. Where the file system refuses the
# exchange, the edit is made by renames. pixamend (with and without /b) and
# pixclone's merge, on the sample photograph of the repository.
#   check_replace_exchange.sh BIN_DIR CORPUS_DIR SOURCE_DIR
set -u
. "$(dirname "$0")/window_common.sh"
window_start "$1" "$3" pixamend pixclone
need_strace

# The edits, the file operand f.jpg last.
declare -A edit=(
  [amend]="pixamend /q /a artist=Exchanged"
  [amend_b]="pixamend /q /b /a artist=Exchanged"
  [clone]="pixclone /o $work/source.jpg"
  [clone_b]="pixclone /o /b $work/source.jpg"
)
cp "$photo" "$work/source.jpg"
"$bin/pixamend" /q /a "artist=Source,copyright=Source" "$work/source.jpg" >/dev/null 2>&1 || bad "source not made"
rm -f "$work"/source-be.jpg
printf 'someone else' >"$work/other"

# fresh DIR: a directory with f.jpg (the photograph) and other.
fresh() { rm -rf "$1"; mkdir "$1"; cp "$photo" "$1/f.jpg"; cp "$work/other" "$1/other"; }

# run_traced DIR EDIT CHANGE STRACE_ARGS...: runs the edit in DIR under
# strace; with a CHANGE, that shell command runs in DIR once the traced call
# has been entered (and is held back). Leaves status and err in DIR.
run_traced() {
  local d=$1 e=$2 change=$3
  shift 3
  local words=(${edit[$e]})
  (cd "$d" && exec strace -o "$d/.trace" -e trace=renameat2 "$@" "$bin/${words[0]}" "${words[@]:1}" f.jpg \
    >"$d/.out" 2>"$d/.err") &
  local pid=$!
  if [ -n "$change" ]; then
    for _ in $(seq 1 500); do [ -s "$d/.trace" ] && break; sleep 0.01; done
    [ -s "$d/.trace" ] || bad "$e: the traced call never came"
    (cd "$d" && eval "$change")
  fi
  wait $pid 2>/dev/null
  echo $? >"$d/.status"
}

# The names of DIR (not the run's own dot files), in order.
names() { (cd "$1" && ls | tr '\n' ' '); }

# What each edit makes of the photograph, undisturbed.
for e in "${!edit[@]}"; do
  d=$work/ref-$e
  fresh "$d"
  run_traced "$d" "$e" ""
  [ "$(cat "$d/.status")" = 0 ] || bad "$e: the undisturbed edit failed: $(cat "$d/.err")"
  cmp -s "$d/f.jpg" "$photo" && bad "$e: the undisturbed edit changed nothing"
done

# The changes made while the exchange is held back, and what each name must
# hold afterwards ("photo" the unedited photograph, "other" the other file,
# "appended" the photograph with the bytes appended).
hold=(-e inject=renameat2:delay_enter=400000:when=1)
declare -A change=(
  [append]="printf APPENDED >>f.jpg"
  [move_away]="mv f.jpg g.jpg"
  [move_in]="mv other f.jpg"
)
declare -A left=(
  [append]="f.jpg=appended other=other"
  [move_away]="g.jpg=photo other=other"
  [move_in]="f.jpg=other"
)
cat "$photo" >"$work/appended" && printf APPENDED >>"$work/appended"
for e in "${!edit[@]}"; do
  for c in append move_away move_in; do
    d=$work/$e-$c
    fresh "$d"
    run_traced "$d" "$e" "${change[$c]}" "${hold[@]}"
    status=$(cat "$d/.status")
    [ "$status" = 1 ] || bad "$e, $c: status $status"
    grep -q "^Error: File f.jpg changed while it was being edited. File not changed.$" "$d/.err" ||
      bad "$e, $c: not told: $(head -2 "$d/.err")"
    want=
    for pair in ${left[$c]}; do
      name=${pair%=*} what=${pair#*=}
      want+="$name "
      case $what in photo) ref=$photo ;; *) ref=$work/$what ;; esac
      cmp -s "$d/$name" "$ref" || bad "$e, $c: $name does not hold the $what"
    done
    [ "$(names "$d")" = "$want" ] || bad "$e, $c: left $(names "$d"), not $want"
  done
done

# Killed at the exchange: the original under its name and, linked before,
# under its backup name, the finished new file beside them. Killed at the
# removal of the temporary name after the exchange: the new content in
# place, the original under its backup name and the temporary one.
for step in renameat2 unlink; do
  d=$work/killed-$step
  fresh "$d"
  run_traced "$d" amend "" -e trace=renameat2,unlink -e inject=$step:signal=SIGKILL:when=1
  temp=$(cd "$d" && ls pixlore_* 2>/dev/null)
  [ -n "$temp" ] || { bad "killed at $step: no temporary file left"; continue; }
  cmp -s "$d/f-be.jpg" "$photo" || bad "killed at $step: f-be.jpg is not the original"
  if [ $step = renameat2 ]; then
    cmp -s "$d/f.jpg" "$photo" && cmp -s "$d/$temp" "$work/ref-amend/f.jpg" ||
      bad "killed at the exchange: f.jpg is not the original, or $temp not the new file"
  else
    cmp -s "$d/f.jpg" "$work/ref-amend/f.jpg" && cmp -s "$d/$temp" "$photo" ||
      bad "killed after the exchange: f.jpg is not the new file, or $temp not the original"
  fi
  [ "$(names "$d")" = "f-be.jpg f.jpg other $temp " ] || bad "killed at $step: left $(names "$d")"
done

# Where the exchange is refused (EINVAL), the edit is made as before: the
# backup a second name of the original, the new file renamed into place.
for e in amend clone_b; do
  d=$work/no-exchange-$e
  fresh "$d"
  run_traced "$d" "$e" "" -e inject=renameat2:error=EINVAL:when=1
  [ "$(cat "$d/.status")" = 0 ] || bad "$e without exchange: status $(cat "$d/.status"): $(cat "$d/.err")"
  cmp -s "$d/f.jpg" "$work/ref-$e/f.jpg" || bad "$e without exchange: f.jpg is not the edited file"
  [ "$(names "$d")" = "$(names "$work/ref-$e")" ] || bad "$e without exchange: left $(names "$d")"
  case $e in amend) cmp -s "$d/f-be.jpg" "$photo" || bad "$e without exchange: the backup is not the original" ;; esac
done

[ $fail = 0 ] && echo "every window of the replacement held"
exit $fail
