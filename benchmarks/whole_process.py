#!/usr/bin/env python3
"""Whole-process timings of the programs, outside the test suite.

Usage: benchmarks/whole_process.py BUILD_DIR [RUNS]

Builds its inputs with the project's own programs (dorval makes the number
worksheet, brevin the formula chain), then times, as the median of RUNS runs:
  - a 10,000-key scripted session over a filled 2,000 x 10 area;
  - Save and Retrieve of A1..J2048 numbers and of a 100,000- and a
    500,000-formula chain (each cell the one above plus 1, column after
    column; Retrieve includes the recalculation it causes), less the time
    of a run that only starts and ends (for Save: one that only loads the
    worksheet at start-up);
  - /Print of A1..H2048 of those numbers to a print file, less the time of
    a run that only starts and retrieves them;
  - each translator on a 2,000-row input;
  - a keyboard macro of 10,000 keystrokes (entries and movement), the \0
    macro of AUTOZEL.WKS, run from start-up to its end;
  - the data commands: sorting 2,048 rows by two keys, /Data Table 2 of
    20 x 20 substitutions over 1,000 formulas, and extracting 2,000
    records, each less the time of a run that only retrieves the worksheet;
  - /Graph Save of a Line graph of six 2,048-point ranges (less the time of
    a run that only starts and retrieves the worksheet), and zelpic turning
    that picture into an SVG image.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run(cmd, cwd, env=None, stdin=None):
    e = dict(os.environ)
    if env:
        e.update(env)
    start = time.perf_counter()
    subprocess.run(cmd, cwd=cwd, env=e, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def median_ms(fn, runs):
    return statistics.median(fn() for _ in range(runs)) * 1000


def dif_numbers(rows, cols):
    out = ["TABLE", "0,1", '""', "VECTORS", f"0,{cols}", '""', "TUPLES", f"0,{rows}", '""', "DATA", "0,0", '""']
    for r in range(rows):
        out += ["-1,0", "BOT"]
        for c in range(cols):
            out += [f"0,{r * cols + c + 0.5}", "V"]
    out += ["-1,0", "EOD"]
    return "\r\n".join(out) + "\r\n"


def column_letters(c):
    return (chr(ord("A") + c // 26 - 1) if c >= 26 else "") + chr(ord("A") + c % 26)


def visicalc_chain(count):
    lines = []
    for i in range(count):
        col, row = divmod(i, 2048)
        here = f"{column_letters(col)}{row + 1}"
        if i == 0:
            lines.append(f">{here}:1")
        elif row == 0:
            lines.append(f">{here}:+{column_letters(col - 1)}2048+1")
        else:
            lines.append(f">{here}:+{column_letters(col)}{row}+1")
    return "\r\n".join(lines) + "\r\n"


def session_script(keys):
    """Entries, movement across the filled area, menus opened and left."""
    parts = ["x"]
    count = 1
    k = 0
    while count < keys:
        step = k % 4
        if step == 0:
            piece = "{RIGHT}" * 9 + "{DOWN}" * 20 + "{LEFT}" * 9 + "{PGDN}"
        elif step == 1:
            piece = "{END}{DOWN}{END}{UP}{HOME}" + "{DOWN}" * 15
        elif step == 2:
            piece = "/wg{ESC}{ESC}{ESC}/fl{ESC}{ESC}{ESC}"
        else:
            piece = "{GOTO}K5~12345~{RIGHT}+K5*2~{RIGHT}'label~{HOME}"
        parts.append(piece)
        # Brace names are one key each.
        count += piece.count("{") + len(piece) - sum(len(x) + 2 for x in piece.replace("}", "{").split("{")[1::2])
        k += 1
    return "".join(parts)


def key_count(text):
    """Keystrokes of a macro text: a name in braces is one key."""
    count, i = 0, 0
    while i < len(text):
        i = text.index("}", i) + 1 if text[i] == "{" else i + 1
        count += 1
    return count


def macro_cells(keys):
    """Macro cells typing a number, a label and a formula per row and moving on."""
    cells, count, row = [], 0, 1
    while count < keys:
        text = f"{row}~{{RIGHT}}'item {row}~{{RIGHT}}+A{row}*2~{{LEFT}}{{LEFT}}{{DOWN}}"
        cells.append(text)
        count += key_count(text)
        row += 1
    return cells, count, row


def typed_label(text):
    """Script keys that type the text into a cell as a label."""
    spelled = {"~": "{TILDE}", "{": "{LBRACE}", "}": "{RBRACE}"}
    return "'" + "".join(spelled.get(c, c) for c in text)


def data_worksheets():
    """VisiCalc text for the data commands' worksheets, by name."""
    seed = 12345

    def rand(n):
        nonlocal seed
        seed = (seed * 1103515245 + 12345) % (1 << 31)
        return seed % n

    sort = []
    for r in range(1, 2049):
        sort += [f">A{r}:{rand(50)}", f">B{r}:\"name{rand(200)}", f">C{r}:{r}"]
    table = [">A1:1", ">A2:2", ">D1:+A1+A2"]
    table += [f">D{r}:+D{r - 1}+1" for r in range(2, 1001)]
    table += [">F1:+D1000"] + [f">F{i + 1}:{i}" for i in range(1, 21)]
    table += [f">{column_letters(5 + i)}1:{i * 10}" for i in range(1, 21)]
    query = ['>A1:"Name', '>B1:"N', '>D1:"Name', '>D2:"name*', '>F1:"Name', '>G1:"N']
    for r in range(2, 2002):
        query += [f'>A{r}:"name{r}', f">B{r}:{r}"]
    return {name: "\r\n".join(lines) + "\r\n" for name, lines in
            (("SORT", sort), ("TABLE", table), ("QUERY", query))}


