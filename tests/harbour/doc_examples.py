"""Every $EXAMPLES$ block of the reference and every Harbour snippet of the README, as the files
hold them now, compiled and run under Harbour.

Each block becomes a procedure of one program, built twice: for Harbour's default screen driver
and for GTSTD. Before a block runs, the program paints the same screen (text, a double box, a
line across it, two colours). A line `? expr  // --> value` checks that expr gives value. A
block that paints (RestScreen(), @ ... SAY) runs at a pseudo-terminal under the default driver;
its screen, read back, must equal, cell for cell, the image that the same block leaves on
GTSTD's screen (two bytes a cell there whatever the library does) as `morv show` shows it at a
pseudo-terminal, and SaveScreen() there must give that image's bytes. A file that a block saves
with MemoWrit() must be the screen's image, and `morv show` must show it.

    doc_examples.py WORK MORV HBC DOC_DIR README -- HBMK2...
"""
import concurrent.futures
import os
import re
import subprocess
import sys

import terminal

EXPECT = re.compile(r"^(\s*)\?\s*(.*?)\s*//\s*-->\s*(.*)$")
LITERAL = re.compile(r'^("[^"]*"|\.[TF]\.|-?[0-9]+)')
PAINTS = re.compile(r"RestScreen\s*\(|^\s*@.*\bSAY\b", re.I | re.M)

FIXTURE = r'''
STATIC s_lQuiet := .F.
/* The screen every block starts from: white on blue, a title, a double box with a single line
 * across it, and a row of black on white text. */
STATIC PROCEDURE Fixture()
   IF MaxRow() != 24 .OR. MaxCol() != 79
      SetMode( 25, 80 )  /* GTSTD away from a terminal starts with 24 rows */
   ENDIF
   SetColor( "W/B" )
   CLS
   @ 0, 0 SAY "morv examples: the screen every block starts from"
   DispBox( 5, 10, 12, 40, Chr( 201 ) + Chr( 205 ) + Chr( 187 ) + Chr( 186 ) + ;
      Chr( 188 ) + Chr( 205 ) + Chr( 200 ) + Chr( 186 ) )
   @ 8, 2 SAY Replicate( Chr( 196 ), 60 )
   SetColor( "B/W" )
   @ 3, 10 SAY "Customer Orders Stock"
   @ 23, 2 SAY "Name Total"
   SetColor( "W/B" )
   SetPos( 24, 0 )
   RETURN

/* A check written in an example as `? expr  // --> value`; quiet at the terminal, where the
 * screen is what is checked. */
STATIC PROCEDURE Expect( cWhere, xGot, xExpected )
   IF ValType( xGot ) == ValType( xExpected ) .AND. xGot == xExpected
      IF ! s_lQuiet
         OutStd( "ok    " + cWhere + hb_eol() )
      ENDIF
   ELSE
      OutStd( "FAIL  " + cWhere + ": got " + hb_ValToExp( xGot ) + ", expected " + ;
         hb_ValToExp( xExpected ) + hb_eol() )
      ErrorLevel( 1 )
   ENDIF
   RETURN

PROCEDURE Main( cBlock, cSave, cQuiet )
   s_lQuiet := cQuiet != NIL
   Fixture()
   Eval( &( "{|| Example" + cBlock + "() }" ) )
   IF cSave != NIL
      hb_MemoWrit( cSave, SaveScreen( 0, 0, MaxRow(), MaxCol() ) )
      IF hb_FIsDevice( hb_GetStdIn() )
         Inkey( 0 )
      ENDIF
   ENDIF
   RETURN
'''


def blocks(doc_dir, readme):
    """(where, lines) of every example: the $EXAMPLES$ blocks, then the README's harbour blocks."""
    found = []
    for name in sorted(os.listdir(doc_dir)):
        if not name.endswith(".txt"):
            continue
        path = os.path.join(doc_dir, name)
        lines = open(path, encoding="utf-8").read().split("\n")
        start = None
        for number, line in enumerate(lines, 1):
            tag = re.match(r"^\s*\$([A-Z]+)\$\s*$", line)
            if tag and start is not None:
                found.append(("doc/en/%s:%d" % (name, start), lines[start:number - 1]))
                start = None
            if tag and tag.group(1) == "EXAMPLES":
                start = number
    lines = open(readme, encoding="utf-8").read().split("\n")
    start = None
    for number, line in enumerate(lines, 1):
        if line.strip() == "```harbour":
            start = number
        elif line.strip() == "```" and start is not None:
            found.append(("README.md:%d" % start, lines[start:number - 1]))
            start = None
    return found


