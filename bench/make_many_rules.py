#!/usr/bin/env python3
"""Writes a rule file of N rules for the many-rules cases of the benchmark
(bench/many_rules.py).

usage: bench/make_many_rules.py KIND N OUT.json
KIND: plain       distinct terms, none of whose replace texts overlaps a later find text
      overlapping every replace text ends as every later find text starts
      pattern     distinct regular expressions (a word and a digit class)
The rule file is written compactly, one rule a line.
"""
import json, sys


def rules(kind, n):
    for i in range(n):
        if kind == "plain":
            yield "词条%d号" % i, "术语%d" % i
        elif kind == "overlapping":
            yield "重叠%d段" % i, "替换文本%d重叠" % i
        elif kind == "pattern":
            yield "模式%d\\d+" % i, "结果%d" % i
        else:
            sys.exit("unknown kind " + kind)


def write_rule_file(kind, n, out):
    with open(out, "w", encoding="utf-8") as f:
        f.write('{"rules": [\n')
        for i, (find, replace) in enumerate(rules(kind, n)):
            f.write(("," if i else "") + json.dumps({"find": find, "replace": replace},
                                                    ensure_ascii=False) + "\n")
        f.write("]}\n")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    write_rule_file(sys.argv[1], int(sys.argv[2]), sys.argv[3])


if __name__ == "__main__":
    main()
