#!/usr/bin/env bash
# Starts the app on a large store and the bare Qt Quick window in turn, RUNS times each, and prints
# the medians and the app's ratios to the bare window's first frame: the app's first frame, the
# frame that shows the planner with its list (from main() and for the whole process, loading the
# program included) and the resident memory then.
#   bench/app/run.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(realpath "$1")
runs=${2:-11}
export QT_QPA_PLATFORM=offscreen
store=$(mktemp -d)
trap 'rm -rf "$store"' EXIT
"$build/bin/bench_first_frame" --make-store "$store"

# Prints "first-frame-ms shown-ms process-ms resident-MiB" for one start: the first frame and the
# frame that shows the content (the planner with its list; for the bare window, its first) from
# main(), and the whole process from outside.
measure() {
    local start end line
    start=$(date +%s%N)
    line=$("$@")
    end=$(date +%s%N)
    echo "$line" | awk -v process="$(((end - start) / 1000))" '{
        first = ""
        for (i = 1; i <= NF; ++i) {
            if ($i == "after") { shown = $(i + 1); if (first == "") first = shown }
            if ($i == "resident") rss = $(i + 1)
        }
        printf "%s %s %.1f %s\n", first, shown, process / 1000, rss
    }'
}

: >"$store/app.txt"
: >"$store/bare.txt"
for ((run = 0; run < runs; ++run)); do
    TAVREL_DATA_DIR="$store" measure "$build/bin/bench_first_frame" >>"$store/app.txt"
    measure "$build/bin/bench_bare_window" >>"$store/bare.txt"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
report() {
    local column=$1 what=$2 unit=$3 app bare
    app=$(cut -d' ' -f"$column" "$store/app.txt" | median)
    bare=$(cut -d' ' -f"$column" "$store/bare.txt" | median)
    awk -v w="$what" -v u="$unit" -v a="$app" -v b="$bare" \
        'BEGIN { printf "%-34s app %8.1f %s   bare window %7.1f %s   ratio %.2f\n", w, a, u, b, u, a / b }'
}
echo "medians of $runs starts each, load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
report 1 "first frame, from main()" ms
report 2 "planner shown, from main()" ms
report 3 "planner shown, whole process" ms
report 4 "resident memory then" MiB
