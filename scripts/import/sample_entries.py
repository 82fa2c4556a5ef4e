#!/usr/bin/env python3
"""Draws the fixed samples judged by hand for docs/data.md from the shipped main
dictionary (data/main/norvel.xml.xz), as a reader sees its entries:

- translations: 200 translations shown in core entries and 200 shown in the other entries,
  per side, drawn by the smallest SHA-256 of a fixed seed, the group and the pair, so that
  the same data give the same sample and a small change moves only what it touches;
- first translations: the first translation of each of the 300 commonest headwords of
  each side (the core's first batch), to judge whether it is the headword's commonest
  sense.

Without verdicts, prints the sample to judge, one line each. With a verdicts file (lines
"kind<TAB>side<TAB>group<TAB>headword<TAB>translation<TAB>verdict[ remark]": kind "tr" with
verdict r right, p partly, w wrong; kind "first" with verdict y (the commonest sense) or n),
prints the tables and the judged sample in Markdown.

The translations were judged twice: on the sample of seed 37 before the core's second
editorial pass (which it helped to direct), then on a fresh sample of seed 38 after it
(docs/verdicts/).

Usage: scripts/import/sample_entries.py [--seed N] SAMPLE|FIRST [VERDICTS.tsv]
"""
import collections
import hashlib
import lzma
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import core  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SHIPPED = os.path.join(ROOT, "data", "main", "norvel.xml.xz")
CORE = os.path.join(ROOT, "data", "main", "core")
SEED = 38
PER_GROUP = 200
COMMONEST = 300
VERDICTS = {"r": "right", "p": "partly", "w": "wrong"}


def text(element):
    return "".join(element.itertext()).strip() if element is not None else ""


def shown_translations(entry):
    """(sense label, translation) of every translation an entry shows, in order."""
    for sense in entry.findall("s"):
        label = " ".join(x for x in (text(sense.find("pos")), text(sense.find("ind"))) if x)
        for tr in sense.findall("tr"):
            yield label, tr.text


def read_entries():
    """side -> [(headword, [(label, translation)])] of the shipped source."""
    out = collections.defaultdict(list)
    with lzma.open(SHIPPED) as f:
        for _, language in ET.iterparse(f, events=("end",)):
            if language.tag == "language":
                for entry in language.iter("entry"):
                    out[language.get("code")].append(
                        (entry.get("headword"), list(shown_translations(entry))))
    return out


def draw_key(*fields):
    return hashlib.sha256("\t".join(str(f) for f in (SEED,) + fields).encode("utf-8")).hexdigest()


def translation_sample():
    authored = core.read_core(CORE)
    rows = []
    for side, entries in sorted(read_entries().items()):
        groups = collections.defaultdict(list)
        for headword, translations in entries:
            written = authored[side].get(headword)
            group = "core" if written and not written.skipped else "outside"
            # A translation given in two senses is judged once, with the first.
            first_label = {}
            for label, t in translations:
                first_label.setdefault(t, label)
            groups[group] += [(headword, t, label) for t, label in first_label.items()]
        for group in ("core", "outside"):
            drawn = sorted(groups[group], key=lambda row: draw_key(side, group, row[0], row[1]))
            rows += [("tr", side, group) + row for row in drawn[:PER_GROUP]]
            groups[group] = len(groups[group])
        rows.append(("size", side, groups))
    return rows


def first_sample():
    authored = core.read_core(CORE)
    rows = []
    for side in ("it", "en"):
        ranked = sorted(authored[side].values(), key=lambda e: e.rank)
        for entry in [e for e in ranked if not e.skipped][:COMMONEST]:
            sense = entry.senses[0]
            label = " ".join(x for x in (sense.category, sense.indicator) if x)
            rows.append(("first", side, "commonest", entry.headword, sense.translations[0], label))
    return rows


def read_verdicts(path):
    verdicts = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                kind, side, group, headword, translation, verdict = line.rstrip("\n").split("\t")
                verdicts[(kind, side, group, headword, translation)] = verdict.split(" ", 1)
    return verdicts


def report(rows, verdicts):
    judged = [(row, verdicts.get(row[:5])) for row in rows if row[0] != "size"]
    unjudged = [row for row, verdict in judged if verdict is None]
    if unjudged:
        for row in unjudged:
            print("\t".join(row))
        sys.exit(f"{len(unjudged)} lines of the sample have no verdict")
    counts = collections.defaultdict(collections.Counter)
    for row, verdict in judged:
        counts[(row[1], row[2])][verdict[0]] += 1
    sizes = {row[1]: row[2] for row in rows if row[0] == "size"}
    if rows[0][0] == "tr":
        print("| Side | Group | Translations | Sampled | Right | Partly | Wrong |")
        print("|---|---|---|---|---|---|---|")
        for (side, group), c in counts.items():
            n = sum(c.values())
            cells = [f"{c[v]} ({100.0 * c[v] / n:.1f}%)" for v in VERDICTS]
            print(f"| {side} | {group} | {sizes[side][group]:,} | {n} | " + " | ".join(cells) + " |")
    else:
        print("| Side | Headwords | First translation is the commonest sense |")
        print("|---|---|---|")
        for (side, _), c in counts.items():
            n = sum(c.values())
            print(f"| {side} | {n} | {c['y']} ({100.0 * c['y'] / n:.1f}%) |")
    print()
    print("| # | Side | Group | Headword | Sense | Translation | Verdict |")
    print("|---|---|---|---|---|---|---|")
    for n, (row, verdict) in enumerate(judged, 1):
        remark = f" ({verdict[1]})" if len(verdict) > 1 else ""
        word = VERDICTS.get(verdict[0], {"y": "yes", "n": "no"}.get(verdict[0], verdict[0]))
        print(f"| {n} | {row[1]} | {row[2]} | {row[3]} | {row[5]} | {row[4]} | {word}{remark} |")


def main():
    global SEED
    args = sys.argv[1:]
    if args[:1] == ["--seed"] and len(args) > 1:
        SEED, args = int(args[1]), args[2:]
    if not args or args[0] not in ("SAMPLE", "FIRST"):
        sys.exit(__doc__)
    rows = translation_sample() if args[0] == "SAMPLE" else first_sample()
    if len(args) < 2:
        for row in rows:
            if row[0] != "size":
                print("\t".join(row))
        return
    report(rows, read_verdicts(args[1]))


if __name__ == "__main__":
    main()
