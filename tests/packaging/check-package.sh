#!/usr/bin/env bash
# Builds the Debian package from a built tree (as scripts/package.sh does), checks it with
# lintian and against the window's QML imports, then extracts it into a temporary root and runs
# the command line and the window from there.
#
# Usage: check-package.sh BUILD_DIR SOURCE_DIR
build=$(realpath "$1")
source_dir=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/../common/session.sh"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/out/dustoria_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
deb=${debs[0]}
echo "built $(basename "$deb")"

echo "--- lintian"
lintian --fail-on error --display-level ">=info" "$deb" || fail "lintian reports errors"

field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
echo "--- Depends: $depends"
"$here/check-qml-depends.py" "$depends" "$source_dir/src/ui" || fail "Depends and QML imports differ"
# shlibdeps ran: the Qt libraries the binaries link come from it, with versions.
for lib in libqt6core6 libqt6gui6 libqt6quick6 libc6; do
    [[ $depends =~ (^|, )$lib\ \(\>=\  ]] || fail "Depends lacks a versioned $lib"
done
[[ $depends =~ (^|, )fonts-material-design-icons-iconfont(,|$) ]] || fail "Depends lacks the icon font"
[ "$(field Section)" = utils ] && [ "$(field Priority)" = optional ] || fail "section or priority"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
changelog_version=$(dpkg-parsechangelog -l "$source_dir/packaging/debian/changelog" -S Version)
[ "$(field Version)" = "$changelog_version" ] ||
    fail "package version $(field Version), the changelog's top entry is $changelog_version"

echo "--- files"
dpkg-deb -c "$deb" | awk '{print $1, $6}'

root=$work/root
dpkg-deb -x "$deb" "$root"
dustoria=$root/usr/bin/dustoria
upstream=${changelog_version%-*}
[ "$("$dustoria" --version)" = "dustoria $upstream" ] || fail "--version: $("$dustoria" --version)"
zcat "$root/usr/share/doc/dustoria/changelog.Debian.gz" | cmp -s - "$source_dir/packaging/debian/changelog" ||
    fail "changelog.Debian.gz is not the changelog"

# A scan of a small home finds the one cache in it, with its size.
make_home
mkdir -p "$HOME/.cache/example-app"
head -c 40960 /dev/urandom >"$HOME/.cache/example-app/blob"
"$dustoria" scan --json --category "User Caches" >"$work/scan.json" || fail "scan --json"
python3 - "$work/scan.json" "$HOME" <<'PY' || fail "scan --json from the package: $(cat "$work/scan.json")"
import json, sys
doc = json.load(open(sys.argv[1]))
home = sys.argv[2]
assert doc["home"] == home, doc["home"]
[category] = doc["categories"]
assert category["title"] == "User Caches"
assert {"path": f"{home}/.cache/example-app", "size": 40960} in category["items"], category
PY
echo "ok: scan --json from the package"

start_xvfb
start_session_bus
check_window "$dustoria" package-window
