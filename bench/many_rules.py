#!/usr/bin/env python3
"""Times quillmere-batch with very many rules on a small file and prints the time and the
peak memory of each case, then a Markdown table for the README.

usage: bench/many_rules.py [--runs N] [--keep]
Expects build/release/quillmere-batch (bench/run.sh builds it first). The rule files come
from bench/make_many_rules.py, into a temporary folder:
  100,000 plain rules                       target: <= 2 s
  60,000 plain rules whose replace texts overlap every later find text
                                            target: <= 300 MiB peak
  1,000,000 plain rules                     target: <= 30 s and <= 2 GiB peak
  the same over 6 small files               (information: converters at once share the rules)
  1,000,000 pattern rules (--regex)         target: within 3 GiB, or refused (status 2)
                                            before any file is read
Each case but the last is run N times (median); the last once.
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_many_rules  # noqa: E402

ROOT = os.path.dirname(HERE)
BATCH = os.path.join(ROOT, "build", "release", "quillmere-batch")
SMALL_TEXT = "词条7号在这里，重叠5段，模式7 12 和别的字。\n" * 2

CASES = [
    # name, kind, rules, options, target, runs at most
    ("100,000 plain rules", "plain", 100_000, [], "<= 2 s", None),
    ("60,000 overlapping plain rules", "overlapping", 60_000, [], "<= 300 MiB peak", None),
    ("1,000,000 plain rules", "plain", 1_000_000, [], "<= 30 s, <= 2 GiB peak", None),
    ("1,000,000 plain rules, 6 such files", "plain", 1_000_000, [], "(one filter for all)", 1),
    ("1,000,000 pattern rules", "pattern", 1_000_000, ["--regex"],
     "<= 3 GiB peak, or refused (status 2)", 1),
]


def measured(cmd, cwd):
    """One run under GNU time: (status, seconds, peak KiB, standard error without time's
    lines)."""
    report = os.path.join(cwd, "time.txt")
    proc = subprocess.run(["/usr/bin/time", "-o", report, "-f", "%e %M"] + cmd, cwd=cwd,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    with open(report) as f:
        last = f.read().strip().splitlines()[-1]
    seconds, kib = last.split()
    return proc.returncode, float(seconds), int(kib), proc.stderr.strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--keep", action="store_true", help="keep the rule files' folder")
    args, _ = ap.parse_known_args()  # bench/run.sh passes its options on to both scripts
    if not os.access(BATCH, os.X_OK):
        sys.exit("build/release/quillmere-batch is missing: run bench/run.sh")
    work = tempfile.mkdtemp(prefix="quillmere-many-rules-")
    print("command: python3 bench/many_rules.py --runs %d (folder %s)" % (args.runs, work))
    with open(os.path.join(work, "small.txt"), "w", encoding="utf-8") as f:
        f.write(SMALL_TEXT)
    size = os.path.getsize(os.path.join(work, "small.txt"))
    rows = []
    try:
        for name, kind, n, options, target, most in CASES:
            rules = os.path.join(work, "%s_%d.json" % (kind, n))
            if not os.path.exists(rules):
                make_many_rules.write_rule_file(kind, n, rules)
            files = ["small.txt"]
            if "6 such files" in name:
                files = ["small%d.txt" % i for i in range(6)]
                for f in files:
                    shutil.copy(os.path.join(work, "small.txt"), os.path.join(work, f))
            cmd = [BATCH] + options + ["--rules", rules] + files
            results = [measured(cmd, work) for _ in range(min(args.runs, most or args.runs))]
            status = results[0][0]
            seconds = statistics.median(r[1] for r in results)
            peak = statistics.median(r[2] for r in results) / 1024
            if status == 2:
                said = results[0][3]
                print("%s, %d-byte file: refused in %.2f s (status 2, peak %.0f MiB): %s"
                      % (name, size, seconds, peak, said))
                rows.append((name, "refused, %.2f s" % seconds, "%.0f MiB" % peak, target))
            elif status != 0:
                sys.exit("%s: status %d: %s" % (name, status, results[0][3]))
            else:
                print("%s, %d-byte file: %.2f s, peak %.0f MiB (median of %d; target %s)"
                      % (name, size, seconds, peak, len(results), target))
                rows.append((name, "%.2f s" % seconds, "%.0f MiB" % peak, target))
            if kind != "plain" or "6 such files" in name:
                os.remove(rules)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    print()
    print("| many rules, %d-byte file | time | peak memory | target |" % size)
    print("|---|---|---|---|")
    for row in rows:
        print("| %s | %s | %s | %s |" % row)


if __name__ == "__main__":
    main()
