"""`morv demo` at terminals of 80 x 25 and of 120 x 40 (tmux, a server of its own each): the
showcase's 25 rows stay in view until a key, row for row and colour for colour what `morv show`
of `morv demo --save` prints there; after the key the terminal's own screen is back, and the
program has ended with status 0. At 80 x 24 its first 24 rows stay in view, and after the key
the program says that row 25 was not shown.

    demo_at_a_terminal.py MORV
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time


class Tmux:
    def __init__(self, columns, rows, command, cwd):
        self.socket = "morv-cli-%d-%dx%d-%d" % (os.getpid(), columns, rows, time.monotonic_ns())
        config = os.path.join(cwd, "tmux.conf")
        with open(config, "w") as f:
            f.write("set-option -g status off\nset-option -g history-limit 200\n")
        self.tmux("-f", config, "new-session", "-d", "-x", str(columns), "-y", str(rows), "-c", cwd,
                  "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color %s; echo \"status $?\";"
                  " tmux -L %s wait-for -S ended; sleep 600" % (command, self.socket))

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), check=True,
                              stdout=subprocess.PIPE, universal_newlines=True).stdout

    def screen(self):
        """The rows in view, with their colours (capture-pane -e)."""
        return self.tmux("capture-pane", "-p", "-e", "-N").split("\n")[:-1]

    def history(self):
        """Every row from the top of the history."""
        return self.tmux("capture-pane", "-p", "-e", "-N", "-S", "-").rstrip("\n").split("\n")

    def settled(self, until, seconds=30):
        deadline = time.time() + seconds
        last = None
        while time.time() < deadline:
            rows = self.screen()
            if rows == last and until(rows):
                return rows
            last = rows
            time.sleep(0.2)
        raise TimeoutError("the screen never settled:\n" + "\n".join(last or []))

    def wait_ended(self, seconds=30):
        subprocess.run(["timeout", str(seconds), "tmux", "-L", self.socket, "wait-for", "ended"],
                       check=True)

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], stderr=subprocess.DEVNULL)


def plain(row):
    """A captured row without its escape sequences and trailing blanks."""
    out, i = "", 0
    while i < len(row):
        if row[i] == "\x1b":
            i = row.index("m", i) + 1
            continue
        out += row[i]
        i += 1
    return out.rstrip()


def check(morv, columns, rows, work):
    faults = []
    saved = os.path.join(work, "showcase.bin")
    subprocess.run([morv, "demo", "--save", saved], check=True)

    shown = Tmux(columns, rows, "'%s' show '%s'" % (morv, saved), work)
    try:
        shown.wait_ended()
        expected = shown.history()[:25]
    finally:
        shown.close()

    demo = Tmux(columns, rows, "'%s' demo" % morv, work)
    try:
        try:
            got = demo.settled(
                lambda rows: len(rows) > 24 and plain(rows[24]).startswith(" F1 Help"))
        except TimeoutError as e:
            return ["the status line never stood on the last of the 25 rows: %s" % e]
        if got[:25] != expected:
            for r in range(25):
                if got[r] != expected[r]:
                    faults.append("row %d: morv demo %r, morv show %r" % (r, got[r], expected[r]))
        if any(plain(row) for row in got[25:]):
            faults.append("rows below the showcase are not blank: %r" % got[25:])
        if plain(got[0]) != plain(expected[0]) or "morv designer" not in got[0]:
            faults.append("the menu bar is not on the first row: %r" % got[0])
        demo.tmux("send-keys", "x")
        demo.wait_ended()
        after = [plain(row) for row in demo.screen()]
        if after[0] != "status 0" or any(after[1:]):
            faults.append("after a key, the terminal's own screen is not back: %r" % after[:3])
    finally:
        demo.close()
    return faults


def check_fewer_rows(morv, work):
    """At 80 x 24: the rows that fit held, then the one cut named on the terminal's own screen."""
    faults = []
    saved = os.path.join(work, "showcase.bin")
    subprocess.run([morv, "demo", "--save", saved], check=True)
    shown = Tmux(80, 25, "'%s' show '%s'" % (morv, saved), work)
    try:
        shown.wait_ended()
        expected = shown.history()[:24]
    finally:
        shown.close()
    demo = Tmux(80, 24, "'%s' demo" % morv, work)
    try:
        try:
            got = demo.settled(lambda rows: len(rows) == 24 and "morv designer" in rows[0]
                               and plain(rows[23]) != "")
        except TimeoutError as e:
            return ["the 24 rows never stood in view: %s" % e]
        for r in range(24):
            if got[r] != expected[r]:
                faults.append("row %d: morv demo %r, morv show %r" % (r, got[r], expected[r]))
        demo.tmux("send-keys", "x")
        demo.wait_ended()
        after = " ".join(plain(row) for row in demo.screen() if plain(row))
        said = "morv: this terminal has 24 rows, the showcase 25: row 25 was not shown;"
        if not after.replace("\n", "").startswith(said[:60]) or "status 0" not in after:
            faults.append("after a key, not the word on the row not shown: %r" % after[:200])
    finally:
        demo.close()
    return faults


def main(morv):
    if shutil.which("tmux") is None:
        print("skipped: no tmux here to run the program at a pseudo-terminal")
        return 77
    failed = False
    for columns, rows in ((80, 25), (120, 40)):
        with tempfile.TemporaryDirectory() as work:
            faults = check(morv, columns, rows, work)
        if faults:
            failed = True
            print("FAIL  morv demo at %d x %d:" % (columns, rows))
            print("\n".join(faults[:10]))
        else:
            print("ok    morv demo at %d x %d: its 25 rows in view until a key, as morv show "
                  "shows them" % (columns, rows))
    with tempfile.TemporaryDirectory() as work:
        faults = check_fewer_rows(morv, work)
    if faults:
        failed = True
        print("FAIL  morv demo at 80 x 24:")
        print("\n".join(faults[:10]))
    else:
        print("ok    morv demo at 80 x 24: its first 24 rows in view until a key, then row 25 "
              "named")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1])))
