# Shared by the scripts that run Pelagor under an X display (sourced, bash):
#   xlauf_home NAME     a home folder of its own (/tmp/NAME-home.*) with the
#                       sample project's folder; sets home, HOME and XDG_*,
#                       and ends what was started (pids) on exit
#   xlauf_x GEOMETRY    Xvfb with openbox on $DISPLAY, when no X server
#                       answers there
pids=()

xlauf_aufraeumen() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$home"
}

xlauf_home() {
    home=$(mktemp -d "/tmp/$1-home.XXXXXX")
    export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home/run
    mkdir -p "$XDG_CONFIG_HOME/Halvorix" "$XDG_RUNTIME_DIR" "$home/Documents/Pelagor/Beispiel"
    chmod 700 "$XDG_RUNTIME_DIR"
    trap xlauf_aufraeumen EXIT
}

xlauf_x() {
    if ! xdpyinfo >/dev/null 2>&1; then
        Xvfb "$DISPLAY" -screen 0 "$1" >/dev/null 2>&1 &
        pids+=($!)
        sleep 1
        openbox >/dev/null 2>&1 &
        pids+=($!)
        sleep 1
    fi
}
