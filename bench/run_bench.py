#!/usr/bin/env python3
"""Times quillmere-batch against its peers on the shared benchmark corpus, side by side in
one run, and prints every figure and every ratio.

usage: bench/run_bench.py [--runs N] [--mb MB] [--keep]
Expects build/release/quillmere-batch (bench/run.sh builds it first).
"""
import argparse, glob, os, shutil, statistics, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARED = os.path.join(os.path.dirname(ROOT), "shared", "bench")
BATCH = os.path.join(ROOT, "build", "release", "quillmere-batch")
PLAIN = os.path.join(SHARED, "rules_plain.json")
REGEX = os.path.join(SHARED, "rules_regex.json")
PEER = os.path.join(SHARED, "peer.py")


def remove_outputs(folder):
    """Output copies and peer outputs are removed before every run, so that no run pays
    for the file system's flush of a file replaced by truncation (ext4 does that on close),
    and the dirty pages of earlier runs are written out, so that no run is held up by the
    kernel's write-back of another's output."""
    for pattern in ("*OK.txt", "many_small/*OK.txt", "copy.txt", "sed.txt", "perl.txt", "iconv.txt"):
        for path in glob.glob(os.path.join(folder, pattern)):
            os.remove(path)
    os.sync()


WORK = None


def timed(cmd, runs, stdout=subprocess.DEVNULL, env=None):
    """Median wall time of the command over several runs (one warm-up run first)."""
    samples = []
    for i in range(runs + 1):
        remove_outputs(WORK)
        start = time.perf_counter()
        subprocess.run(cmd, check=True, stdout=stdout, stderr=subprocess.DEVNULL, env=env)
        if i:
            samples.append(time.perf_counter() - start)
    return statistics.median(samples)


def timed_shell(script, runs):
    return timed(["bash", "-c", script], runs)


def peak_rss_kib(cmd):
    remove_outputs(WORK)
    out = subprocess.run(["/usr/bin/time", "-v"] + cmd, check=True, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True).stderr
    for line in out.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split(":")[1])
    raise RuntimeError("no peak memory in GNU time's report")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--mb", type=int, default=64)
    ap.add_argument("--keep", action="store_true", help="keep the corpus folder")
    args = ap.parse_args()
    if not os.access(BATCH, os.X_OK):
        sys.exit("build/release/quillmere-batch is missing: run bench/run.sh")

    global WORK
    work = WORK = tempfile.mkdtemp(prefix="quillmere-bench-")
    try:
        print(f"corpus: {args.mb} MiB in {work}", flush=True)
        subprocess.run([sys.executable, os.path.join(SHARED, "make_corpus.py"), work, str(args.mb)],
                       check=True)
        crlf = os.path.join(work, "big_crlf.txt")
        gbk = os.path.join(work, "big_gbk.txt")
        small = sorted(glob.glob(os.path.join(work, "many_small", "f*.txt")))
        size = os.path.getsize(crlf)
        runs = args.runs
        sed_script = "s/甲/乙/g; s/乙/丙/g; s/hello/HELLO/g"
        c_env = dict(os.environ, LC_ALL="C")
        rows = []

        def row(name, ours, peer_name, peer, target):
            rows.append((name, ours, peer_name, peer, target))
            print(f"  {name}: quillmere {ours:.3f} s, {peer_name} {peer:.3f} s", flush=True)

        print(f"timing, median of {runs} runs after one warm-up:", flush=True)
        p1 = timed([BATCH, "--rules", PLAIN, crlf], runs)
        cp = timed(["cp", crlf, os.path.join(work, "copy.txt")], runs)
        sed = timed_shell(f"sed -e '{sed_script}' '{crlf}' > '{work}/sed.txt'", runs)
        row("P1 plain, big_crlf", p1, "cp", cp, "<= 5 x cp")
        row("P1 plain, big_crlf", p1, "GNU sed (LC_ALL=C)", sed, ">= 5 x faster than sed")
        if shutil.which("perl"):
            perl = timed_shell(f"perl -Mutf8 -CSD -pe 's/甲/乙/g; s/乙/丙/g; s/hello/HELLO/g' "
                               f"'{crlf}' > '{work}/perl.txt'", runs)
            row("P1 plain, big_crlf", p1, "perl", perl, "(information)")

        p2 = timed([BATCH, "--regex", "--rules", REGEX, crlf], runs)
        py2 = timed([sys.executable, PEER, "--regex", REGEX, crlf], max(1, runs // 2))
        row("P2 regex, big_crlf", p2, "python peer", py2, ">= 10 x faster than the peer")

        p3 = timed([BATCH, "--rules", PLAIN, gbk], runs)
        iconv = timed_shell(f"iconv -f GBK -t UTF-8 '{gbk}' > '{work}/iconv.txt'", runs)
        row("P3 plain, big_gbk", p3, "iconv -f GBK -t UTF-8", iconv, "< iconv alone")

        p4 = timed([BATCH, "--rules", PLAIN] + small, runs)
        py4 = timed([sys.executable, PEER, PLAIN] + small, max(1, runs // 2))
        row("P4 plain, 2000 small files", p4, "python peer", py4, ">= 5 x faster than the peer")

        rss = peak_rss_kib([BATCH, "--rules", PLAIN, crlf])

        print()
        print(f"{'case':30} {'quillmere':>10} {'peer':>24} {'peer s':>8} {'ratio':>8}  target")
        for name, ours, peer_name, peer, target in rows:
            ratio = ours / peer if "cp" in peer_name or "iconv" in peer_name else peer / ours
            kind = "x peer" if ("cp" in peer_name or "iconv" in peer_name) else "x faster"
            print(f"{name:30} {ours:9.3f}s {peer_name:>24} {peer:7.3f}s {ratio:7.2f}{kind:>9}  {target}")
        print(f"{'P1 peak resident memory':30} {rss / 1024:8.1f} MiB, input {size / 2**20:.1f} MiB:"
              f" {rss * 1024 / size:.2f} x the input (target <= 3 x)")
    finally:
        if args.keep:
            print(f"corpus kept in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
