#!/usr/bin/env python3
"""How quickly live play starts and quits, measured on a pseudo-terminal.

Start: from starting `morlet4 --terminal` to the end of its first frame on the terminal,
with the default audio driver (whatever this machine has; on one without a sound device,
SDL looking for one). Quit: with the music playing (SDL's dummy driver, which mixes as a
device would), from Escape to the terminal given back (main screen, modes restored) and to
the process's end. Each is the median of --tries runs, the show running from the source
folder's data/.

    bench/live_timings.py [--binary build/morlet4] [--tries 10]
"""

import argparse
import fcntl
import os
import pty
import select
import statistics
import struct
import subprocess
import sys
import termios
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
END_OF_FRAME = b"\x1b[?2026l"
LEAVE = b"\x1b[?1049l"


def one_run(binary, audio_driver):
    """(ms to the first frame, ms from Escape to the terminal back, ms from Escape to the end)"""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 60, 100, 0, 0))
    before = termios.tcgetattr(slave)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_AUDIODRIVER")}
    env["TERM"] = "xterm-256color"
    if audio_driver:
        env["SDL_AUDIODRIVER"] = audio_driver
    output = b""
    started = time.monotonic()
    show = subprocess.Popen([binary, "--terminal"], cwd=SOURCE, env=env, stdin=slave, stdout=slave, stderr=slave,
                            start_new_session=True, preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    try:
        first = None
        while first is None:
            if time.monotonic() - started > 10:
                raise RuntimeError("no frame within 10 s")
            if select.select([master], [], [], 0.001)[0]:
                output += os.read(master, 65536)
                if END_OF_FRAME in output:
                    first = time.monotonic() - started
        settle = time.monotonic() + 1.0  # the music is playing by now
        while time.monotonic() < settle:
            if select.select([master], [], [], 0.05)[0]:
                output += os.read(master, 65536)
        os.write(master, b"\x1b")
        pressed, seen = time.monotonic(), len(output)
        restored = ended = None
        while ended is None or restored is None:
            if time.monotonic() - pressed > 10:
                raise RuntimeError("did not quit within 10 s")
            if select.select([master], [], [], 0.001)[0]:
                try:
                    output += os.read(master, 65536)
                except OSError:
                    pass
            now = time.monotonic()
            if restored is None and LEAVE in output[seen:] and termios.tcgetattr(slave)[:6] == before[:6]:
                restored = now - pressed
            if ended is None and show.poll() is not None:
                ended = now - pressed
        return first * 1000, restored * 1000, ended * 1000
    finally:
        if show.poll() is None:
            show.kill()
            show.wait()
        os.close(master)
        os.close(slave)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", default=os.path.join(SOURCE, "build", "morlet4"))
    parser.add_argument("--tries", type=int, default=10)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    starts = [one_run(binary, None)[0] for _ in range(args.tries)]
    quits = [one_run(binary, "dummy") for _ in range(args.tries)]
    rows = [("start to the first frame (default audio driver)", starts),
            ("Escape to the terminal back (music playing)", [q[1] for q in quits]),
            ("Escape to the end of the process (music playing)", [q[2] for q in quits])]
    print(f"\n{binary}, median of {args.tries}")
    print("| | median | fastest | slowest |")
    print("|---|---|---|---|")
    for name, values in rows:
        print(f"| {name} | {statistics.median(values):.0f} ms | {min(values):.0f} ms | {max(values):.0f} ms |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
