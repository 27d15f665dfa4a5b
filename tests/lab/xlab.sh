# The program on the lab's desk host under an X server of its own, and the ways a test drives
# it. Source after lab.sh; call xlab_prepare PROGRAM SHOTS, then lab_up, then xlab_up.

xlab_skip_unless_possible() {
    local tool
    for tool in Xvfb xdotool import; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
}

# xlab_prepare PROGRAM [SHOTS]: skips unless a lab and an X server can be had; makes `work`, a
# scratch folder removed at exit, and the folder for screenshots.
xlab_prepare() {
    LAB_PROGRAM=$1
    shots=${2:-}
    lab_skip_unless_possible
    xlab_skip_unless_possible
    work=$(mktemp -d)
    trap 'lab_down; rm -rf "$work"' EXIT
    [ -z "$shots" ] || mkdir -p "$shots"
}

xlab_up() {
    local i
    display=$((100 + RANDOM % 800))
    while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
    lab_run desk "$work/xvfb.log" Xvfb ":$display" -nolisten tcp -noreset -screen 0 800x600x24
    for ((i = 0; i < 100; i++)); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
}

desk() { ip netns exec "$(lab_ns desk)" env DISPLAY=":$display" "$@"; }

# The first visible window called NAME, waiting for it at most 10 s; nothing if none shows.
wait_visible() {
    timeout 10 ip netns exec "$(lab_ns desk)" env DISPLAY=":$display" \
        xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}

# Starts the program with the given PATH; sets `pid` and, once a window shows, `window`.
start_program() {
    desk env -u QT_QPA_PLATFORM PATH="$1" "$LAB_PROGRAM" >"$work/program.log" 2>&1 &
    pid=$!
    window=$(wait_visible 'WrenGate Discovery')
}

# Waits at most 10 s for the program to end; leaves its status in `status` and the time taken
# in `took`.
wait_for_exit() {
    local started i
    started=$(date +%s%N)
    for ((i = 0; i < 1000; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
    kill -0 "$pid" 2>/dev/null && kill "$pid"
    wait "$pid"
    status=$?
    took=$((($(date +%s%N) - started) / 1000000))
}

# There is no window manager in the lab, so keys go where the test puts the focus.
keys_to() { desk xdotool windowfocus --sync "$1" key "${@:2}"; }

# The visible windows called NAME, one id a line.
visible() { desk xdotool search --onlyvisible --name "^$1\$"; }

shot() { desk import -window "${2:-root}" "$shots/$1.png"; }
