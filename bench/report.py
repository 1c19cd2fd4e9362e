#!/usr/bin/env python3
"""Runs every benchmark binary of a build and writes bench/README.md and bench/plot.png.

    python3 bench/report.py BUILD/bench [OUT_DIR] [--repetitions N] [--min-time SECONDS]

Every executable named *_bench in BUILD/bench runs with --benchmark_format=json and N
repetitions of at least SECONDS each; each figure is the median of its repetitions, beside the
fastest and the slowest of them. Names follow one scheme:
screen/<ROUTINE>/<bytes>, removal/<ROUTINE>/<bytes>, baseline/<memcpy|memset|memmove>/<bytes>,
accessor/<by_name|by_handle>[/<ROUTINE>], optionally followed by a variant (/own_host),
form/<ROUTINE>/<bytes>/<instruction set>[/random], a routine with its kernels' form forced (on
random images), kernel/<ROUTINE>/<bytes>/<instruction set>[/random], that form's kernel alone,
tail/<ROUTINE>/<bytes>/<instruction set>, BU's and QURSG's kernels on sizes that leave each kind
of last step,
and call/SSWITCH[/own_host[/operations]], SSWITCH's call without its kernel's work (through an
own host's operations alone, without records). A
routine is compared with memcpy of the same size (removal: memmove), from the same binary and
variant where there is one. Benchmarks that are absent are left out of the table and their
targets say so.
"""

import argparse
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
from datetime import datetime, timezone

# Suffixes that Google Benchmark adds to a name; they say how the time was taken, not what.
TIMING_SUFFIXES = ("/manual_time", "/real_time", "/process_time")

# SSWITCH with pairs that share their foregrounds, within this factor of its time with pairs that
# do not.
SSWITCH_SHARED_LIMIT = 1.3

# (kind, bytes, limit of the ratio to memcpy) for the image routines.
SCREEN_TARGETS = ((4000, 3.0, "80 × 25"), (32000, 1.5, "100 × 160"))
REMOVAL_SMALL, REMOVAL_LARGE = 65536, 16777216
REMOVAL_GROWTH_LIMIT = 1.3
HARBOUR_SPEEDUP = 10
# From Harbour, these jobs within this factor of Space( 4000 ) (harbour/SPACE) in the same run.
HARBOUR_SPACE_JOBS, HARBOUR_SPACE_LIMIT = ("BU", "SSWITCH", "QURSG", "CA"), 3.0
# Each form of the image kernels through the runtime by handle (form/<ROUTINE>/<bytes>/<form>,
# and .../<form>/random on random images), widest first: its limit at 4 000 B as a ratio to
# memcpy, and at 32 000 B as a ratio to the in-place limit (baseline/inplace, a read and write
# back of every byte), where no in-place routine can reach memcpy.
FORMS = ("avx512", "avx2", "ssse3", "baseline")
FORM_SMALL, FORM_LARGE = 4000, 32000
FORM_TARGETS = {"avx512": (2.0, 1.2), "avx2": (2.5, 1.4), "ssse3": (4.0, 2.0),
                "baseline": (4.0, 2.0)}
IMAGES = (("screens", "the bench's screens"), ("random", "random images"))
# Removal through the runtime under each form (form/ZSTR.../<bytes>/<form>): within this factor
# of memmove at 64 KiB, and linear from there to 16 MiB.
REMOVAL_FORM_TARGETS = {"avx512": 2.5, "avx2": 4.0}
# The kernels' last steps alone (tail/<ROUTINE>/<bytes>/<form>): each size beside the one that
# leaves no last step after the blocks, whose time the others' extra is counted from.
TAIL_WHOLE = 3968
# The AVX-512 removal form's compress-based edit (ZSTRRCHAR's; its ZSTRRSTR is the AVX2 form's,
# strings/remove.inl) at 64 KiB at least this many times as fast as the AVX2 form's, the edits
# alone (kernel/ZSTR.../<bytes>/<form>).
COMPRESS_SPEEDUP, COMPRESS_ROUTINES = 1.3, ("ZSTRRCHAR",)
# SSWITCH's call without its kernel's work (call/SSWITCH, its twelve numbers over one cell),
# within this factor of memcpy of 4 000 B.
CALL_LIMIT, CALL_YARDSTICK = 0.5, 4000

# The plot's colours (distinct under the common colour blindnesses) and gnuplot's point types.
PLOT_COLOURS = ("#000000", "#e69f00", "#56b4e9", "#009e73", "#d55e00", "#0072b2", "#cc79a7",
                "#999933", "#882255")
