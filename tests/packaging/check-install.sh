#!/usr/bin/env bash
# `cmake --install` into a fresh prefix lays out the program, its window module and the desktop
# files in the standard places, and both the installed copy and the build tree's copy open the
# window (each finds its module relative to its own binary).
#
# Usage: check-install.sh BUILD_DIR
build=$(realpath "$1")
. "$(dirname "$0")/../common/session.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
    fail "cmake --install failed: $(cat "$work/install.log")"

expected="bin/dustoria
lib/dustoria/libdustoria_gui.so
share/applications/io.github.dustoria.Dustoria.desktop
share/doc/dustoria/changelog.Debian.gz
share/doc/dustoria/copyright
share/icons/hicolor/scalable/apps/io.github.dustoria.Dustoria.svg
share/icons/hicolor/symbolic/apps/io.github.dustoria.Dustoria-symbolic.svg
share/man/man1/dustoria.1.gz
share/metainfo/io.github.dustoria.Dustoria.metainfo.xml"
actual=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
[ "$actual" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$actual"))"
echo "ok: $(echo "$actual" | wc -l) files installed"

# The installed manual page is the rendered one, not the template.
grep -q '^\.TH DUSTORIA 1 "[0-9-]*" "Dustoria [0-9.]*"' <(zcat "$prefix/share/man/man1/dustoria.1.gz") ||
    fail "the installed manual page has no filled-in title line"

# The icons: well-formed SVG; the symbolic one in one colour, with no gradient or opacity, so
# that a host that recolours it gets the whole shape.
python3 - "$prefix/share/icons/hicolor" <<'PY' || fail "icon check"
import re, sys, xml.etree.ElementTree as ET
root = sys.argv[1]
for rel in ("scalable/apps/io.github.dustoria.Dustoria.svg",
            "symbolic/apps/io.github.dustoria.Dustoria-symbolic.svg"):
    svg = ET.parse(f"{root}/{rel}").getroot()
    assert svg.tag.endswith("svg") and svg.get("viewBox"), f"{rel}: no svg viewBox"
text = open(f"{root}/symbolic/apps/io.github.dustoria.Dustoria-symbolic.svg").read()
colours = set(re.findall(r"#[0-9a-fA-F]{6}\b|#[0-9a-fA-F]{3}\b", text))
assert len(colours) == 1, f"symbolic icon has colours {colours}"
assert "Gradient" not in text and "opacity" not in text, "symbolic icon has gradients or opacity"
PY

[[ $("$prefix/bin/dustoria" --version) =~ ^dustoria\ [0-9.]+$ ]] || fail "installed --version"

make_home
start_xvfb
start_session_bus
check_window "$prefix/bin/dustoria" installed-window
check_window "$build/bin/dustoria" build-tree-window

# A module that is missing is named in the error, not a crash.
rm "$prefix/lib/dustoria/libdustoria_gui.so"
if "$prefix/bin/dustoria" 2>"$work/missing.log"; then fail "ran without its window module"; fi
grep -q "the window cannot be opened: no libdustoria_gui.so beside" "$work/missing.log" ||
    fail "unexpected message without the module: $(cat "$work/missing.log")"
echo "ok: a missing window module is reported"
