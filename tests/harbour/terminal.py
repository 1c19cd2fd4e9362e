"""Programs at a pseudo-terminal, their screens read back as a person sees them.

Each program runs in a tmux server of its own (its own socket, -L), in a window of 80 x 25 cells
with a UTF-8 locale; the screen is read back with capture-pane -e and parsed into cells of a
character and a colour pair. Colours are taken as the sixteen text-mode colours, whichever form
the program wrote them in (SGR 30-37 and 90-97, bold as intensity, 256-colour indices), so that
two programs that paint the same colours compare equal.
"""
import itertools
import os
import re
import shutil
import subprocess
import tempfile
import time

WIDTH, HEIGHT = 80, 25
SERIAL = itertools.count()

# The sixteen text-mode colours in ANSI order (black red green yellow blue magenta cyan white,
# then the bright ones), as the VGA palette shows them.
PALETTE = [
    (0, 0, 0), (170, 0, 0), (0, 170, 0), (170, 85, 0), (0, 0, 170), (170, 0, 170), (0, 170, 170),
    (170, 170, 170), (85, 85, 85), (255, 85, 85), (85, 255, 85), (255, 255, 85), (85, 85, 255),
    (255, 85, 255), (85, 255, 255), (255, 255, 255)]
CUBE = [0, 95, 135, 175, 215, 255]


def missing_tools():
    """What a screen test needs and this machine lacks."""
    return [tool for tool in ("tmux",) if shutil.which(tool) is None]


def ansi_index(colour):
    """One of the sixteen ANSI colours for an xterm colour index of 0 to 255."""
    if colour < 16:
        return colour
    if colour < 232:
        c = colour - 16
        rgb = (CUBE[c // 36], CUBE[c // 6 % 6], CUBE[c % 6])
    else:
        level = 8 + 10 * (colour - 232)
        rgb = (level, level, level)
    return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(PALETTE[i], rgb)))


def parse(captured):
    """The cells of a capture-pane -e -N -p: rows of (character, foreground, background), the
    colours as ANSI indices 0 to 15 (None for the terminal's default)."""
    rows = []
    fg = bg = None
    bold = blink = reverse = False
    for line in captured.split("\n"):
        row = []
        pos = 0
        for m in re.finditer(r"\x1b\[([0-9;:]*)m|\x1b[()][0B]|(.)", line):
            if m.group(2) is not None:
                f, b = fg, bg
                if bold and f is not None and f < 8:
                    f += 8
                if reverse:
                    f, b = b, f
                row.append((m.group(2), f, b, blink))
                continue
            if m.group(1) is None:
                continue
            codes = [int(c) if c else 0 for c in re.split("[;:]", m.group(1))]
            i = 0
            while i < len(codes):
                c = codes[i]
                if c == 0:
                    fg = bg = None
                    bold = blink = reverse = False
                elif c == 1:
                    bold = True
                elif c == 22:
                    bold = False
                elif c == 5:
                    blink = True
                elif c == 25:
                    blink = False
                elif c == 7:
                    reverse = True
                elif c == 27:
                    reverse = False
                elif 30 <= c <= 37:
                    fg = c - 30
                elif 90 <= c <= 97:
                    fg = c - 90 + 8
                elif 40 <= c <= 47:
                    bg = c - 40
                elif 100 <= c <= 107:
                    bg = c - 100 + 8
                elif c == 39:
                    fg = None
                elif c == 49:
                    bg = None
                elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                    if c == 38:
                        fg = ansi_index(codes[i + 2])
                    else:
                        bg = ansi_index(codes[i + 2])
                    i += 2
                i += 1
        rows.append(row)
    return rows