PLOT_POINTS = (1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 3)

TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


class Result:
    """The median of one benchmark's repetitions, and their fastest and slowest."""

    def __init__(self, name, binary, runs):
        self.name = name
        self.binary = binary
        times = [r["real_time"] * TO_NS[r["time_unit"]] for r in runs]
        self.ns = statistics.median(times)
        self.min_ns, self.max_ns = min(times), max(times)
        self.repetitions = len(runs)
        parts = name.split("/")
        self.kind = parts[0]
        self.subject = parts[1] if len(parts) > 1 else ""
        self.bytes = int(parts[2]) if len(parts) > 2 and parts[2].isdigit() else None
        rest = parts[3:] if self.bytes is not None else parts[2:]
        self.variant = "/".join(rest)
        # A form/ or kernel/ row's form and the images it ran on.
        self.form = rest[0] if rest else ""
        self.images = rest[1] if len(rest) > 1 else "screens"
        # The allocation counters as the worst repetition made them: one call that allocates
        # fails the target, however many repetitions did not.
        counters = {}
        for key in ("allocs", "call_allocs"):
            values = [r[key] for r in runs if key in r]
            if values:
                counters[key] = max(values)
        self.counters = counters

    @property
    def ns_per_byte(self):
        return self.ns / self.bytes if self.bytes else None

    @property
    def series(self):
        """The line of the plot that this result belongs to."""
        name = f"{self.kind}/{self.subject}"
        return name + (f" ({self.variant})" if self.variant else "")


def run_binary(path, repetitions, min_time):
    # Many short repetitions: their median shrugs off the moments another process had the CPU.
    command = [
        path,
        "--benchmark_format=json",
        f"--benchmark_repetitions={repetitions}",
        f"--benchmark_min_time={min_time}",
    ]
    print("running", " ".join(command), file=sys.stderr, flush=True)
    completed = subprocess.run(command, check=True, stdout=subprocess.PIPE)
    return json.loads(completed.stdout)


def canonical(name):
    for suffix in TIMING_SUFFIXES:
        if name.endswith(suffix):
            return name[: -len(suffix)]
    return name


def collect(bench_dir, repetitions, min_time):
    binaries = sorted(
        os.path.join(bench_dir, f)
        for f in os.listdir(bench_dir)
        if f.endswith("_bench") and os.access(os.path.join(bench_dir, f), os.X_OK)
    )
    if not binaries:
        sys.exit(f"no *_bench binaries in {bench_dir}: build the benchmarks first")
    results, context = [], None
    for binary in binaries:
        data = run_binary(binary, repetitions, min_time)
        context = context or data.get("context", {})
        runs = {}
        for b in data["benchmarks"]:
            if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
                continue
            runs.setdefault(canonical(b.get("run_name", b["name"])), []).append(b)
        results += [Result(name, os.path.basename(binary), r) for name, r in runs.items()]
    return results, context


def baseline_for(result, by_name):
    """The baseline a result is weighed against: memmove for removal, memcpy otherwise."""
    if result.kind == "baseline" or result.bytes is None:
        return None
    removal = result.kind == "removal" or (result.kind in ("form", "kernel")
                                           and result.subject.startswith("ZSTR"))
    operation = "memmove" if removal else "memcpy"
    name = f"baseline/{operation}/{result.bytes}" + (f"/{result.variant}" if result.variant else "")
    candidates = by_name.get(name, [])
    if not candidates and result.kind in ("form", "kernel"):
        candidates = by_name.get(f"baseline/{operation}/{result.bytes}", [])
    same_binary = [c for c in candidates if c.binary == result.binary]
    chosen = (same_binary or candidates or [None])[0]
    return chosen


def fmt_ns(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.2f} µs"
    return f"{ns:.1f} ns"


def fmt_count(value):
    return "" if value is None else (f"{value:.0f}" if value == int(value) else f"{value:.2f}")


def build_type(bench_dir):
    """CMAKE_BUILD_TYPE of the build the benchmarks come from."""
    cache = os.path.join(bench_dir, os.pardir, "CMakeCache.txt")
    try:
        with open(cache) as f:
            for line in f:
                if line.startswith("CMAKE_BUILD_TYPE:"):
                    return line.split("=", 1)[1].strip() or "none"
    except OSError:
        pass
    return "unknown"


