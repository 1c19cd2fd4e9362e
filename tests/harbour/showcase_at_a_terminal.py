"""examples/showcase.prg at a terminal, under Harbour's default screen driver, shows the screen
that `morv demo` shows: both run at pseudo-terminals of 80 x 25, their screens compared cell for
cell, characters and colours. Each waits for a key there, and ends when it gets one.

    showcase_at_a_terminal.py MORV SHOWCASE
"""
import sys

import terminal


def main(morv, showcase):
    missing = terminal.missing_tools()
    if missing:
        print("skipped: no %s here to run the programs at a pseudo-terminal" % ", ".join(missing))
        return 77
    # Both hold their screen until a key.
    with terminal.Terminal("demo", morv + " demo") as demo:
        expected = demo.settled(lambda cells: terminal.text(cells).split("\n")[-1].startswith(" F1"))
        demo.keys("x")
        demo.wait_ended()
    with terminal.Terminal("showcase", showcase) as shown:
        # The status line is the last row the showcase writes.
        got = shown.settled(lambda cells: terminal.text(cells).split("\n")[-1].startswith(" F1"))
        shown.keys("x")
        shown.wait_ended(30)
    faults = terminal.differences(expected, got, "morv demo", "showcase.prg")
    if faults:
        print("FAIL  the showcase at a terminal differs from morv demo:")
        print("\n".join(faults))
        return 1
    print("ok    showcase.prg at a terminal shows morv demo's screen, cell for cell, in its colours")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
