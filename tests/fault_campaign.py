#!/usr/bin/env python3
"""Replays the bad inputs and rough handling the show has met, as a careful user and as root
would, and checks how each one ends: exit status, message, terminal state and the files left
behind. Everything happens in a temporary folder that is removed afterwards; every record is
capped, and every run has a deadline, so a run that would never end shows as a failure.

    fault_campaign.py MORLET4 DATA_DIR
"""

import fcntl
import os
import pty
import resource
import select
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import termios
import time

BINARY = os.path.abspath(sys.argv[1])
DATA = os.path.abspath(sys.argv[2])
PICTURES = sorted(name for name in os.listdir(DATA) if name.endswith(".raw"))
FRAME = 8000
LEAVE = b"\x1b[?1049l"
ENTER = b"\x1b[?1049h"
END_OF_FRAME = b"\x1b[?2026l"

failures = []


def check(name, ok, detail=""):
    print(("ok      " if ok else "FAILED  ") + name + ("" if ok else ": " + str(detail)))
    if not ok:
        failures.append(name)


def environment(**changes):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    # Every run reads data/ in its own folder, never the build's or an installed one.
    env.update(SDL_AUDIODRIVER="dummy", TERM="xterm-256color", MORLET4_DATA="data")
    env.update(changes)
    return env


def run(args, cwd, timeout=60, env=None, limit_file_size=None):
    """Runs morlet4 without a terminal; returns (status, stderr). Status is -n when killed by
    signal n, None when it had to be stopped at the deadline."""
    def limit():
        if limit_file_size is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit_file_size, limit_file_size))
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # writes fail instead
    try:
        done = subprocess.run([BINARY] + args, cwd=cwd, env=env or environment(), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=timeout,
                              preexec_fn=limit)
        return done.returncode, done.stderr.decode(errors="replace")
    except subprocess.TimeoutExpired as expired:
        return None, (expired.stderr or b"").decode(errors="replace")


def folder(root, name, pictures=True):
    """A fresh working folder with the show's pictures in data/ (or no data/ at all)."""
    path = os.path.join(root, name)
    os.makedirs(path)
    if pictures:
        os.makedirs(os.path.join(path, "data"))
        for picture in PICTURES:
            shutil.copy(os.path.join(DATA, picture), os.path.join(path, "data", picture))
    return path


def leftovers(path):
    return [name for name in os.listdir(path) if name.startswith(".")]


def is_device(path):
    try:
        return stat.S_ISCHR(os.stat(path).st_mode)
    except OSError:
        return False


def make_device(path, minor):
    try:
        os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(1, minor))
        os.chmod(path, 0o666)  # as /dev has them, whatever the umask
        return True
    except PermissionError:
        return False


def size(path):
    return os.path.getsize(path) if os.path.exists(path) else -1


