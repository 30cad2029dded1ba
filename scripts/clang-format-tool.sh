# Sourced by format.sh and check-format.sh: the clang-format that matches the installed clang
# (its version decides the output, so everyone must run the same one), and the C++ sources.
CLANG_FORMAT=""
if command -v clang >/dev/null 2>&1; then
  major=$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n1)
  if [ -n "$major" ] && command -v "clang-format-$major" >/dev/null 2>&1; then
    CLANG_FORMAT="clang-format-$major"
  fi
fi
if [ -z "$CLANG_FORMAT" ] && command -v clang-format-14 >/dev/null 2>&1; then
  CLANG_FORMAT=clang-format-14
fi
if [ -z "$CLANG_FORMAT" ]; then
  echo "clang-format not found: run scripts/install-deps.sh" >&2
  exit 1
fi

# Every C++ source that git tracks.
cpp_sources() {
  git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc'
}
