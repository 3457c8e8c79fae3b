#!/usr/bin/env python3
"""Times quillmere-batch against its peers on the shared benchmark corpus, side by side in
one run, and prints every figure and every ratio.

usage: bench/run_bench.py [--runs N] [--mb MB] [--keep]
Expects build/release/quillmere-batch and build/release/bench/window_run_bench (bench/run.sh
builds them first; without the second, the window's run is left out). The last lines are a
Markdown table for the README.
"""
import argparse, glob, os, re, shlex, shutil, statistics, subprocess, sys, tempfile, time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The shared material beside the project's folder (or beside the folder of its work trees).
SHARED = next((d for d in (os.path.join(os.path.dirname(ROOT), "shared", "bench"),
                           os.path.join(os.path.dirname(os.path.dirname(ROOT)), "shared", "bench"))
               if os.path.isdir(d)), os.path.join(os.path.dirname(ROOT), "shared", "bench"))
BATCH = os.path.join(ROOT, "build", "release", "quillmere-batch")
WINDOW_RUN = os.path.join(ROOT, "build", "release", "bench", "window_run_bench")
PLAIN = os.path.join(SHARED, "rules_plain.json")
REGEX = os.path.join(SHARED, "rules_regex.json")
PEER = os.path.join(SHARED, "peer.py")


def remove_outputs(folder):
    """Output copies and peer outputs are removed before every run, so that no run pays
    for the file system's flush of a file replaced by truncation (ext4 does that on close),
    and the dirty pages of earlier runs are written out, so that no run is held up by the
    kernel's write-back of another's output."""
    for pattern in ("*OK.txt", "many_small/*OK.txt", "copy.txt", "sed.txt", "perl.txt",
                    "iconv.txt", "sd.txt", "opencc.txt"):
        for path in glob.glob(os.path.join(folder, pattern)):
            os.remove(path)
    shutil.rmtree(os.path.join(folder, "cp_small"), ignore_errors=True)
    os.sync()


WORK = None


def timed(cmd, runs, stdout=subprocess.DEVNULL, env=None, fresh=True):
    """Median wall time of the command over several runs (one warm-up run first). `fresh`:
    every run starts without outputs; otherwise the outputs of the run before stay (and
    only dirty pages are written out)."""
    samples = []
    for i in range(runs + 1):
        if fresh:
            remove_outputs(WORK)
        else:
            os.sync()
        start = time.perf_counter()
        subprocess.run(cmd, check=True, stdout=stdout, stderr=subprocess.DEVNULL, env=env)
        if i:
            samples.append(time.perf_counter() - start)
    return statistics.median(samples)


def timed_shell(script, runs, fresh=True, env=None):
    return timed(["bash", "-c", script], runs, fresh=fresh, env=env)


def peak_rss_kib(cmd):
    remove_outputs(WORK)
    out = subprocess.run(["/usr/bin/time", "-v"] + cmd, check=True, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True).stderr
    for line in out.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split(":")[1])
    raise RuntimeError("no peak memory in GNU time's report")


