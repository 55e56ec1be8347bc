#!/usr/bin/env python3
"""What live play costs, and what --max-fps keeps of the show.

Runs `morlet4 --terminal` in a tmux of its own (the terminal that draws it), at the busy
loop's default and at each cap, and reads /proc for the CPU the show and tmux used while it
played; counts the frames the show wrote (its synchronized updates). With --window it plays
in a window on an Xvfb display of its own instead, and counts that server's CPU. Then it
runs bench_trail_rates (beside the binary) for the trail trees at the same rates: motion
steps a second, nodes, and how often they match the busy loop (1,000 turns a second and up
sees every tick of the millisecond clock, so 1,000 stands for it). Every run is ended by an
Escape at the end of its window, and its tmux or X server with it.

    bench/live_cpu.py [--binary build/morlet4] [--seconds 170] [--rates default,1000,250,60]
                      [--audio dummy] [--window]
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TICKS = os.sysconf("SC_CLK_TCK")
END_OF_FRAME = b"\x1b[?2026l"


def cpu_ticks(pid):
    """utime + stime of a process, every thread included."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def count_frames(path):
    """Runs as tmux's pipe-pane: counts frame ends on stdin, keeps the count in path."""
    count, tail, last = 0, b"", 0.0
    while True:
        chunk = sys.stdin.buffer.read1(65536)
        if not chunk:
            break
        data = tail + chunk
        count += data.count(END_OF_FRAME)
        tail = data[-(len(END_OF_FRAME) - 1):]
        if time.monotonic() - last > 0.2:
            last = time.monotonic()
            with open(path + ".new", "w") as f:
                f.write(str(count))
            os.replace(path + ".new", path)


def read_count(path):
    try:
        with open(path) as f:
            return int(f.read() or 0)
    except (OSError, ValueError):
        return 0


def measure(args, rate, folder):
    """Plays the show at a rate; returns (show %, terminal or X server %, frames a second)."""
    show_args = [args.binary, "--window" if args.window else "--terminal"]
    if rate != "default":
        show_args += ["--max-fps", rate]
    env = dict(os.environ, SDL_AUDIODRIVER=args.audio)
    if args.window:
        display = f":{90 + os.getpid() % 100}"
        server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        env.update(DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        show = subprocess.Popen(show_args, cwd=SOURCE, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        show_pid, server_pid, counter = show.pid, server.pid, None
    else:
        socket = f"morlet4-bench-{os.getpid()}"
        tmux = ["tmux", "-L", socket, "-f", "/dev/null"]
        counter = os.path.join(folder, f"frames-{rate}")
        command = " ".join(["exec", "env", "TERM=tmux-256color", f"SDL_AUDIODRIVER={args.audio}"] + show_args)
        subprocess.run(tmux + ["new-session", "-d", "-x", "100", "-y", "60", "-c", SOURCE, command], check=True)
        subprocess.run(tmux + ["pipe-pane", "-o", f"{sys.executable} {os.path.abspath(__file__)} --count-into {counter}"],
                       check=True)
        show_pid = int(subprocess.run(tmux + ["list-panes", "-F", "#{pane_pid}"], capture_output=True,
                                      text=True).stdout.split()[0])
        server_pid = int(subprocess.run(tmux + ["display-message", "-p", "#{pid}"], capture_output=True,
                                        text=True).stdout.strip())
    try:
        time.sleep(1)  # past start-up
        start = (time.monotonic(), cpu_ticks(show_pid), cpu_ticks(server_pid), read_count(counter or ""))
        time.sleep(args.seconds)
        end = (time.monotonic(), cpu_ticks(show_pid), cpu_ticks(server_pid), read_count(counter or ""))
    finally:
        if args.window:
            show.terminate()
            show.wait(10)
            server.terminate()
            server.wait(10)
        else:
            subprocess.run(tmux + ["send-keys", "Escape"], stderr=subprocess.DEVNULL)
            time.sleep(0.5)
            subprocess.run(tmux + ["kill-server"], stderr=subprocess.DEVNULL)
    wall = end[0] - start[0]
    percent = [100.0 * (end[i] - start[i]) / TICKS / wall for i in (1, 2)]
    frames = (end[3] - start[3]) / wall if counter else None
    return percent[0], percent[1], frames


def trail_rates(binary, rates):
    """bench_trail_rates' counters by rate, where it was built."""
    bench = os.path.join(os.path.dirname(os.path.abspath(binary)), "bench_trail_rates")
    if not os.access(bench, os.X_OK):
        return {}
    wanted = {"1000" if r == "default" else r for r in rates}
    pattern = "BM_TrailsAtRate/(" + "|".join(sorted(wanted)) + ")/"
    out = subprocess.run([bench, "--benchmark_format=json", f"--benchmark_filter={pattern}"],
                         capture_output=True, text=True).stdout
    found = {}
    for b in json.loads(out or "{}").get("benchmarks", []):
        found[b["name"].split("/")[1]] = b
    return found


def main():
    if "--count-into" in sys.argv:
        return count_frames(sys.argv[sys.argv.index("--count-into") + 1])
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default=os.path.join(SOURCE, "build", "morlet4"))
    parser.add_argument("--seconds", type=float, default=170, help="measured stretch of each run (the show is 172 s)")
    parser.add_argument("--rates", default="default,1000,250,60")
    parser.add_argument("--audio", default="dummy", help="SDL audio driver: dummy mixes the music as a device would")
    parser.add_argument("--window", action="store_true", help="play in a window on Xvfb instead of in tmux")
    args = parser.parse_args()
    args.binary = os.path.abspath(args.binary)
    rates = args.rates.split(",")
    needed = "Xvfb" if args.window else "tmux"
    if not shutil.which(needed):
        sys.exit(f"{needed} is needed")

    folder = tempfile.mkdtemp(prefix="morlet4-live-cpu-")
    try:
        played = {rate: measure(args, rate, folder) for rate in rates}
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    trails = trail_rates(args.binary, rates)

    server = "Xvfb" if args.window else "tmux"
    print(f"\n{'window' if args.window else 'terminal'}, {args.seconds:g} s of the show from 1 s on, audio {args.audio}")
    print(f"| --max-fps | show CPU | {server} CPU | frames/s | trail steps/s | nodes mean | nodes peak | as busy loop |")
    print("|---|---|---|---|---|---|---|---|")
    for rate in rates:
        show, terminal, frames = played[rate]
        t = trails.get("1000" if rate == "default" else rate, {})
        cells = [f"{show:.1f} %", f"{terminal:.1f} %", "-" if frames is None else f"{frames:.0f}",
                 f"{t.get('steps_per_s', 0):.1f}" if t else "-", f"{t.get('nodes_mean', 0):.0f}" if t else "-",
                 f"{t.get('nodes_peak', 0):.0f}" if t else "-", f"{100 * t.get('same_as_1000', 0):.0f} %" if t else "-"]
        print(f"| {'none' if rate == 'default' else rate} | " + " | ".join(cells) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
