#!/usr/bin/env python3
"""Norvel's authored core: the entries of the commonest headwords of each side, written
and reviewed by hand, in data/main/core/<side>-<first>-<last>.tsv (one batch per file;
docs/core-source.md describes the lines). The importer builds each core headword's entry
from these lines alone, after everything else: what the other sources give for it is
replaced.

Run as a script, checks the batches and prints what they hold:

    scripts/import/core.py [data/main/core]
"""
import collections
import glob
import os
import re
import sys

CATEGORIES = ("n", "v", "adj", "adv", "pre", "pron", "conj", "inte", "art")
KINDS = {"pr": 1, "s": 3, "ex": 2, "ph": 2, "skip": 1}


class CoreError(Exception):
    pass


class Sense:
    def __init__(self, category, indicator, translations):
        self.category = category
        self.indicator = indicator
        self.translations = translations
        self.examples = []  # (text, translation)


class Entry:
    def __init__(self, side, headword, rank):
        self.side = side
        self.headword = headword
        self.rank = rank
        self.pron = ""
        self.senses = []
        self.phrases = []  # (phrase, [translations])
        self.skipped = ""

    def categories(self):
        return list(dict.fromkeys(s.category for s in self.senses))


def split_translations(text, where):
    items = [t.strip() for t in text.split(",")]
    if not items or any(not t for t in items):
        raise CoreError(f"{where}: an empty translation")
    for t in items:
        if re.search(r"[()\[\]{}<>/=|;\"]", t):
            raise CoreError(f"{where}: a translation holds a bracket or a mark: {t!r}")
    if len(set(t.lower() for t in items)) != len(items):
        raise CoreError(f"{where}: a translation given twice")
    return items


def batch_side(path):
    name = os.path.basename(path)
    match = re.fullmatch(r"(it|en)-(\d{4})-(\d{4})\.tsv", name)
    if not match:
        raise CoreError(f"{path}: a batch is named <it|en>-<first>-<last>.tsv")
    return match.group(1)


def read_batch(path):
    """The entries of one batch, in the order written."""
    side = batch_side(path)
    entries = collections.OrderedDict()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            where = f"{path}:{number}"
            fields = line.split("\t")
            if len(fields) < 2 or fields[1] not in KINDS:
                raise CoreError(f"{where}: expected a headword and one of {', '.join(KINDS)}")
            headword, kind, rest = fields[0].strip(), fields[1], fields[2:]
            if len(rest) != KINDS[kind]:
                raise CoreError(f"{where}: '{kind}' takes {KINDS[kind]} field(s) after it")
            if not headword or headword != fields[0]:
                raise CoreError(f"{where}: a headword with blanks around it")
            entry = entries.get(headword)
            if entry is None:
                entry = entries[headword] = Entry(side, headword, len(entries))
            read_line(entry, kind, rest, where)
    for entry in entries.values():
        if not entry.skipped and not entry.senses:
            raise CoreError(f"{path}: {entry.headword} has no sense")
    return entries


def read_line(entry, kind, rest, where):
    if entry.skipped and kind != "skip":
        raise CoreError(f"{where}: {entry.headword} is skipped and has lines too")
    if kind == "skip":
        if entry.senses or entry.phrases or not rest[0].strip():
            raise CoreError(f"{where}: a skip line needs a reason and nothing else "
                            "for the headword")
        entry.skipped = rest[0].strip()
    elif kind == "pr":
        pron = rest[0].strip()
        if not pron or re.search(r"[/\[\]]", pron) or entry.pron:
            raise CoreError(f"{where}: one pronunciation, written without slashes or brackets")
        entry.pron = pron
    elif kind == "s":
        category, indicator, translations = rest
        if category not in CATEGORIES:
            raise CoreError(f"{where}: unknown part of speech {category!r}")
        entry.senses.append(Sense(category, indicator.strip(),
                                  split_translations(translations, where)))
    elif kind == "ex":
        if not entry.senses:
            raise CoreError(f"{where}: an example comes after the sense it shows")
        text, translation = (r.strip() for r in rest)
        if not text or not translation:
            raise CoreError(f"{where}: an example needs its text and its translation")
        entry.senses[-1].examples.append((text, translation))
    elif kind == "ph":
        phrase = rest[0].strip()
        if not phrase:
            raise CoreError(f"{where}: an empty phrase")
        entry.phrases.append((phrase, split_translations(rest[1], where)))


def read_core(folder):
    """side -> headword -> Entry, over every batch of the folder; a headword in two
    batches of one side is an error."""
    core = {"it": {}, "en": {}}
    for path in sorted(glob.glob(os.path.join(folder, "*.tsv"))):
        for headword, entry in read_batch(path).items():
            if headword in core[entry.side]:
                raise CoreError(f"{path}: {headword} is already in another batch")
            # The batches are named by rank: the place of a headword on its side.
            entry.rank = len(core[entry.side])
            core[entry.side][headword] = entry
    return core


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data/main/core"
    try:
        core = read_core(folder)
    except CoreError as error:
        sys.exit(f"core.py: {error}")
    for side, entries in core.items():
        written = [e for e in entries.values() if not e.skipped]
        print(f"{side}: {len(written)} entries ({len(entries) - len(written)} skipped), "
              f"{sum(len(e.senses) for e in written)} senses, "
              f"{sum(len(s.examples) for e in written for s in e.senses)} examples, "
              f"{sum(len(e.phrases) for e in written)} phrases, "
              f"{sum(1 for e in written if e.pron)} pronunciations")


if __name__ == "__main__":
    main()