def machine(context):
    cpu = platform.processor() or platform.machine()
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    caches = ", ".join(
        f"L{c['level']} {c['type'].lower()} {c['size'] // 1024} KiB"
        + (f" ×{c['num_sharing']}" if c.get("num_sharing", 0) > 1 else "")
        for c in context.get("caches", [])
    )
    load = context.get("load_avg")
    lines = [
        f"- Processor: {cpu}, {context.get('num_cpus', os.cpu_count())} logical CPUs"
        + (f" at {context['mhz_per_cpu']} MHz" if context.get("mhz_per_cpu") else ""),
        f"- Caches: {caches}" if caches else None,
        f"- System: {platform.system()} {platform.release()}, Python {platform.python_version()}",
        f"- Load average at the start: {', '.join(f'{x:.2f}' for x in load)}" if load else None,
    ]
    return [line for line in lines if line]


def fmt_spread(r):
    return f"{fmt_ns(r.min_ns)} – {fmt_ns(r.max_ns)}"


def table(results, by_name):
    order = {"screen": 0, "removal": 1, "accessor": 2, "baseline": 3}
    rows = sorted(
        results,
        key=lambda r: (order.get(r.kind, 9), r.variant, r.subject, r.bytes or 0, r.name),
    )
    out = [
        "| benchmark | bytes | time per call | min – max | ns per byte | × baseline | allocs | call allocs |",
        "|---|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for r in rows:
        base = baseline_for(r, by_name)
        ratio = f"{r.ns / base.ns:.2f} × {base.subject}" if base else ""
        per_byte = f"{r.ns_per_byte:.3f}" if r.ns_per_byte else ""
        out.append(
            f"| `{r.name}` | {r.bytes or ''} | {fmt_ns(r.ns)} | {fmt_spread(r)} | {per_byte} | {ratio} | "
            f"{fmt_count(r.counters.get('allocs'))} | {fmt_count(r.counters.get('call_allocs'))} |"
        )
    return out


def forms_table(results, by_name):
    """The routines under each instruction set, side by side: form/<ROUTINE>/<bytes>/<set>."""
    forms = {}
    isas = []
    for r in results:
        if r.kind == "form":
            forms.setdefault((r.subject, r.bytes, r.images), {})[r.form] = r
            if r.form not in isas:
                isas.append(r.form)
    if not forms:
        return []
    isas.sort(key=lambda isa: (isa != "baseline", isa))
    out = [
        "## Forms side by side",
        "",
        "Each routine with its kernels' form forced to each instruction set this processor runs: "
        "the median time per call (fastest – slowest repetition), its ratio to memcpy of the same "
        "size (removal: memmove), and the speedup over the baseline form. A form that gains "
        "nothing shows here. A form that has no removal of its own runs the widest narrower one.",
        "",
        "| routine | bytes | images | " + " | ".join(isas) + " | " + " | ".join(
            f"{isa} speedup" for isa in isas if isa != "baseline") + " |",
        "|---|---:|---|" + "---:|" * (2 * len(isas) - 1),
    ]
    for (routine, size, images), row in sorted(forms.items(),
                                               key=lambda kv: (kv[0][2], kv[0][1], kv[0][0])):
        cells = []
        for isa in isas:
            r = row.get(isa)
            if r is None:
                cells.append("")
                continue
            base = baseline_for(r, by_name)
            ratio = f", {r.ns / base.ns:.2f}× {base.subject}" if base else ""
            cells.append(f"{fmt_ns(r.ns)} ({fmt_spread(r)}){ratio}")
        base_form = row.get("baseline")
        for isa in isas:
            if isa == "baseline":
                continue
            r = row.get(isa)
            cells.append(f"{base_form.ns / r.ns:.2f}×" if r and base_form else "")
        out.append(f"| {routine} | {size} | {images} | " + " | ".join(cells) + " |")
    return out + [""]


def harbour_jobs(results):
    """{job: (library result, builtin result, speedup)} of harbour/<JOB>/<library|builtin>."""
    ways = {}
    for r in results:
        if r.kind == "harbour":
            ways.setdefault(r.subject, {})[r.variant] = r
    # SPACE is the yardstick and SSWITCH-call a call's own cost (call_targets), not jobs.
    return {job: (w["library"], w["builtin"], w["builtin"].ns / w["library"].ns)
            for job, w in ways.items() if "library" in w and "builtin" in w
            and job not in ("SPACE", "SSWITCH-call")}


def harbour_table(results):
    jobs = harbour_jobs(results)
    if not jobs:
        return []
    out = [
        "## From Harbour",
        "",
        "Each job on an 80 × 25 screen image (removal: a 64 KiB text) called from xBase code, "
        "through the library and the fastest way found without it (Harbour's and hbct's string "
        "functions); both give the same bytes, which the benchmark checks before it times them.",
        "",
        "| job | through the library | without it | speedup |",
        "|---|---:|---:|---:|",
    ]
    for job, (library, builtin, speedup) in jobs.items():
        out.append(f"| {job} | {fmt_ns(library.ns)} | {fmt_ns(builtin.ns)} | {speedup:.1f}× |")
    return out + [""]


def verdict(ok):
    return "pass" if ok else "**fail**"


def form_targets(results, by_name):
    """Each form of the image routines through the runtime, on both kinds of image, at 4 000 B
    against memcpy and at 32 000 B against the in-place limit; forms the processor lacks said so."""
    out = []
    copy = {size: [c for c in by_name.get(f"baseline/memcpy/{size}", [])
                   if c.binary == "screen_bench"] for size in (FORM_SMALL, FORM_LARGE)}
    inplace = by_name.get(f"baseline/inplace/{FORM_LARGE}", [])
    for size in (FORM_SMALL, FORM_LARGE):
        limit = by_name.get(f"baseline/inplace/{size}", [])
        if limit and copy[size]:
            out.append(f"- The in-place limit at {size} B (each byte read and written back): "
                       f"{limit[0].min_ns / copy[size][0].min_ns:.2f}× memcpy, the fastest "
                       f"repetitions")
    image_rows = [r for r in results if r.kind == "form" and not r.subject.startswith("ZSTR")]
    if not image_rows:
        return out + ["- The forms of the image routines: not measured in this run."]
    yardsticks = {FORM_SMALL: (copy[FORM_SMALL], "memcpy"), FORM_LARGE: (inplace, "the in-place limit")}
    for form in FORMS:
        small_limit, large_limit = FORM_TARGETS[form]
        if not any(r.form == form for r in image_rows):
            out.append(f"- The image routines under the {form} form: not run here (this "
                       "processor lacks it)")
            continue
        for images, label in IMAGES:
            for size, limit in ((FORM_SMALL, small_limit), (FORM_LARGE, large_limit)):
                yardstick, yardstick_name = yardsticks[size]
                rows = sorted((r for r in image_rows if r.form == form and r.images == images
                               and r.bytes == size), key=lambda r: r.subject)
                head = (f"- The {form} form at {size} B on {label} through the runtime within "
                        f"{limit}× {yardstick_name} (fastest repetitions): ")
                if not rows or not yardstick:
                    out.append(head + "not measured in this run.")
                    continue
                # The fastest repetition of each, the routine's and its yardstick's: the one
                # that other processes disturbed least, where the medians of the in-place limit
                # swung by a third from run to run under load.
                base = yardstick[0].min_ns
                over = [f"{r.subject} {r.min_ns / base:.2f}×" for r in rows
                        if r.min_ns / base > limit]
                spans = ", ".join(f"{r.subject} {r.min_ns / base:.2f}–{r.max_ns / base:.2f}"
                                  for r in rows)
                out.append(head + verdict(not over)
                           + (f" ({len(over)} of {len(rows)} over: {', '.join(over)})" if over
                              else f" (all {len(rows)})") + f"; fastest–slowest: {spans}")
                kernels = sorted((r for r in results if r.kind == "kernel" and r.form == form
                                  and r.images == images and r.bytes == size
                                  and r.subject != "BU-fresh"), key=lambda r: r.subject)
                if kernels:
                    out.append("  - its kernels alone: " + ", ".join(
                        f"{r.subject} {r.min_ns / base:.2f}–{r.max_ns / base:.2f}" for r in kernels))
                fresh = [r for r in results if r.kind == "kernel" and r.subject == "BU-fresh"
                         and r.form == form and r.bytes == size]
                restore = [c for c in by_name.get(f"restore/{size}", [])
                           if fresh and c.binary == fresh[0].binary]
                if images == "screens" and fresh and restore:
                    # Each call restores its image first: the restoring copy, timed alone in the
                    # same binary, is taken off.
                    out.append(f"  - BU on images that still hold their double lines (the copy "
                               f"that restores them taken off): "
                               f"{(fresh[0].min_ns - restore[0].min_ns) / base:.2f}× {yardstick_name}")
    return out


def tail_lines(results):
    """The last steps of BU's and QURSG's kernels under each form, per call: short images, and
    the sizes past TAIL_WHOLE with what they add to it; forms the processor lacks said so."""
    rows = {}
    for r in results:
        if r.kind == "tail":
            rows.setdefault(r.form, {}).setdefault(r.subject, {})[r.bytes] = r
    if not rows:
        return ["- The kernels' last steps: not measured in this run."]
    out = []
    for form in FORMS:
        if form not in rows:
            out.append(f"- The last steps of the {form} kernels: not run here (this processor "
                       "lacks it)")
            continue
        parts = []
        for routine, sizes in sorted(rows[form].items()):
            whole = sizes.get(TAIL_WHOLE)
            cells = []
            for size, r in sorted(sizes.items()):
                extra = (f" ({r.ns - whole.ns:+.1f} ns)" if whole and size > TAIL_WHOLE else "")
                cells.append(f"{size} B {fmt_ns(r.ns)}{extra}")
            parts.append(f"{routine} " + ", ".join(cells))
        out.append(f"- The last steps of the {form} kernels alone, per call (in brackets what "
                   f"a size adds to {TAIL_WHOLE} B, which leaves none): " + "; ".join(parts))
    return out


def removal_targets(results, by_name):
    """Removal under each form through the runtime: against memmove at 64 KiB, and its per-byte
    cost growing to 16 MiB no more than memmove's does, by at most REMOVAL_GROWTH_LIMIT."""
    out = []
    rows = {}
    for r in results:
        if r.kind == "form" and r.subject.startswith("ZSTR"):
            rows.setdefault((r.form, r.subject), {})[r.bytes] = r
    if not rows:
        return ["- Removal under each form: not measured in this run."]
    for form, limit in REMOVAL_FORM_TARGETS.items():
        routines = sorted(subject for f, subject in rows if f == form)
        if not routines:
            out.append(f"- Removal under the {form} form within {limit}× memmove: not run here "
                       "(this processor lacks it)")
            continue
        for routine in routines:
            sizes = rows[(form, routine)]
            small, large = sizes.get(REMOVAL_SMALL), sizes.get(REMOVAL_LARGE)
            small_base = baseline_for(small, by_name) if small else None
            large_base = baseline_for(large, by_name) if large else None
            if small_base is None:
                out.append(f"- {routine} under {form}: not measured at {REMOVAL_SMALL} B.")
                continue
            ratio = small.ns / small_base.ns
            line = (f"- {routine} under {form} at {REMOVAL_SMALL} B within {limit}× memmove: "
                    f"{verdict(ratio <= limit)} ({ratio:.2f}×)")
            if large_base is not None:
                growth = large.ns_per_byte / small.ns_per_byte
                memmove_growth = large_base.ns_per_byte / small_base.ns_per_byte
                line += (f"; linear to {REMOVAL_LARGE} B (per-byte cost growing at most "
                         f"{REMOVAL_GROWTH_LIMIT}× as much as memmove's): "
                         f"{verdict(growth <= REMOVAL_GROWTH_LIMIT * memmove_growth)} "
                         f"({growth:.2f}× against memmove's {memmove_growth:.2f}×; "
                         f"{large.ns / large_base.ns:.2f}× memmove there)")
            out.append(line)
    return out


def compress_targets(results):
    """The AVX-512 removal form against the AVX2 one at 64 KiB, the edits alone and through the
    runtime: the compress-based edit at least COMPRESS_SPEEDUP× as fast, the other shown."""
    def rows(kind, form):
        return {r.subject: r for r in results if r.kind == kind and r.form == form
                and r.bytes == REMOVAL_SMALL and r.subject.startswith("ZSTR")}
    wide, narrow = rows("kernel", "avx512"), rows("kernel", "avx2")
    head = (f"- The compress-based AVX-512 removal ({', '.join(COMPRESS_ROUTINES)}) at "
            f"{REMOVAL_SMALL} B at least {COMPRESS_SPEEDUP}× the AVX2 form, its edit alone: ")
    if not wide:
        return [head + "not run here (this processor lacks AVX-512 with VBMI2)"]
    out = []
    through_wide, through_narrow = rows("form", "avx512"), rows("form", "avx2")
    for routine in sorted(wide):
        if routine not in narrow:
            out.append(f"- {routine} under avx512 against avx2: no avx2 row in this run.")
            continue
        speedup = narrow[routine].ns / wide[routine].ns
        spread = (f"fastest–slowest {narrow[routine].min_ns / wide[routine].max_ns:.2f}–"
                  f"{narrow[routine].max_ns / wide[routine].min_ns:.2f}×")
        if routine in through_wide and routine in through_narrow:
            spread += (f"; through the runtime "
                       f"{through_narrow[routine].ns / through_wide[routine].ns:.2f}×")
        if routine in COMPRESS_ROUTINES:
            out.append(f"- {routine}, the compress-based AVX-512 removal, at {REMOVAL_SMALL} B at "
                       f"least {COMPRESS_SPEEDUP}× the AVX2 form, its edit alone: "
                       f"{verdict(speedup >= COMPRESS_SPEEDUP)} ({speedup:.2f}×, {spread})")
        else:
            out.append(f"- {routine} under avx512 (the AVX2 form's edit) against avx2: "
                       f"{speedup:.2f}× ({spread})")
    return out


def call_targets(results, by_name):
    """SSWITCH's call without its kernel's work, through each host, against memcpy of 4 000 B."""
    out = []
    copy = [c for c in by_name.get(f"baseline/memcpy/{CALL_YARDSTICK}", [])
            if c.binary == "screen_bench"]
    if not copy:
        return ["- SSWITCH's call without its kernel: no memcpy measured to weigh it against."]
    base = copy[0].ns
    head = (f"- SSWITCH's whole call without its kernel's work (twelve numbers, one cell) within "
            f"{CALL_LIMIT}× memcpy of {CALL_YARDSTICK} B ({fmt_ns(base)})")
    runtime = by_name.get("call/SSWITCH", [])
    own = by_name.get("call/SSWITCH/own_host", [])
    own_operations = by_name.get("call/SSWITCH/own_host/operations", [])
    if runtime:
        r = runtime[0]
        out.append(f"{head}, through the runtime by handle: {verdict(r.ns / base <= CALL_LIMIT)} "
                   f"({fmt_ns(r.ns)}, {r.ns / base:.2f}×)"
                   + (f"; through a host of the bench's own, {fmt_ns(own[0].ns)} "
                      f"({own[0].ns / base:.2f}×)" if own else "")
                   + (f", {fmt_ns(own_operations[0].ns)} where it hands over no records "
                      f"({own_operations[0].ns / base:.2f}×)" if own_operations else ""))
    harbour = {r.variant: r for r in results if r.kind == "harbour" and r.subject == "SSWITCH-call"}
    if "library" in harbour and "builtin" in harbour:
        spent = harbour["library"].ns - harbour["builtin"].ns
        out.append(f"{head}, through the Harbour adapter (the call less that of a C function "
                   f"given the same arguments, which reads none: "
                   f"{fmt_ns(harbour['library'].ns)} less {fmt_ns(harbour['builtin'].ns)}): "
                   f"{verdict(spent / base <= CALL_LIMIT)} ({fmt_ns(spent)}, {spent / base:.2f}×)")
    none, twelve = by_name.get("host/args/0", []), by_name.get("host/args/12", [])
    one_of_twelve = by_name.get("host/args/1_of_12", [])
    if none and twelve:
        out.append(f"  - a number through the runtime, its record made and read: "
                   f"{fmt_ns((twelve[0].ns - none[0].ns) / 12)} (host/args/12 less host/args/0, "
                   f"over 12); a call that reads none: {fmt_ns(none[0].ns)}"
                   + (f"; one that is given twelve and reads one: {fmt_ns(one_of_twelve[0].ns)}"
                      if one_of_twelve else ""))
    return out


def targets(results, by_name):
    out = []
    # Image routines, through the runtime and through the benchmark's own host (the routine's
    # own cost, without the runtime's per-call work).
    for variant, how in (("", "through the runtime"), ("own_host", "through an own host")):
        screen = [r for r in results if r.kind == "screen" and r.variant == variant]
        for size, limit, label in SCREEN_TARGETS:
            rows = [r for r in screen if r.bytes == size]
            if not rows:
                out.append(f"- Image routines at {label} ({size} B) {how} within {limit}× memcpy: "
                           "not measured in this run.")
                continue
            failing = []
            for r in rows:
                base = baseline_for(r, by_name)
                if base is None or r.ns / base.ns > limit:
                    failing.append(f"{r.subject} {r.ns / base.ns:.2f}×" if base else r.subject)
            out.append(f"- Image routines at {label} ({size} B) {how} within {limit}× memcpy: "
                       f"{verdict(not failing)}"
                       + (f" ({len(failing)} of {len(rows)} over: {', '.join(failing)})" if failing
                          else f" (all {len(rows)})"))
    # SSWITCH with pairs that share their foregrounds against pairs that do not.
    for variant, how in (("", "through the runtime"), ("own_host", "through an own host")):
        for size, _, label in SCREEN_TARGETS:
            distinct = [r for r in results if r.kind == "screen" and r.variant == variant
                        and r.bytes == size and r.subject == "SSWITCH"]
            shared = [r for r in results if r.kind == "screen" and r.variant == variant
                      and r.bytes == size and r.subject == "SSWITCH-swaps"]
            if distinct and shared:
                ratio = shared[0].ns / distinct[0].ns
                out.append(f"- SSWITCH at {label} ({size} B) {how}, pairs sharing foregrounds "
                           f"within {SSWITCH_SHARED_LIMIT}× of pairs that do not: "
                           f"{verdict(ratio <= SSWITCH_SHARED_LIMIT)} ({ratio:.2f}×)")
    out += form_targets(results, by_name)
    out += tail_lines(results)
    out += removal_targets(results, by_name)
    out += compress_targets(results)
    # From Harbour: each job through the library against the fastest way without it.
    jobs = harbour_jobs(results)
    if not jobs:
        out.append(f"- From Harbour, every job at least {HARBOUR_SPEEDUP}× faster through the "
                   "library: not measured in this run (no Harbour).")
    else:
        slow = [f"{job} {speedup:.1f}×" for job, (_, _, speedup) in jobs.items()
                if speedup < HARBOUR_SPEEDUP]
        out.append(f"- From Harbour, every job at least {HARBOUR_SPEEDUP}× faster through the "
                   f"library: {verdict(not slow)}"
                   + (f" ({len(slow)} of {len(jobs)} under: {', '.join(slow)})" if slow
                      else f" (all {len(jobs)})"))
    ways = {}
    for r in results:
        if r.kind == "harbour" and r.variant == "library":
            ways[r.subject] = r
    if "SPACE" in ways:
        over, shown = [], []
        for job in HARBOUR_SPACE_JOBS:
            if job in ways:
                ratio = ways[job].ns / ways["SPACE"].ns
                shown.append(f"{job} {ratio:.2f}×")
                if ratio > HARBOUR_SPACE_LIMIT:
                    over.append(job)
        out.append(f"- From Harbour, {', '.join(HARBOUR_SPACE_JOBS)} each within "
                   f"{HARBOUR_SPACE_LIMIT}× Space( 4000 ): {verdict(not over)} ({', '.join(shown)})")
    out += call_targets(results, by_name)
    # Allocations inside the routines, and in whole calls through the runtime.
    counted = [r for r in results if "allocs" in r.counters]
    allocating = [r for r in counted if r.counters["allocs"] > 0]
    listed = ", ".join(f"`{r.name}` {fmt_count(r.counters['allocs'])}" for r in allocating)
    out.append(f"- No heap allocation inside any routine: {verdict(not allocating)} "
               + (f"({listed})" if allocating else f"({len(counted)} benchmarks counted)"))
    # Every call through the runtime by handle: the image routines, removal, the forms and the
    # accessors' by_handle rows; the by_name rows look the routine up and the /own_host rows skip
    # the runtime.
    calls = [r for r in results if "call_allocs" in r.counters
             and not (r.kind == "accessor" and r.subject == "by_name")]
    allocating = [r for r in calls if r.counters["call_allocs"] > 0]
    listed = ", ".join(f"`{r.name}` {fmt_count(r.counters['call_allocs'])}" for r in allocating)
    out.append(f"- No heap allocation in a call through the runtime by handle (every routine's "
               f"benchmark through the runtime by handle, the worst repetition): "
               f"{verdict(calls and not allocating)} "
               + (f"({len(allocating)} of {len(calls)} allocate: {listed})" if allocating
                  else f"({len(calls)} benchmarks counted)"))
    return out


def plot(results, out_dir, work):
    gnuplot = shutil.which("gnuplot")
    if gnuplot is None:
        print("gnuplot not found: no plot", file=sys.stderr)
        return False
    series = {}
    for r in results:
        if r.variant or r.bytes is None:
            continue
        if r.kind in ("screen", "removal"):
            series.setdefault(r.series, []).append((r.bytes, r.ns_per_byte))
        elif r.kind == "baseline" and r.subject in ("memcpy", "memmove"):
            # Several binaries measure memcpy, each over its own sizes and buffers: a line of
            # each, named by its binary, so that no line joins one binary's points to another's.
            series.setdefault(f"{r.series} ({r.binary})", []).append((r.bytes, r.ns_per_byte))
    if not series:
        return False
    plots = []
    for i, (name, points) in enumerate(sorted(series.items())):
        data = os.path.join(work, f"series{i}.dat")
        with open(data, "w") as f:
            for size, per_byte in sorted(points):
                f.write(f"{size} {per_byte}\n")
        style = "lw 3 dt 2" if name.startswith("baseline/") else "lw 1.5"
        # Every line its own pair of colour and point type: the two cycles' lengths share no
        # factor, so no pair comes back before their product, and neighbours in the key differ
        # in both.
        colour = PLOT_COLOURS[i % len(PLOT_COLOURS)]
        point = PLOT_POINTS[i % len(PLOT_POINTS)]
        plots.append(f"'{data}' using 1:2 with linespoints {style} lc rgb '{colour}' pt {point} "
                     f"ps 1.3 title '{name}' noenhanced")
    script = os.path.join(work, "plot.gp")
    with open(script, "w") as f:
        f.write(f"""\
if (strstrt(GPVAL_TERMINALS, "pngcairo") > 0) {{
    set terminal pngcairo size 1200,800 font ",10"
}} else {{
    set terminal png size 1200,800
}}
set output '{os.path.join(out_dir, "plot.png")}'
set title 'Time per byte against size (median of repetitions; lower is better)'
set logscale xy
set xlabel 'bytes'
set ylabel 'ns per byte'
set grid
set key outside right top
plot {", ".join(plots)}
""")
    subprocess.run([gnuplot, script], check=True)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bench_dir", help="the build's bench folder")
    parser.add_argument("out_dir", nargs="?", default=os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--repetitions", type=int, default=10)
    parser.add_argument("--min-time", type=float, default=0.1, help="seconds per repetition")
    args = parser.parse_args()

    started = datetime.now(timezone.utc)
    results, context = collect(args.bench_dir, args.repetitions, args.min_time)
    by_name = {}
    for r in results:
        by_name.setdefault(r.name, []).append(r)
    with tempfile.TemporaryDirectory() as work:
        plotted = plot(results, args.out_dir, work)

    binaries = sorted({r.binary for r in results})
    lines = [
        "# Benchmarks",
        "",
        "Written by `bench/report.py` from one run of `make bench`; do not edit by hand.",
        "Each figure is the median of "
        f"{args.repetitions} repetitions, beside the fastest and the slowest of them. A routine is weighed against memcpy of the same size "
        "(removal: memmove of the text within itself), from the same binary and variant. "
        "The targets of the forms weigh the fastest repetition of a routine against the fastest "
        "of its yardstick (memcpy, the in-place limit), the figures that load elsewhere on the "
        "machine disturbs least. "
        "`allocs` counts heap allocations per call inside the routine, `call allocs` per call "
        "through the embedded runtime, the routine's included, as the worst repetition made "
        "them. The `/own_host` rows call the "
        "routines through a minimal host of the benchmark's own, without the runtime's per-call "
        "work: the routine's own cost. `form/<ROUTINE>/<bytes>/<form>` rows run a routine through "
        "the runtime with one form of its kernels forced (the forms this processor runs); "
        "`kernel/...` rows call that form's kernel alone, with the bounds the routine would give "
        "it; a `/random` at the end of either, on random images (each cell drawn alone: half "
        "text, a third box-drawing, the rest other graphics) where the others run on the bench's "
        "screens (runs of text, lines and graphics). `tail/...` rows call BU's and QURSG's "
        "kernels alone on images cut to sizes that leave each kind of last step after their "
        "blocks, or shorter than a block. `baseline/inplace` reads and writes back "
        "every byte of an image with the widest vectors the processor runs: the least an "
        "in-place rewrite can cost. `call/SSWITCH` is SSWITCH's call without its kernel's work: "
        "its twelve numbers over one cell that no pair names. `harbour/SPACE` is "
        "`Space( 4000 )` called from xBase code, the yardstick of the Harbour rows; "
        "`harbour/SSWITCH-call` is `call/SSWITCH` from xBase code, beside a C function given the "
        "same arguments that reads none. Forms this processor lacks are not run here.",
        "",
        "## Machine",
        "",
        f"- Date: {started.strftime('%Y-%m-%d %H:%M UTC')}",
        *machine(context),
        f"- Build: {build_type(args.bench_dir)}; compiler flags as CMake sets them for that type",
        f"- Binaries: {', '.join(binaries)}",
        "",
        "## Targets",
        "",
        *targets(results, by_name),
        "",
        "## Results",
        "",
        *table([r for r in results if r.kind not in ("harbour", "form")], by_name),
        "",
        *forms_table(results, by_name),
        *harbour_table(results),
    ]
    if plotted:
        lines += ["## Time per byte", "", "![ns per byte against size](plot.png)"]
    lines.append("")
    with open(os.path.join(args.out_dir, "README.md"), "w") as f:
        f.write("\n".join(lines))
    print(f"wrote {os.path.join(args.out_dir, 'README.md')}" + (" and plot.png" if plotted else ""),
          file=sys.stderr)


if __name__ == "__main__":
    main()
