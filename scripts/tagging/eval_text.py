#!/usr/bin/env python3
"""The text of the tagger's evaluation sets: the prose of the New Maintainers' Guide
(Debian packages maint-guide and maint-guide-it), from its section 1.1 on, paragraphs
joined and cut into sentences, until WORDS words. Lines of commands, file listings and
headings are left out. One sentence per line on the output.

Usage: scripts/tagging/eval_text.py LANG [WORDS] > docs/eval/LANG-maint-guide.txt
"""
import gzip
import re
import sys

GUIDES = {"it": "/usr/share/doc/maint-guide-it/maint-guide.it.txt.gz",
          "en": "/usr/share/doc/maint-guide/maint-guide.en.txt.gz"}
START = "1.1.\u00a0"


def paragraphs(lines):
    """Paragraphs of prose: runs of indented lines, list markers removed."""
    current = []
    for line in lines:
        line = line.replace("\u00a0", " ")
        stripped = line.strip()
        if not stripped:
            if current:
                yield " ".join(current)
            current = []
            continue
        if not line.startswith(" "):  # a heading
            if current:
                yield " ".join(current)
            current = []
            continue
        current.append(re.sub(r"^[*+o-] ", "", stripped))
    if current:
        yield " ".join(current)


def is_prose(paragraph):
    words = paragraph.split()
    if len(words) < 4 or paragraph.startswith(("$", "#", "<", "[")):
        return False
    odd = sum(1 for w in words if re.search(r"[/=_{}|<>$~]|^-|\.\w+\.|\(\d+\)", w))
    return odd <= len(words) // 8 and paragraph.rstrip()[-1:] in ".:;!?)"


def sentences(paragraph):
    for part in re.split(r"(?<=[.!?])\s+(?=[A-ZÀ-Ý\"'])", paragraph):
        if len(part.split()) >= 3:
            yield part


def main():
    language = sys.argv[1]
    limit = int(sys.argv[2]) if len(sys.argv) > 2 else 1700
    with gzip.open(GUIDES[language], "rt", encoding="utf-8") as guide:
        lines = guide.read().splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith(START))
    count = 0
    for paragraph in paragraphs(lines[start:]):
        if not is_prose(paragraph):
            continue
        for sentence in sentences(paragraph):
            print(sentence)
            count += len(re.findall(r"\w+", sentence))
        if count >= limit:
            break


if __name__ == "__main__":
    main()
