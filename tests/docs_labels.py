#!/usr/bin/env python3
"""The README and the user guide name every menu command, tool, notice and
question by its English label, as po/en.po gives it and the English screens
show it, with the Korean original in brackets:

    Save (저장하기)    "Could not save." (저장하지 못했습니다.)
    "Ctrl+Z can undo this." / "Delete this tile?" (복구할수 없습니다. / 이번 타일을 지울까요?)

    tests/docs_labels.py ROOT

One line for each label a document lacks; status 1 when there is any."""
import re
import sys

ROOT = sys.argv[1]

MENU = ["도움말", "끝내기", "제작팀", "새작업", "저장하기", "불러오기", "다음타일", "이전타일",
        "복사하기", "붙여넣기", "90도 회전", "RGB 최적화", "타일삭제", "타일삽입", "그림자",
        "미리보기", "타일도배", "RGBEDIT", "Pcx 파일", "Bmp 파일"]
TOOLS = ["점", "선", "사각", "채운사각", "색추출"]
# Quoted where the screen shows them as a sentence of their own.
NOTICES = ["저장하지 못했습니다.", "불러오지 못했습니다.", "타일 수가 틀립니다.", "같은이름이 여럿입니다",
           "그림을 열 수 없습니다", "그림을 읽지 못합니다", "최적화정도(1~99)"]
QUESTIONS = [("다음 타일은 없습니다.", "다음 타일을 만들까요?"), ("복구할수 없습니다.", "이번 타일을 지울까요?"),
             ("파일이 바뀌었습니다.", "그래도 덮어쓸까요?")]


def catalogue(path):
    entries, msgid = {}, None
    for line in open(path, encoding="utf-8"):
        m = re.match(r'^(msgid|msgstr) "(.*)"$', line.rstrip("\n"))
        if not m:
            continue
        text = m.group(2).replace('\\"', '"').replace("\\\\", "\\")
        if m.group(1) == "msgid":
            msgid = text
        elif msgid:
            entries[msgid] = text
    return entries


def flat(text):
    # Lines run on, table cells and markup aside.
    return re.sub(r"\s+", " ", text.replace("**", "").replace("`", ""))


en = catalogue(f"{ROOT}/po/en.po")
wanted = []
for ko in MENU + TOOLS:
    wanted.append((f"{en[ko]} ({ko}", re.escape(en[ko]) + r" \(" + re.escape(ko) + r"[):,]"))
for ko in NOTICES:
    wanted.append((f'"{en[ko]}" ({ko})', re.escape(f'"{en[ko]}" ({ko})')))
for a, b in QUESTIONS:
    shown = f'"{en[a]}" / "{en[b]}" ({a} / {b})'
    wanted.append((shown, re.escape(shown)))

faults = 0
for doc in ("README.md", "docs/USER-GUIDE.md"):
    text = flat(open(f"{ROOT}/{doc}", encoding="utf-8").read())
    for shown, pattern in wanted:
        if not re.search(pattern, text):
            print(f"{doc} does not name {shown}")
            faults += 1
print(f"{len(wanted)} labels in 2 documents: {'FAULTS above' if faults else 'all named in English with the Korean'}")
sys.exit(1 if faults else 0)