def procedure(index, where, lines):
    """The block as a procedure, its checks turned into calls of Expect(); the count of checks."""
    body = []
    checks = 0
    first = int(where.rsplit(":", 1)[1]) + 1
    for offset, line in enumerate(lines):
        m = EXPECT.match(line)
        if m:
            literal = LITERAL.match(m.group(3))
            if not literal:
                raise ValueError("%s:%d: no value after -->" % (where.rsplit(":", 1)[0], first + offset))
            line = '%sExpect( "%s:%d", %s, %s )' % (m.group(1), where.rsplit(":", 1)[0],
                                                    first + offset, m.group(2), literal.group(1))
            checks += 1
        body.append(line)
    return "PROCEDURE Example%d()  /* %s */\n%s\n   RETURN\n" % (index, where, "\n".join(body)), checks


def run(command, **kwargs):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          universal_newlines=True, encoding="latin-1", **kwargs)


def main(work, morv, hbc, doc_dir, readme, *hbmk2):
    hbmk2 = list(hbmk2[1:] if hbmk2 and hbmk2[0] == "--" else hbmk2)
    missing = terminal.missing_tools()
    os.makedirs(work, exist_ok=True)
    examples = blocks(doc_dir, readme)
    source = [FIXTURE]
    checks = {}
    for index, (where, lines) in enumerate(examples, 1):
        text, checks[index] = procedure(index, where, lines)
        source.append(text)
    prg = os.path.join(work, "examples.prg")
    with open(prg, "w", encoding="utf-8") as out:
        out.write("\n".join(source))

    # The program for the default driver and for GTSTD.
    builds = {}
    for driver, flags in (("default", []), ("std", ["-gtstd"])):
        program = os.path.join(work, "examples_" + driver)
        os.makedirs(program + ".work", exist_ok=True)
        built = run(hbmk2 + [prg, hbc, "-o" + program, "-workdir=" + program + ".work", "-w3",
                             "-es2"] + flags, cwd=work)
        if built.returncode != 0:
            print("FAIL  the examples do not compile (%s):\n%s" % (prg, built.stdout))
            return 1
        builds[driver] = program

    def check(index):
        where, lines = examples[index - 1]
        faults = []
        # Each block runs in a folder of its own, where it may write files.
        folder = os.path.join(work, "example%d" % index)
        os.makedirs(folder, exist_ok=True)
        image = os.path.join(work, "example%d_std.bin" % index)
        result = run([builds["std"], str(index), image], stdin=subprocess.DEVNULL, timeout=60,
                     cwd=folder)
        out = result.stdout
        if result.returncode != 0 or "FAIL" in out or out.count("ok    ") < checks[index]:
            faults.append("on GTSTD, exit status %d:\n%s" % (result.returncode, out))
        # A screen that a block saves is one that `morv show` shows: the screen's image.
        # MemoWrit() adds an end-of-file byte, which morv show sets aside.
        for saved_name in re.findall(r'MemoWrit\(\s*"([^"]+)"', "\n".join(lines), re.I):
            saved_file = os.path.join(folder, saved_name)
            shown = run([morv, "show", saved_file], cwd=folder)
            if shown.returncode != 0:
                faults.append("morv show %s: %s" % (saved_name, shown.stdout))
            elif open(saved_file, "rb").read().rstrip(b"\x1a") != open(image, "rb").read():
                faults.append("%s does not hold the screen's image" % saved_name)
            elif shown.stdout != run([morv, "show", image]).stdout:
                faults.append("morv show %s shows another screen than the image's" % saved_name)
        if not PAINTS.search("\n".join(lines)) or faults:
            return where, faults, "ran on GTSTD, %d checks" % checks[index]
        if missing:
            return where, faults, "skipped at a terminal: no %s here" % ", ".join(missing)
        saved = os.path.join(work, "example%d_default.bin" % index)
        if os.path.exists(saved):
            os.unlink(saved)
        with terminal.Terminal("example%d" % index, "'%s' show '%s'" % (morv, image)) as shown:
            shown.wait_ended()
            expected = shown.first_rows()
        with terminal.Terminal("example%d" % index, "'%s' %d '%s' quiet" % (builds["default"], index, saved),
                               cwd=folder) as at:
            got = at.settled(lambda cells: os.path.exists(saved))
            at.keys("x")
            at.wait_ended(30)
        faults += terminal.differences(expected, got, "GTSTD's image", "the default driver's screen")
        if open(saved, "rb").read() != open(image, "rb").read():
            faults.append("SaveScreen() under the default driver gives other bytes than on GTSTD")
        return where, faults, "painted at a terminal as on GTSTD"

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        for where, faults, what in pool.map(check, range(1, len(examples) + 1)):
            if faults:
                failed += 1
                print("FAIL  %s:\n%s" % (where, "\n".join(faults)))
            else:
                print("ok    %s: %s" % (where, what))
    print("%d examples, %d failed" % (len(examples), failed))
    if failed:
        return 1
    if missing:
        print("skipped: no %s here, so the examples that paint were not run at a terminal"
              % ", ".join(missing))
        return 77
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
