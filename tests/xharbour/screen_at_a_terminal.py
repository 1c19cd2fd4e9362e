"""screen.prg at an 80 x 25 pseudo-terminal, under xHarbour's default screen driver, as a person
sees it: the frame in yellow on cyan, its junction with the line, the images of two bytes a cell.

    screen_at_a_terminal.py TESTS PROGRAM     (TESTS: the folder of terminal.py)
"""
import sys


def main(tests, program):
    sys.path.insert(0, tests)
    import terminal
    missing = terminal.missing_tools()
    if missing:
        print("skipped: no %s here to run the program at a pseudo-terminal" % ", ".join(missing))
        return 77
    with terminal.Terminal("xharbour-screen", program) as shown:
        cells = shown.settled(lambda c: terminal.text(c).split("\n")[-1].startswith("press a key"))
        shown.keys("x")
        shown.wait_ended(30)
    yellow_on_cyan = (11, 6)  # bright yellow on cyan, as ANSI numbers them
    expected = [
        ("the frame's top left corner", 2, 10, "╔", yellow_on_cyan),
        ("its top edge", 2, 25, "═", yellow_on_cyan),
        ("its top right corner", 2, 40, "╗", yellow_on_cyan),
        ("its bottom left corner", 8, 10, "╚", yellow_on_cyan),
        ("its bottom right corner", 8, 40, "╝", yellow_on_cyan),
        ("its left side", 3, 10, "║", yellow_on_cyan),
        ("the junction with the line", 5, 10, "╢", yellow_on_cyan),
        ("the single line", 5, 5, "─", None),
    ]
    failed = 0
    for what, row, column, char, colours in expected:
        cell = cells[row][column] if row < len(cells) and column < len(cells[row]) else None
        got = (cell[0], (cell[1], cell[2])) if cell else None
        if cell is None or cell[0] != char or (colours and (cell[1], cell[2]) != colours):
            failed += 1
            print("FAIL  %s at row %d, column %d: got %r, expected %r in %r"
                  % (what, row, column, got, char, colours))
        else:
            print("ok    %s at row %d, column %d: %s" % (what, row, column, char))
    line = terminal.text(cells).split("\n")[12].rstrip()
    if line != "bytes a cell: 2, junction: 182":
        failed += 1
        print("FAIL  the program's own line: %r" % line)
    else:
        print("ok    SaveScreen() gives two bytes a cell; the junction is code 182")
    if failed:
        print(terminal.text(cells))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