# The data commands' keys, each on the worksheet of its name.
DATA_RUNS = [
    ("SORT", "Sort 2,048 rows by two keys", "x/dsdA1..C2048~pA1~a~sB1~d~g"),
    ("TABLE", "Data Table 2, 20 x 20 substitutions over 1,000 formulas", "x/dt2F1..Z21~A1~A2~"),
    ("QUERY", "Extract 2,000 records", "x/dqiA1..B2001~cD1..D2~oF1..G1~eq"),
]


def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    prog = lambda name: os.path.join(build, name)
    root = tempfile.mkdtemp(prefix="zel-timing-")
    try:
        home = os.path.join(root, "home")
        work = os.path.join(root, "work")
        os.makedirs(home)
        os.makedirs(work)
        env = {"ZEL_DRIVE_A": home, "ZEL_DRIVE_B": work}
        subprocess.run([prog("zelsetup"), "--display", "dump:S.TXT", "--keyboard", "script:K.TXT", "--config"],
                       cwd=home, check=True)

        with open(os.path.join(work, "NUMS.DIF"), "w") as f:
            f.write(dif_numbers(2048, 10))
        subprocess.run([prog("dorval"), "NUMS.DIF", "NUMS", "-c"], cwd=work, check=True, stdout=subprocess.DEVNULL)
        for name, count in (("CHAIN", 100000), ("CHAIN500", 500000)):
            with open(os.path.join(work, name + ".VC"), "w") as f:
                f.write(visicalc_chain(count))
            subprocess.run([prog("brevin"), name + ".VC", name + ".WKS"], cwd=work, check=True, stdout=subprocess.DEVNULL)

        def zel(script):
            with open(os.path.join(home, "K.TXT"), "w") as f:
                f.write(script)
            return run([prog("zel")], home, env)

        base = median_ms(lambda: zel("x"), runs)
        results = [("start and end (subtracted below)", base)]
        chains = {"NUMS": "A1..J2048 numbers", "CHAIN": "100,000-formula chain", "CHAIN500": "500,000-formula chain"}
        for name, what in chains.items():
            retrieve = median_ms(lambda: zel("x/fr" + name + "~"), runs) - base
            shutil.copy(os.path.join(work, name + ".WKS"), os.path.join(work, "AUTOZEL.WKS"))
            loaded = median_ms(lambda: zel("x"), runs)
            save = median_ms(lambda: zel("x/fs~r"), runs) - loaded
            os.remove(os.path.join(work, "AUTOZEL.WKS"))
            results.append((f"Retrieve {what}", retrieve))
            results.append((f"Save {what}", save))

        shutil.copy(os.path.join(work, "NUMS.WKS"), os.path.join(work, "AUTOZEL.WKS"))
        results.append(("10,000-key session over a filled 2,000 x 10 area", median_ms(lambda: zel(session_script(10000)), runs)))

        def print_run():
            out = os.path.join(work, "OUT.PRN")
            if os.path.exists(out):
                os.remove(out)
            return zel("x/pfout~ra1..h2048~gq")
        loaded = median_ms(lambda: zel("x"), runs)
        results.append(("Print A1..H2048 numbers to a print file", median_ms(print_run, runs) - loaded))
        os.remove(os.path.join(work, "AUTOZEL.WKS"))

        cells, macro_keys, next_row = macro_cells(10000)
        zel("x{GOTO}Z1~" + "".join(typed_label(c) + "{DOWN}" for c in cells) + "{HOME}/rnc\\0~Z1~/fsMACRO~")
        shutil.copy(os.path.join(work, "MACRO.WKS"), os.path.join(work, "AUTOZEL.WKS"))
        macro_ms = median_ms(lambda: zel("x"), runs)
        with open(os.path.join(home, "S.TXT"), encoding="utf-8") as f:
            last = f.read().split("@@ screen")[-1].splitlines()
        if not last[1].startswith(f"A{next_row}:"):
            sys.exit(f"the macro did not run to its end: {last[1]!r}")
        results.append((f"keyboard macro of {macro_keys:,} keystrokes (\\0 of AUTOZEL.WKS)", macro_ms))
        os.remove(os.path.join(work, "AUTOZEL.WKS"))

        with open(os.path.join(work, "ROWS.VC"), "w") as f:
            f.write("\r\n".join(f">A{r}:{r}\r\n>B{r}:\"name{r}" for r in range(1, 2001)) + "\r\n")
        with open(os.path.join(work, "ROWS.DIF"), "w") as f:
            f.write(dif_numbers(2000, 2))
        subprocess.run([prog("dorval"), "ROWS.DIF", "ROWS", "-c"], cwd=work, check=True, stdout=subprocess.DEVNULL)
        subprocess.run([prog("ketrin"), "ROWS.WKS", "ROWS.DBF"], cwd=work, check=False, stdout=subprocess.DEVNULL)
        trans = [
            ("brevin, 2,000 rows", [prog("brevin"), "ROWS.VC", "OUT1.WKS"]),
            ("dorval, 2,000 rows", [prog("dorval"), "ROWS.DIF", "OUT2", "-c"]),
            ("sapnor, 2,000 rows", [prog("sapnor"), "ROWS.WKS", "OUT3.DIF"]),
            ("ketrin, 2,000 rows", [prog("ketrin"), "ROWS.WKS", "OUT4.DBF"]),
            ("lumbra, 2,000 rows", [prog("lumbra"), "ROWS.DBF", "OUT5.WKS"]),
        ]
        for label, cmd in trans:
            results.append((label, median_ms(lambda: run(cmd, work), runs)))

        for name, text in data_worksheets().items():
            with open(os.path.join(work, name + ".VC"), "w") as f:
                f.write(text)
            subprocess.run([prog("brevin"), name + ".VC", name + ".WKS"], cwd=work, check=True,
                           stdout=subprocess.DEVNULL)
        for name, label, keys in DATA_RUNS:
            shutil.copy(os.path.join(work, name + ".WKS"), os.path.join(work, "AUTOZEL.WKS"))
            loaded = median_ms(lambda: zel("x"), runs)
            results.append((label, median_ms(lambda: zel(keys), runs) - loaded))
            os.remove(os.path.join(work, "AUTOZEL.WKS"))
        # Six 2,048-point ranges in A..F with a Line graph over them.
        with open(os.path.join(work, "SIX.DIF"), "w") as f:
            f.write(dif_numbers(2048, 6))
        subprocess.run([prog("dorval"), "SIX.DIF", "SIX", "-c"], cwd=work, check=True, stdout=subprocess.DEVNULL)
        ranges = "".join(f"{s}{c}1..{c}2048~" for s, c in zip("abcdef", "ABCDEF"))
        zel("x/frSIX~/g" + ranges + "q/fsAUTOZEL~")
        loaded = median_ms(lambda: zel("x"), runs)
        zel("x/gsSIX~q")
        whole = median_ms(lambda: zel("x/gsSIX~rq"), runs)
        results.append(("/Graph Save, Line graph of six 2,048-point ranges", whole - loaded))
        results.append(("  the same run whole (start, Retrieve of the 12,288 cells, Save)", whole))
        results.append(("zelpic of that picture to SVG",
                         median_ms(lambda: run([prog("zelpic"), "SIX.PIC", "SIX.svg"], work), runs)))
        os.remove(os.path.join(work, "AUTOZEL.WKS"))

        for label, ms in results:
            print(f"{label:55s} {ms:8.1f} ms")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
