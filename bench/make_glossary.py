#!/usr/bin/env python3
"""A glossary as a plain rule set: many Chinese and English terms, each replaced by the
preferred form. Most of the terms never occur in the benchmark corpus; a few do (its
common words), so that the run does some replacing as well as a lot of looking.

usage: bench/make_glossary.py OUT.json [RULES]   (default 1000 rules)
"""
import json, random, sys

# Terms of a software manual, none of them in the corpus.
ZH_PARTS = ["数据", "服务", "接口", "网络", "存储", "文件", "目录", "窗口", "菜单", "按钮",
            "字体", "编码", "格式", "模板", "规则", "替换", "查找", "批量", "转换", "输出",
            "输入", "设置", "选项", "帮助", "用户", "密码", "账号", "权限", "日志", "错误",
            "警告", "版本", "更新", "安装", "卸载", "备份", "恢复", "缓存", "内存", "磁盘",
            "进程", "线程", "任务", "队列", "索引", "查询", "报表", "图表", "打印", "预览"]
ZH_PREFERRED = {"数据": "资料", "服务": "服务", "接口": "界面", "网络": "网路", "存储": "储存",
                "文件": "档案", "目录": "资料夹", "窗口": "视窗", "菜单": "选单", "按钮": "按键"}
EN_PARTS = ["data", "base", "file", "name", "path", "user", "work", "space", "time", "stamp",
            "key", "board", "back", "up", "log", "in", "out", "put", "set", "ting", "web",
            "site", "down", "load", "line", "break", "short", "cut", "tool", "bar"]
# Terms the corpus holds, with what a glossary would make of them.
OCCURRING = [("城市", "都市"), ("河流", "江河"), ("时间", "时光"), ("world", "World"),
             ("他们", "她们"), ("foo bar", "foobar")]


def preferred(parts):
    return "".join(ZH_PREFERRED.get(p, p) for p in parts)


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    rnd = random.Random(1000)
    rules, seen = [], set()
    occurring = {pos: rule for pos, rule in zip(range(7, count, count // len(OCCURRING) + 1),
                                                 OCCURRING)}
    while len(rules) < count:
        if len(rules) in occurring:
            find, replace = occurring[len(rules)]
        elif rnd.random() < 0.7:
            parts = rnd.sample(ZH_PARTS, rnd.choice((2, 2, 3)))
            find = "".join(parts)
            replace = preferred(parts) if preferred(parts) != find else "「" + find + "」"
        else:
            parts = rnd.sample(EN_PARTS, 2)
            find = " ".join(parts)
            replace = "".join(parts)
        if find in seen:
            continue
        seen.add(find)
        rules.append({"find": find, "replace": replace})
    with open(out, "w", encoding="utf-8") as f:
        json.dump({"rules": rules}, f, ensure_ascii=False)


if __name__ == "__main__":
    main()