def quoted(paths):
    return " ".join(shlex.quote(p) for p in paths)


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
        glossary = os.path.join(work, "glossary.json")
        subprocess.run([sys.executable, os.path.join(ROOT, "bench", "make_glossary.py"), glossary,
                        "1000"], check=True)
        crlf = os.path.join(work, "big_crlf.txt")
        gbk = os.path.join(work, "big_gbk.txt")
        small = sorted(glob.glob(os.path.join(work, "many_small", "f*.txt")))
        size = os.path.getsize(crlf)
        runs = args.runs
        sed_script = "s/甲/乙/g; s/乙/丙/g; s/hello/HELLO/g"
        c_env = dict(os.environ, LC_ALL="C")
        rows = []

        # A ratio is ours / the peer's time where the peer is a floor (cp, iconv, another run
        # of ours), else how many times faster we are.
        def row(name, ours, peer_name, peer, target, floor):
            ratio = ours / peer if floor else peer / ours
            rows.append((name, ours, peer_name, peer, ratio, floor, target))
            print(f"  {name}: quillmere {ours:.3f} s, {peer_name} {peer:.3f} s", flush=True)

        print(f"timing, median of {runs} runs after one warm-up:", flush=True)
        p1 = timed([BATCH, "--rules", PLAIN, crlf], runs)
        cp = timed(["cp", crlf, os.path.join(work, "copy.txt")], runs)
        no_rules = os.path.join(work, "no_rules.json")
        with open(no_rules, "w", encoding="utf-8") as f:
            f.write('{"rules": []}')
        p0 = timed([BATCH, "--rules", no_rules, crlf], runs)
        row("no rule at all, big_crlf", p0, "cp", cp, "<= 1.3 x", True)
        sed = timed_shell(f"sed -e '{sed_script}' '{crlf}' > '{work}/sed.txt'", runs, env=c_env)
        row("P1 3 plain rules, big_crlf", p1, "cp", cp, "<= 2.5 x", True)
        row("P1 3 plain rules, big_crlf", p1, "GNU sed (LC_ALL=C)", sed, ">= 8 x faster", False)
        if shutil.which("sd"):
            sd = timed_shell(f"sd -s 甲 乙 < '{crlf}' | sd -s 乙 丙 | sd -s hello HELLO"
                             f" > '{work}/sd.txt'", runs)
            row("P1 3 plain rules, big_crlf", p1, "three sd processes piped", sd, ">= 8 x faster", False)
        if shutil.which("perl"):
            perl = timed_shell(f"perl -Mutf8 -CSD -pe 's/甲/乙/g; s/乙/丙/g; s/hello/HELLO/g' "
                               f"'{crlf}' > '{work}/perl.txt'", runs)
            row("P1 3 plain rules, big_crlf", p1, "perl", perl, "(information)", False)

        gl = timed([BATCH, "--rules", glossary, crlf], runs)
        row("1000 plain rules, big_crlf", gl, "3 plain rules", p1, "(sub-linear)", True)
        # Three times as many rules that never occur: what each of them costs.
        glossary3 = os.path.join(work, "glossary3000.json")
        subprocess.run([sys.executable, os.path.join(ROOT, "bench", "make_glossary.py"), glossary3,
                        "3000"], check=True)
        gl3 = timed([BATCH, "--rules", glossary3, crlf], runs)
        row("3000 plain rules, big_crlf", gl3, "1000 plain rules", gl, "(sub-linear)", True)
        glossary100k = os.path.join(work, "glossary100000.json")
        subprocess.run([sys.executable, os.path.join(ROOT, "bench", "make_glossary.py"),
                        glossary100k, "100000"], check=True)
        gl100k = timed([BATCH, "--rules", glossary100k, crlf], max(1, runs // 2))
        row("100,000 plain rules, big_crlf", gl100k, "3 plain rules", p1, "<= 3 x", True)

        p2 = timed([BATCH, "--regex", "--rules", REGEX, crlf], runs)
        py2 = timed([sys.executable, PEER, "--regex", REGEX, crlf], max(1, runs // 2))
        row("P2 pattern rules, big_crlf", p2, "python peer", py2, ">= 25 x faster", False)

        # A conversion rule against OpenCC's own command-line tool on the same file.
        if shutil.which("opencc"):
            t2s_rules = os.path.join(work, "rules_t2s.json")  # not t2s.json: opencc looks there first
            with open(t2s_rules, "w", encoding="utf-8") as f:
                f.write('{"rules": [{"convert": "t2s"}]}')
            t2s = timed([BATCH, "--rules", t2s_rules, crlf], runs)
            tool = timed(["opencc", "-c", "t2s.json", "-i", crlf, "-o",
                          os.path.join(work, "opencc.txt")], runs)
            row("t2s conversion rule, big_crlf", t2s, "opencc -c t2s.json", tool, "<= 1.5 x", True)

        p3 = timed([BATCH, "--rules", PLAIN, gbk], runs)
        iconv = timed_shell(f"iconv -f GBK -t UTF-8 '{gbk}' > '{work}/iconv.txt'", runs)
        row("P3 3 plain rules, big_gbk", p3, "iconv -f GBK -t UTF-8", iconv, "<= 0.6 x", True)

        # The same text in GB18030 and in Big5 (its Simplified characters outside Big5 in
        # their Traditional forms), read in the encoding chosen.
        text = open(crlf, encoding="utf-8", newline="").read()
        traditional = str.maketrans({"们": "們", "时": "時", "间": "間", "标": "標", "题": "題"})
        for label, name, codec, content in (("GB18030", "gb18030", "gb18030", text),
                                            ("Big5", "big5", "big5", text.translate(traditional))):
            source = os.path.join(work, f"big_{name}.txt")
            with open(source, "w", encoding=codec, newline="") as f:
                f.write(content)
            ours = timed([BATCH, "--encoding", name, "--rules", PLAIN, source], runs)
            theirs = timed_shell(f"iconv -f {label.upper()} -t UTF-8 '{source}' > '{work}/iconv.txt'",
                                 runs)
            row(f"3 plain rules, big_{name}", ours, f"iconv -f {label.upper()} -t UTF-8", theirs,
                "<= 1 x", True)
        del text

        p4 = timed([BATCH, "--rules", PLAIN] + small, runs)
        cp_small = os.path.join(work, "cp_small")
        cp4 = timed_shell(f"mkdir '{cp_small}' && cp {quoted(small)} '{cp_small}'", runs)
        row("P4 2000 small files, fresh", p4, "cp into an empty folder", cp4, "<= 1.2 x", True)
        # Over existing copies: our copies from the run before, cp's files from its own.
        p4x = timed([BATCH, "--rules", PLAIN] + small, runs, fresh=False)
        cp4x = timed_shell(f"mkdir -p '{cp_small}' && cp {quoted(small)} '{cp_small}'", runs,
                           fresh=False)
        row("P4' 2000 small files, existing", p4x, "cp over existing files", cp4x, "<= 1.5 x",
            True)

        # The window's own run over the same files (the real window on a private Xvfb).
        if os.access(WINDOW_RUN, os.X_OK) and shutil.which("xvfb-run"):
            listing = os.path.join(work, "small_files.txt")
            with open(listing, "w", encoding="utf-8") as f:
                f.write("\n".join(small) + "\n")
            env = dict(os.environ, QUILLMERE_BENCH_LIST=listing, QUILLMERE_BENCH_RULES=PLAIN,
                       QUILLMERE_BENCH_RUNS=str(runs))
            out = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp",
                                  WINDOW_RUN], env=env, check=True, capture_output=True,
                                 text=True).stdout
            found = re.search(r"window run: ([0-9.]+)", out)
            if not found:
                sys.exit("window_run_bench printed no time:\n" + out)
            row("window run, 2000 small files", float(found.group(1)), "quillmere-batch (P4)", p4,
                "<= 1.2 x", True)

        rss = peak_rss_kib([BATCH, "--rules", PLAIN, crlf])
        rss_gl = peak_rss_kib([BATCH, "--rules", glossary, crlf])
        rss_100k = peak_rss_kib([BATCH, "--rules", glossary100k, crlf])

        print()
        print(f"{'case':32} {'quillmere':>10} {'peer':>24} {'peer s':>8} {'ratio':>8}  target")
        for name, ours, peer_name, peer, ratio, floor, target in rows:
            kind = "x peer" if floor else "x faster"
            print(f"{name:32} {ours:9.3f}s {peer_name:>24} {peer:7.3f}s {ratio:7.2f}{kind:>9}  {target}")
        print(f"{'P1 peak resident memory':32} {rss / 1024:8.1f} MiB, input {size / 2**20:.1f} MiB:"
              f" {rss * 1024 / size:.2f} x the input (target <= 1.1 x)")

        # The same as a table for the README.
        print()
        print(f"{time.strftime('%Y-%m-%d')}, {os.cpu_count()} cores, {args.mb} MiB corpus,"
              f" medians of {runs} runs, load average {os.getloadavg()[0]:.1f}:")
        print()
        print("| case | quillmere | peer | peer time | ratio | target |")
        print("|---|---|---|---|---|---|")
        for name, ours, peer_name, peer, ratio, floor, target in rows:
            how = f"{ratio:.2f} x its time" if floor else f"{ratio:.1f} x faster"
            print(f"| {name} | {ours * 1000:.0f} ms | {peer_name} | {peer * 1000:.0f} ms | {how}"
                  f" | {target} |")
        print(f"| peak memory, 3 plain rules | {rss / 1024:.1f} MiB | input | {size / 2**20:.1f} MiB"
              f" | {rss * 1024 / size:.2f} x | <= 1.1 x |")
        print(f"| peak memory, 1000 plain rules | {rss_gl / 1024:.1f} MiB | input |"
              f" {size / 2**20:.1f} MiB | {rss_gl * 1024 / size:.2f} x | |")
        print(f"| peak memory, 100,000 plain rules | {rss_100k / 1024:.1f} MiB | input |"
              f" {size / 2**20:.1f} MiB | {rss_100k * 1024 / size:.2f} x | (bounded) |")
    finally:
        if args.keep:
            print(f"corpus kept in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
