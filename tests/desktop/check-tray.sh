#!/usr/bin/env bash
# The tray icon docks in a real XEmbed tray and a click on it opens the panel beside it. On a
# private X server and session bus (no StatusNotifier host on it, so Qt embeds the icon the X11
# way), trayer runs as a bar at the top of the screen (a light one) and then at the bottom (a
# dark one); Dustoria's window program starts with it, its icon is found inside the bar and
# clicked, and the panel's window must be on screen, above every other window and next to the
# bar: below a top bar, above a bottom one, over the icon's column. A screenshot of each case
# goes into the work folder (and $DUSTORIA_TEST_SHOTS when set).
#
# Usage: check-tray.sh DUSTORIA
dustoria=$(realpath "$1")
. "$(dirname "$0")/../common/session.sh"

for tool in trayer xdotool xwininfo import; do
    command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/install-deps.sh)"
done

make_home
# Something for the scan to find, so that the panel has rows to show afterwards.
for app in alpha beta gamma; do
    mkdir -p "$HOME/.cache/$app"
    head -c 200000 /dev/urandom >"$HOME/.cache/$app/blob"
done
start_xvfb
start_session_bus
# How far the panel may reach into the bar (antialiased borders, rounding).
tolerance=2

# Prints X Y WIDTH HEIGHT of window $1 (an id, or "root") in root coordinates.
geometry() {
    if [ "$1" = root ]; then xwininfo -root; else xwininfo -id "$1"; fi |
        awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
             /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# Prints the id of the first window, at any depth under window $1, whose WM_CLASS is "$2".
child_of_class() {
    xwininfo -tree -id "$1" | awk -v class="(\"$2\"" 'index($0, class) {print $1; exit}'
}

viewable() {
    xwininfo -id "$1" | grep -q 'Map State: IsViewable'
}

# Prints the id of the visible panel window.
panel_window() {
    xdotool search --onlyvisible --name "^Dustoria panel" 2>/dev/null | head -n1
}

# Prints the id of trayer's bar, when it is mapped.
bar_window() {
    xwininfo -root -children | awk 'index($0, "(\"panel\" \"trayer\")") {print $1; exit}'
}

# Prints the id of the topmost mapped window (the root's children come topmost first), leaving
# out tooltips (the icon's shows up while the pointer rests on it).
topmost_viewable() {
    local w
    for w in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
        if viewable "$w" && ! window_type "$w" | grep -q TOOLTIP; then
            echo "$w"
            return
        fi
    done
}

window_type() {
    xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null
}

# Prints the percentage of the area $3 (WxH+X+Y) that differs between the pictures $1 and $2.
changed_share() {
    convert "$1" "$2" -crop "$3" +repage -compose difference -composite -colorspace gray \
        -threshold 5% -format '%[fx:round(100*mean)]' info:
}

read -r _ _ screen_w screen_h < <(geometry root)

# Whether the panel (px py pw ph) stands next to the bar (by bh) on edge $edge, not over it.
beside_bar() {
    if [ "$edge" = top ]; then
        [ "$py" -ge $((by + bh - tolerance)) ]
    else
        [ $((py + ph)) -le $((by + tolerance)) ]
    fi
}

# Runs one case: a bar on edge $1 tinted $2.
check_edge() {
    local edge=$1 tint=$2 log=$work/$1
    trayer --edge "$edge" --align right --height 28 --SetDockType true --SetPartialStrut true \
        --transparent true --alpha 0 --tint "$tint" >"$log-trayer.log" 2>&1 &
    local trayer_pid=$!
    started_pids+=($trayer_pid)
    local bar=""
    wait_for 'bar=$(bar_window); [ -n "$bar" ]' 60 ||
        fail "$edge: trayer did not map its bar: $(cat "$log-trayer.log")"

    QT_QUICK_CONTROLS_STYLE=Basic "$dustoria" >"$log-dustoria.log" 2>&1 &
    local pid=$!
    started_pids+=($pid)
    local icon=""
    wait_for 'icon=$(child_of_class "$bar" dustoria); [ -n "$icon" ]' 90 ||
        fail "$edge: the icon never docked in the bar: $(cat "$log-dustoria.log")"
    # The window program maps its main window too; keep the bar above it so the click lands.
    wait_for "xwininfo -root -children | grep -q '(\"dustoria\" \"Dustoria\")'" 60 ||
        fail "$edge: no main window: $(cat "$log-dustoria.log")"
    xdotool windowraise "$bar"

    local bx by bw bh ix iy iw ih
    read -r bx by bw bh < <(geometry "$bar")
    read -r ix iy iw ih < <(geometry "$icon")
    echo "$edge: bar ${bw}x${bh}+${bx}+${by}, icon ${iw}x${ih}+${ix}+${iy}"

    # Give the program time to settle on a busy machine; the screen as it is before the click
    # tells when the panel has drawn itself.
    sleep 2
    local before=$work/before-$edge.png
    import -window root "$before"
    local panel="" tries=0
    until [ -n "$panel" ]; do
        [ $tries -lt 3 ] ||
            fail "$edge: no panel after $tries clicks on the icon: $(cat "$log-dustoria.log")"
        tries=$((tries + 1))
        xdotool mousemove --sync $((ix + iw / 2)) $((iy + ih / 2)) click 1
        wait_for 'panel=$(panel_window); [ -n "$panel" ]' 30 || true
    done
    # Its size follows its content: wait until it stops changing.
    local px py pw ph previous="" now
    wait_for 'now=$(geometry "$panel"); [ "$now" = "$previous" ] || { previous=$now; false; }' 30 ||
        true
    read -r px py pw ph < <(geometry "$panel")
    echo "$edge: panel ${pw}x${ph}+${px}+${py}"

    # Mapped is not drawn: without a compositor the screen shows what was there until the first
    # frame comes. Wait until most of the panel's area has changed.
    local shot=$work/tray-$edge.png area="${pw}x${ph}+${px}+${py}" changed=0
    wait_for 'import -window root "$shot"; changed=$(changed_share "$before" "$shot" "$area");
              [ "$changed" -ge 50 ]' 60 ||
        fail "$edge: the panel did not draw itself (${changed}% of its area changed)"
    [ -z "${DUSTORIA_TEST_SHOTS:-}" ] || cp "$shot" "$DUSTORIA_TEST_SHOTS/"

    [ "$px" -ge 0 ] && [ "$py" -ge 0 ] && [ $((px + pw)) -le "$screen_w" ] &&
        [ $((py + ph)) -le "$screen_h" ] || fail "$edge: the panel is not on the screen"
    # Above everything: the root's children are listed topmost first.
    local top
    top=$(topmost_viewable)
    [ $((top)) -eq $((panel)) ] || fail "$edge: the panel ($panel) is not on top ($top is)"
    # Next to the bar, on the icon's side.
    local icon_x=$((ix + iw / 2))
    [ "$icon_x" -ge "$px" ] && [ "$icon_x" -lt $((px + pw)) ] ||
        fail "$edge: the panel (x $px..$((px + pw))) is not over the icon's column ($icon_x)"
    if [ "$edge" = top ]; then
        [ "$py" -ge $((by + bh - tolerance)) ] || fail "top: the panel covers the bar"
        [ "$py" -le $((by + bh + 40)) ] || fail "top: the panel is far below the bar"
    else
        [ $((py + ph)) -le $((by + tolerance)) ] || fail "bottom: the panel covers the bar"
        [ $((py + ph)) -ge $((by - 40)) ] || fail "bottom: the panel is far above the bar"
    fi
    kill -0 "$pid" 2>/dev/null || fail "$edge: Dustoria ended by itself"
    echo "ok: $edge bar: the panel opened beside the docked icon"

    # "Scan now" from the icon's menu (its first item): the panel that opens after the scan
    # shows what was found, is taller, and still stands beside the bar.
    xdotool key Escape
    wait_for '! viewable "$panel"' 30 || fail "$edge: Escape left the panel open"
    local menu=""
    # The pointer still rests on the icon: "mousemove --sync" would wait for a move that never
    # comes (xdotool gives up after 15 s).
    xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2)) click 3
    # The menu: the new topmost window (Qt gives it no menu type here).
    wait_for 'menu=$(topmost_viewable); [ "$menu" != "$bar" ] && [ $((menu)) -ne $((panel)) ]' 30 ||
        fail "$edge: no menu on a right click"
    local mx my mw mh
    read -r mx my mw mh < <(geometry "$menu")
    echo "$edge: menu ${mw}x${mh}+${mx}+${my}"
    xdotool mousemove --sync $((mx + mw / 2)) $((my + 14)) click 1
    # Opened before the scan ends, the panel grows while open: either way it must end taller.
    sleep 5
    xdotool mousemove --sync $((ix + iw / 2)) $((iy + ih / 2)) click 1
    # Each opening makes the panel's window anew (a hidden panel is destroyed).
    wait_for 'panel=$(panel_window); [ -n "$panel" ] && viewable "$panel"' 30 ||
        fail "$edge: the panel did not open again"
    # It moves after each change of size: wait until it stands taller, on the screen and beside
    # the bar, and say where it was last when it never does.
    local short=$ph grown=""
    wait_for 'grown=$(geometry "$panel"); read -r px py pw ph <<<"$grown"; [ "$ph" -gt "$short" ] &&
              [ "$py" -ge 0 ] && [ $((py + ph)) -le "$screen_h" ] && beside_bar' 60 ||
        fail "$edge: after the scan from the menu the panel is not taller and beside the bar" \
            "(${short} high before, now at X Y W H = $grown; bar at $bx $by $bw $bh)"
    echo "$edge: panel after the scan ${pw}x${ph}+${px}+${py}"
    import -window root "$work/tray-$edge-scanned.png"
    [ -z "${DUSTORIA_TEST_SHOTS:-}" ] || cp "$work/tray-$edge-scanned.png" "$DUSTORIA_TEST_SHOTS/"
    echo "ok: $edge bar: \"Scan now\" from the menu, and the taller panel still beside the bar"

    kill "$pid" "$trayer_pid"
    wait "$pid" "$trayer_pid" 2>/dev/null || true
}

check_edge top 0xeeeeee
check_edge bottom 0x202020

# The window ran and scanned: it left nothing in the cache folder that User Caches would offer.
left=$(find "$XDG_CACHE_HOME" -mindepth 1 -maxdepth 1 -name 'qtshadercache-*' | head -1)
[ -z "$left" ] || fail "the program wrote Qt's shared shader cache: $left"
echo "ok: no shader cache left in $XDG_CACHE_HOME"
