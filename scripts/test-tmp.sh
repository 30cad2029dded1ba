# Sourced by the scripts that run the tests. The tests write under a temporary folder of the
# run's own (TMPDIR), and every test removes what it made there, also when it fails: whatever
# is left when the run ends is named and fails the run.
#   test_tmp_begin FOLDER   makes FOLDER empty and points TMPDIR at it
#   test_tmp_end            returns 1, naming what is left, unless FOLDER is empty; removes it
#                           and gives TMPDIR back its value (compilers write there too)
test_tmp_begin() {
  test_tmp="$1"
  test_tmp_saved="${TMPDIR-}"
  rm -rf "$test_tmp"
  mkdir -p "$test_tmp"
  export TMPDIR="$test_tmp"
}

test_tmp_end() {
  local left
  left=$(cd "$test_tmp" && ls -A)
  rm -rf "$test_tmp"
  if [ -n "$test_tmp_saved" ]; then export TMPDIR="$test_tmp_saved"; else unset TMPDIR; fi
  if [ -n "$left" ]; then
    echo "The tests left these in the temporary folder:" $left >&2
    return 1
  fi
}
