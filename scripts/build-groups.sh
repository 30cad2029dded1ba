# Sourced by the scripts that build or test a part of the tree. The tree's folders fall into
# three groups, built in this order so that the tests of one group run while the next is built:
#   engine    the engine, the platform layer and xbtool: a small build whose tests take a third
#             of the test time, and all that the fuzz targets need
#   program   the program and its libraries, and the tools' own tests, which run the program
#   rest      the tests of the program's libraries, the stress tests and make-data-folder
# bench (the benchmarks) and fuzz belong to no group: the callers add them.
build_groups=(engine program rest)

# group_folders GROUP... prints the folders of the groups, one a line.
group_folders() {
  local group
  for group in "$@"; do
    case "$group" in
      engine) printf '%s\n' doc platform engine tools/xbtool ;;
      program) printf '%s\n' app tools ;;
      rest) printf '%s\n' tools/make-data-folder stress data documents dmv billing reports ;;
      *)
        echo "$0: no group $group (${build_groups[*]})" >&2
        return 2
        ;;
    esac
  done
}

# group_tests GROUP prints the ctest arguments that pick its tests. A test's name begins with the
# name of the folder that holds its test program (claimdesk_add_tests), so the first two groups
# name those folders again here; the last group takes every test that they leave, so a test
# program added later and named in neither still runs, with the last group.
group_tests() {
  local engine='^(platform|comm|dataset|print|scan|ui|engine|xbtool)\.'
  local program='^(app|backup|mail_log|tools)\.'
  case "$1" in
    engine) printf '%s\n' -R "$engine" ;;
    program) printf '%s\n' -R "$program" ;;
    rest) printf '%s\n' -E "$engine|$program" ;;
    *)
      echo "$0: no group $1 (${build_groups[*]})" >&2
      return 2
      ;;
  esac
}

# group_targets GROUP... prints the build targets of the groups' folders, one a line.
group_targets() {
  local folders
  folders=$(group_folders "$@") || return
  printf '%s/all\n' $folders
}
