#!/usr/bin/env bash
# The Debian package of the desktop game: builds it from a build tree with CPack, checks the
# libraries it declares, unpacks it into a scratch root (nothing is installed on this system)
# and starts the game from there: --version, a short headless run that needs the content from
# the installed layout, and the clear failure of a binary whose content folder is missing.
#   scripts/package-check.sh BUILD_DIR VERSION      (the package_check CTest case runs it)
set -euo pipefail
build=$(realpath "$1")
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package-check: FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack did not build the package"; }
deb=$(ls "$scratch"/out/lifter_*.deb)
echo "package-check: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# The libraries the game links, as dpkg-shlibdeps found them.
depends=$(dpkg-deb -f "$deb" Depends)
echo "package-check: Depends: $depends"
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for lib in libglfw3 libopenal1 libsqlite3-0 libgles2 libc6 libstdc++6; do
  grep -qxF "$lib" <<<"$names" || fail "Depends does not name $lib"
done
# libcurl is loaded only for a request, so it is recommended rather than needed.
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -qw libcurl4 <<<"$recommends" || fail "Recommends does not name libcurl4 (it names: $recommends)"

root="$scratch/root"
dpkg -x "$deb" "$root"
for f in usr/bin/lifter usr/share/lifter/content/ListItem.json usr/share/applications/lifter.desktop \
         usr/share/icons/hicolor/192x192/apps/lifter.png usr/share/icons/hicolor/512x512/apps/lifter.png; do
  [ -e "$root/$f" ] || fail "the package has no $f"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/lifter.desktop" || fail "desktop-file-validate"
else
  echo "package-check: desktop-file-validate not installed; the desktop entry is not validated"
fi

answer=$("$root/usr/bin/lifter" --version)
[ "$answer" = "lifter $version" ] || fail "--version printed '$answer', want 'lifter $version'"

# A first launch needs every content file: its panel shows only when the game started.
run_game() {
  printf 'start\nframes 30\nvisible FirstPanel\nquit\n' | "$1" --headless 2>"$scratch/stderr"
}
for game in "$root/usr/bin/lifter" "$build/app/lifter"; do
  answer=$(run_game "$game") || { cat "$scratch/stderr" >&2; fail "$game did not start: $answer"; }
  [ "$answer" = 1 ] || fail "$game: the first-launch panel is not up ('$answer')"
done

# The installed binary without its content folder: a message that says so, and exit code 4.
mkdir -p "$scratch/bare/bin"
cp "$root/usr/bin/lifter" "$scratch/bare/bin/"
rc=0
"$scratch/bare/bin/lifter" --headless </dev/null 2>"$scratch/stderr" >/dev/null || rc=$?
[ "$rc" = 4 ] || fail "without content the game exited $rc, want 4"
grep -q "content folder is missing" "$scratch/stderr" || fail "without content it said: $(cat "$scratch/stderr")"
echo "package-check: 1 passed, 0 failed"