class Pty:
    """morlet4 --terminal (or a shell) on a pseudo-terminal of its own."""

    def __init__(self, argv, cwd, env, columns=100, rows=60):
        self.master, self.slave = pty.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        self.before = termios.tcgetattr(self.slave)
        self.output = b""
        def controlling_terminal():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # the crash cases leave no core

        self.process = subprocess.Popen(argv, cwd=cwd, env=env, stdin=self.slave, stdout=self.slave,
                                        stderr=self.slave, start_new_session=True, preexec_fn=controlling_terminal)

    def read(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            ready, _, _ = select.select([self.master], [], [], max(0, end - time.monotonic()))
            if not ready:
                break
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                break
            if not chunk:
                break
            self.output += chunk
            return True
        return False

    def wait_for(self, text, seconds=15, start=0):
        end = time.monotonic() + seconds
        while text not in self.output[start:]:
            if time.monotonic() > end:
                return False
            self.read(0.05)
        return True

    def send(self, data):
        os.write(self.master, data)

    def wait_exit(self, seconds=15):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.read(0.02)
            if self.process.poll() is not None:
                while self.read(0.05):
                    pass
                return self.process.returncode
        return None

    def restored(self):
        """The terminal is as it was found: modes, main screen, cursor shown after the show."""
        after = termios.tcgetattr(self.slave)
        tail = self.output[self.output.rfind(END_OF_FRAME):]
        return after[:6] == self.before[:6] and LEAVE in tail and b"\x1b[?25h" in tail

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.close(self.master)
        os.close(self.slave)


def live(cwd, env=None):
    return Pty([BINARY, "--terminal"], cwd, env or environment())


# ---------------------------------------------------------------------------------------------

def bad_options(root):
    cases = [["--bogus"], ["--fps", "0", "--record", "x"], ["--record"], ["--max-frames", "3"],
             ["--keys", "jump@5", "--record", "x"], ["--colors", "8"], ["--terminal", "--window"],
             ["--screenshot", "5"], ["--start-tick", "-1", "--record", "x"], ["--record", "a", "--video", "b"],
             ["--screenshot", "", "x.png"], ["--screenshot", "0x10", "x.png"], ["--fps", "+5", "--record", "x"],
             ["--scale", "9", "--video", "x.mp4"], ["--aspect", "--record", "x"],
             ["--start-at", "172", "--record", "x"], ["--start-at", "-0.5", "--record", "x"], ["--data", ""]]
    for args in cases:
        status, err = run(args, root)
        check("bad option " + " ".join(repr(a) if not a else a for a in args),
              status == 2 and err.startswith("morlet4: ") and err.count("\n") == 1, f"{status} {err!r}")
    check("bad options leave no files", not os.path.exists(os.path.join(root, "x")), os.listdir(root))


def no_screen(root):
    status, err = run([], root)
    check("no display and no terminal", status == 1 and "no screen is available" in err, f"{status} {err!r}")
    status, err = run(["--window"], root)
    check("--window without a display", status == 1 and "--window needs a display" in err, f"{status} {err!r}")
    status, err = run(["--window"], folder(root, "no-screen"), env=environment(WAYLAND_DISPLAY="nothing-here"))
    check("a display named that is not there: our one line only",
          status == 1 and err.count("\n") == 1 and err.startswith("morlet4: "), f"{status} {err!r}")


def bad_pictures(root):
    """Every kind of bad picture is warned about once, stays blank, and the run goes on."""
    status, err = run(["--record", "r.frames", "--max-frames", "3"], folder(root, "no-data", pictures=False))
    check("no data folder: one line", status == 0 and err.count("\n") == 1 and
          "none of the show's pictures is in data" in err, f"{status} {err!r}")

    kinds = {
        "missing": lambda p: os.remove(p),
        "empty": lambda p: open(p, "wb").close(),
        "short": lambda p: open(p, "wb").write(b"\xdb\x1e" * 100),
        "long": lambda p: open(p, "ab").write(b"\0" * 1000),
        "folder": lambda p: (os.remove(p), os.mkdir(p)),
        "FIFO": lambda p: (os.remove(p), os.mkfifo(p)),
        "dangling link": lambda p: (os.remove(p), os.symlink("nowhere.raw", p)),
        "device": lambda p: (os.remove(p), make_device(p, 5)),  # like /dev/zero: never ends
    }
    for kind, make in kinds.items():
        cwd = folder(root, "picture-" + kind.replace(" ", "-"))
        make(os.path.join(cwd, "data", "KITT2.raw"))
        status, err = run(["--record", "r.frames", "--max-frames", "3"], cwd, timeout=30)
        check(f"picture {kind}", status == 0 and err.count("warning: data/KITT2.raw") == 1 and
              size(os.path.join(cwd, "r.frames")) == 3 * FRAME, f"{status} {err!r}")


MUSIC_KINDS = {
    "missing": lambda p: None,
    "empty": lambda p: open(p, "wb").close(),
    "garbage": lambda p: open(p, "wb").write(os.urandom(20000)),
    "folder": lambda p: os.mkdir(p),
    "FIFO": lambda p: os.mkfifo(p),
}


def bad_music(root):
    """The live show and the video both say once what is wrong with the music and go on."""
    for kind, make in MUSIC_KINDS.items():
        cwd = folder(root, "music-" + kind)
        make(os.path.join(cwd, "data", "music.ogg"))
        status, err = run(["--video", "v.mp4", "--scale", "1", "--fps", "10", "--keys", "escape@500"], cwd)
        check(f"video, music {kind}", status == 0 and len([l for l in err.splitlines() if "data/music.ogg" in l]) == 1 and
              size(os.path.join(cwd, "v.mp4")) > 0 and not leftovers(cwd), f"{status} {err!r}")

        env = environment(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(cwd, "sound.raw"))
        show = live(cwd, env)
        framed = show.wait_for(END_OF_FRAME)
        show.send(b"\x1b")
        status = show.wait_exit()
        # Said before the screen is taken, so that it is there to read once the show is over.
        warnings = [line for line in show.output.split(b"\n") if b"data/music.ogg" in line]
        check(f"live, music {kind}", framed and status == 0 and show.restored() and len(warnings) == 1,
              f"{status} {show.output[-400:]!r}")
        show.close()


def targets(root):
    """Outputs never harm what is there: devices stay devices, failures leave no file."""
    cwd = folder(root, "targets")
    devices = make_device(os.path.join(cwd, "null"), 3) and make_device(os.path.join(cwd, "full"), 7)
    if not devices:
        print("skipped device targets: device nodes cannot be made here (needs root)")
    runs = [
        ("record to a null device", ["--record", "null", "--max-frames", "5"], 0, "", "null"),
        ("record to a full device", ["--record", "full", "--max-frames", "5"], 1, "No space left on device", "full"),
        ("screenshot to a full device", ["--screenshot", "1", "full", "--fps", "5"], 1, "No space left on device",
         "full"),
        ("video to a null device", ["--video", "null", "--scale", "1", "--keys", "escape@300"], 0, "wrote", "null"),
        ("video to a full device", ["--video", "full", "--scale", "1", "--keys", "escape@300"], 1, "No space left",
         "full"),
    ] if devices else []
    for name, args, want, says, node in runs:
        status, err = run(args, cwd)
        check(name, status == want and says in err and is_device(os.path.join(cwd, node)), f"{status} {err!r}")
    if devices and os.getuid() == 0:
        os.chmod(root, 0o755)
        os.chmod(cwd, 0o777)
        done = subprocess.run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", BINARY, "--video",
                               "null", "--scale", "1", "--keys", "escape@300"], cwd=cwd, env=environment(),
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60)
        err = done.stderr.decode(errors="replace")
        check("video to a null device, not root", done.returncode == 0 and "wrote null" in err and
              is_device(os.path.join(cwd, "null")), f"{done.returncode} {err!r}")

    for name, args in [("record", ["--record", "new.frames", "--max-frames", "20"]),
                       ("screenshot", ["--screenshot", "40", "new.png", "--fps", "5"]),
                       ("video", ["--video", "new.mp4", "--scale", "1", "--keys", "space@0,escape@1000"])]:
        status, err = run(args, cwd, limit_file_size=4000)
        check(f"{name} on a full disk", status == 1 and "File too large" in err and
              not os.path.exists(os.path.join(cwd, args[1])) and not leftovers(cwd), f"{status} {err!r}")
    status, err = run(["--video", "gone/v.mp4"], cwd)
    check("video into a missing folder", status == 1 and "cannot write gone/v.mp4" in err, f"{status} {err!r}")
    os.mkdir(os.path.join(cwd, "folder.mp4"))
    status, err = run(["--video", "folder.mp4"], cwd)
    check("video onto a folder", status == 1 and "Is a directory" in err and not leftovers(cwd), f"{status} {err!r}")

    video = [BINARY, "--video", "same.mp4", "--scale", "1", "--fps", "20"]
    first = subprocess.Popen(video + ["--keys", "escape@3000"], cwd=cwd, env=environment(),
                             stderr=subprocess.DEVNULL)
    second = subprocess.run(video + ["--keys", "escape@2000"], cwd=cwd, env=environment(),
                            stderr=subprocess.DEVNULL, timeout=120).returncode
    check("two videos to one name", first.wait(120) == 0 and second == 0 and
          size(os.path.join(cwd, "same.mp4")) > 0 and not leftovers(cwd), f"{first.returncode} {second}")
    status, err = run(["--video", "v.gif", "--scale", "1", "--fps", "10", "--keys", "escape@500"], cwd)
    check("video as a GIF", status == 0 and size(os.path.join(cwd, "v.gif")) > 0, f"{status} {err!r}")


