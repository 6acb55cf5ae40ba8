# Sourced by the Windows tests: the cross build they share and the Wine they
# run it in. WORK_DIR holds both, so that the tests build and start Wine
# once between them; CTest runs them one at a time.

# crossBuild SOURCE_DIR WORK_DIR: the windows preset as a player builds it,
# but with warnings as errors, as every build of the tests has them: no
# other build compiles the Windows code. Sets build and exe.
crossBuild() {
  build=$2/build
  (cd "$1" && cmake --preset windows -B "$build" -DGRIMDELVE_WERROR=ON >/dev/null)
  cmake --build "$build" --target package -j 2 >/dev/null
  exe=$build/grimdelve.exe
  [ -f "$exe" ] || fail "the windows preset built no grimdelve.exe"
}

# startWine WORK_DIR: one Wine server for the whole test, in a prefix of
# the work folder; Wine's first start makes the prefix and is slow.
startWine() {
  export WINEPREFIX=$1/wine-prefix
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES='mscoree,mshtml=' # no offer to install .NET or a browser
  unset DISPLAY WAYLAND_DISPLAY
  mkdir -p "$WINEPREFIX"
  wineserver --kill 2>/dev/null || true # one left behind by a run that was stopped
  wineserver --persistent
  trap 'wineserver --kill' EXIT
  wineboot --init >"$1/wineboot.log" 2>&1 || fail "Wine did not start: $(cat "$1/wineboot.log")"
}
