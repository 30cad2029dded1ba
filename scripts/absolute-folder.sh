# Sourced by the scripts that take a folder from their caller.

# absolute_folder DIR prints DIR's absolute name, DIR named from where the caller stands (so read
# before the caller changes folder). A CDPATH from the caller's environment is not used: with
# one, cd would also print the folder it found into the name.
absolute_folder() {
  (CDPATH='' cd -- "$1" && pwd)
}

# leading_folder OPTION FILE WHAT ARGS... prints the absolute name of the folder that follows
# OPTION when ARGS begin with it (the caller then shifts two), nothing when they do not. A folder
# that is missing, or lacks FILE (when FILE is not empty), is refused: "OPTION needs WHAT", 2.
leading_folder() {
  local option="$1" file="$2" what="$3"
  shift 3
  [ "${1:-}" = "$option" ] || return 0
  if [ $# -lt 2 ] || [ ! -d "$2" ] || { [ -n "$file" ] && [ ! -f "$2/$file" ]; }; then
    echo "$0: $option needs $what" >&2
    return 2
  fi
  absolute_folder "$2"
}