def headless_ends(root):
    """Nobody presses Escape in a headless run: past the end it ends by itself."""
    cwd = folder(root, "ends")
    cap = ["--max-frames", "4000"]
    for name, args, frames in [("skip past the end", ["--fps", "10", "--keys", "space@170000"], 1701),
                               ("clock wraps", ["--fps", "10", "--start-tick", "4294867296"], 1001)]:
        status, err = run(["--record", "r.frames"] + cap + args, cwd)
        check(f"record, {name}", status == 0 and size(os.path.join(cwd, "r.frames")) == frames * FRAME,
              f"{status} {size(os.path.join(cwd, 'r.frames'))} {err!r}")
    status, err = run(["--screenshot", "171", "s.png", "--fps", "5", "--keys", "space@170000"], cwd)
    check("screenshot after a skip past the end", status == 1 and "ended at 170" in err, f"{status} {err!r}")
    status, err = run(["--video", "v.mp4", "--scale", "1", "--fps", "10", "--start-tick", "4294966000"], cwd)
    check("video, clock wraps", status == 0 and "wrote v.mp4 (14 frames" in err, f"{status} {err!r}")
    os.remove(os.path.join(cwd, "r.frames"))


SIGNALS = ["SIGINT", "SIGTERM", "SIGHUP", "SIGQUIT", "SIGPIPE", "SIGUSR1", "SIGUSR2", "SIGALRM", "SIGVTALRM",
           "SIGPROF", "SIGXCPU", "SIGSEGV", "SIGABRT", "SIGRTMIN"]


