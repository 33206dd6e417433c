# Sourced by the checks that make a window of the writers certain with
# strace (check_replace_exchange.sh, check_rename_lock.sh, check_time_kill.sh).

# window_start BIN_DIR SOURCE_DIR PROGRAM...: skips the check (77) where one
# of the programs is not built or the repository's sample photograph is
# missing; sets bin, photo, work (a scratch directory removed at exit) and
# fail, which bad sets after saying what failed.
window_start() {
  bin=$(cd "$1" && pwd)
  photo=$2/samples/sample.jpg
  shift 2
  for p in "$@"; do [ -x "$bin/$p" ] || { echo "$p not built"; exit 77; }; done
  [ -f "$photo" ] || { echo "no sample photograph"; exit 77; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  fail=0
}
bad() { echo "FAIL: $*"; fail=1; }

# Skips the check where strace is missing.
need_strace() { command -v strace >/dev/null || { echo "strace missing"; exit 77; }; }
