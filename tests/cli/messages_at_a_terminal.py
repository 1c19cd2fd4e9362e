"""The program's messages at a terminal (tmux), read back as a person sees them: a file name and
a character of the colour code beyond ASCII ("é", "×") shown as themselves, not as the bytes of
their UTF-8. A Windows program runs under its emulator (wine gives it a console at the
pseudo-terminal), its standard output elsewhere, so that only its messages come to the console.

    messages_at_a_terminal.py MORV [EMULATOR...]
"""
import os
import shutil
import sys
import tempfile

from demo_at_a_terminal import Tmux, plain

CASES = [
    # (arguments, the message expected on the screen)
    ("show missing-é.bin", "morv: cannot read missing-é.bin: No such file or directory"),
    ("colours '4>3>10Y×'", "morv: warning: × has no code in code page 437"),
]


def main(morv, emulator):
    if shutil.which("tmux") is None:
        print("skipped: no tmux here to run the program at a pseudo-terminal")
        return 77
    failed = False
    program = " ".join(["'%s'" % part for part in emulator + [morv]])
    for arguments, expected in CASES:
        with tempfile.TemporaryDirectory() as work:
            at = Tmux(100, 10, "%s %s > /dev/null" % (program, arguments), work)
            try:
                at.wait_ended(120)
                rows = [plain(row) for row in at.screen()]
            finally:
                at.close()
        if any(row.startswith(expected) for row in rows):
            print("ok    morv %s: %s" % (arguments, expected))
        else:
            failed = True
            print("FAIL  morv %s: no row starts %r; the screen:\n%s" %
                  (arguments, expected, "\n".join(row for row in rows if row)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(os.path.abspath(sys.argv[1]), sys.argv[2:]))