def signals(root):
    """Every signal that ends the show gives the terminal back first, then ends it as it would."""
    cwd = folder(root, "signals")
    env = environment()
    for name in SIGNALS:
        number = getattr(signal, name)
        show = live(cwd, env)
        framed = show.wait_for(END_OF_FRAME)
        show.process.send_signal(number)
        status = show.wait_exit()
        check(f"live, {name}", framed and status == -number and show.restored(), f"{status} {show.output[-300:]!r}")
        show.close()
    for name in ["SIGINT", "SIGTERM", "SIGHUP"]:
        number = getattr(signal, name)
        process = subprocess.Popen([BINARY, "--video", "v.mp4", "--scale", "1", "--fps", "10"], cwd=cwd, env=env,
                                   stderr=subprocess.DEVNULL)
        end = time.monotonic() + 30
        while not leftovers(cwd) and time.monotonic() < end:
            time.sleep(0.01)
        time.sleep(0.3)
        process.send_signal(number)
        status = process.wait(60)
        check(f"video, {name}", status == -number and not leftovers(cwd) and
              not os.path.exists(os.path.join(cwd, "v.mp4")), f"{status} {os.listdir(cwd)}")


def suspend_under_a_parent(root):
    """Ctrl+Z and fg under a parent process, typed into a real shell."""
    cwd = folder(root, "suspend")
    shell = Pty(["bash", "--norc", "--noprofile", "-i"], cwd, environment(PS1="$ "))
    shell.wait_for(b"$ ")
    shell.send(f"sh -c '{BINARY} --terminal; echo exit=$?'\n".encode())
    framed = shell.wait_for(END_OF_FRAME)
    start = len(shell.output)
    shell.send(b"\x1a")
    stopped = shell.wait_for(b"Stopped", start=start) and shell.wait_for(LEAVE, start=start)
    start = len(shell.output)
    shell.send(b"fg\n")
    resumed = shell.wait_for(ENTER, start=start)
    shell.send(b"\x1b")
    ended = shell.wait_for(b"exit=0", start=start)
    check("Ctrl+Z and fg under a parent", framed and stopped and resumed and ended,
          f"{framed} {stopped} {resumed} {ended} {shell.output[-300:]!r}")
    shell.send(b"exit\n")
    shell.wait_exit(5)
    shell.close()


def main():
    root = tempfile.mkdtemp(prefix="morlet4-campaign-")
    try:
        for part in (bad_options, no_screen, bad_pictures, bad_music, targets, headless_ends, signals,
                     suspend_under_a_parent):
            part(root)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print(f"{len(failures)} failed" if failures else "all held")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