class Terminal:
    """A program at an 80 x 25 pseudo-terminal of its own tmux server."""

    def __init__(self, name, command, cwd=None, env=None):
        self.socket = "morv-%s-%d-%d" % (name, os.getpid(), next(SERIAL))
        environment = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
        environment.update(env or {})
        exports = " ".join("%s=%s" % item for item in environment.items())
        # No status line, so that the program has all 25 rows; nothing of the user's own setup.
        config = tempfile.NamedTemporaryFile("w", suffix=".conf", delete=False)
        config.write("set-option -g status off\nset-option -g history-limit 100\n")
        config.close()
        try:
            self.tmux("-f", config.name, "new-session", "-d", "-x", str(WIDTH), "-y", str(HEIGHT),
                      "-c", cwd or os.getcwd(),
                      "env %s %s; tmux -L %s wait-for -S ended; sleep 600"
                      % (exports, command, self.socket))
        finally:
            os.unlink(config.name)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), check=True,
                              stdout=subprocess.PIPE, universal_newlines=True).stdout

    def capture(self):
        """The cells of the screen as it stands."""
        return parse(self.tmux("capture-pane", "-p", "-e", "-N").rstrip("\n"))

    def first_rows(self):
        """The first 25 rows that the program wrote, from the top of the history: the screen of
        a program that printed one and went on printing below it."""
        return parse(self.tmux("capture-pane", "-p", "-e", "-N", "-S", "-").rstrip("\n"))[:HEIGHT]

    def settled(self, until, seconds=60):
        """Waits until until(cells) holds and the screen stays the same for a moment; the cells."""
        deadline = time.time() + seconds
        last = None
        while time.time() < deadline:
            cells = self.capture()
            if cells == last and until(cells):
                return cells
            last = cells
            time.sleep(0.2)
        raise TimeoutError("the screen never settled:\n" + text(last or []))

    def wait_ended(self, seconds=60):
        """Waits until the program has ended."""
        subprocess.run(["timeout", str(seconds), "tmux", "-L", self.socket, "wait-for", "ended"],
                       check=True)

    def keys(self, *keys):
        self.tmux("send-keys", *keys)

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], stderr=subprocess.DEVNULL)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def text(cells):
    """The characters of the cells, a line a row."""
    return "\n".join("".join(cell[0] for cell in row) for row in cells)


def differences(left, right, left_name, right_name, limit=10):
    """Where two screens differ, cell by cell: lines to report, empty when they are the same."""
    out = []
    for r in range(HEIGHT):
        a = left[r] if r < len(left) else []
        b = right[r] if r < len(right) else []
        for c in range(max(len(a), len(b))):
            x = a[c] if c < len(a) else None
            y = b[c] if c < len(b) else None
            if x != y:
                out.append("row %d, column %d: %s %r, %s %r" % (r, c, left_name, x, right_name, y))
    if out:
        out = out[:limit] + (["... %d more" % (len(out) - limit)] if len(out) > limit else [])
        out += ["%s:" % left_name, text(left), "%s:" % right_name, text(right)]
    return out


def run(command, cwd):
    """Runs command at a pseudo-terminal, its output sent to a file, as a program that needs a
    console but prints what it checks (a Windows program under wine); its exit status and
    output."""
    output = tempfile.NamedTemporaryFile(suffix=".out", delete=False)
    output.close()
    try:
        with Terminal("run", "%s > '%s' 2>&1; echo $? >> '%s'" % (command, output.name, output.name),
                      cwd=cwd) as at:
            at.wait_ended(300)
        lines = open(output.name, encoding="utf-8", errors="replace").read().rstrip("\n").split("\n")
    finally:
        os.unlink(output.name)
    return int(lines[-1]), "\n".join(lines[:-1])


if __name__ == "__main__":
    # terminal.py FOLDER COMMAND...: COMMAND run at a pseudo-terminal in FOLDER, its output
    # printed, its exit status returned; 77 where tmux is missing.
    import sys
    if missing_tools():
        print("skipped: no %s here to run the program at a pseudo-terminal" % ", ".join(missing_tools()))
        sys.exit(77)
    status, printed = run(" ".join("'%s'" % a if " " in a else a for a in sys.argv[2:]), sys.argv[1])
    print(printed)
    sys.exit(status)
