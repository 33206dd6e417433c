# Sourced by the edit checks that run one pixamend edit over many files.

# The number of warnings and errors exiv2 prints for a file.
exiv2_notes() { exiv2 -pa "$1" 2>&1 >/dev/null | grep -ciE 'warning|error'; }

# judge_refusal NAME ORIGINAL WORK STATUS ERRFILE: after an edit that ended
# with STATUS, a file left as it was with a message counts as refused
# (refused is counted up); anything else is a fault (fail is set).
judge_refusal() {
  if cmp -s "$2" "$3" && [ -s "$5" ]; then
    echo "$1: refused, left unchanged: $(head -1 "$5")"
    refused=$((refused + 1))
  else
    echo "$1: status $4 and the file changed: $(head -3 "$5")"
    fail=1
  fi
}
