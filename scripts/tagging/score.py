#!/usr/bin/env python3
"""Scores the first reading of every word of the hand-judged evaluation sets
(docs/eval/<lang>-maint-guide.tsv, docs/eval/README.md): Norvel's analysis as nvlook gives
it, and beside it Apertium's disambiguating pipeline (lt-proc -w | cg-proc -w |
apertium-tagger -g) with its analyses written as the lexicon's readings
(scripts/import/apertium.py).

A word is right in lemma when the first reading's lemma is the judged one, and right in
lemma and part of speech when its category is too. A word the analyser does not know, or
knows only as a word of the other language or an address (a reading without a category),
is read as a noun (or an abbreviation: the reader is shown no category) named by itself, a
number as a numeral (adj). A word read inside a
multi-word unit is right when the judges put one of the unit's words in that unit, or in
an expression the unit holds or is held by ("fare riferimento a" read where the judges
wrote "fare riferimento"), or when it covers exactly the words the judges put in one
expression: the judges wrote an expression in its dictionary form, and the unit may be a
headword of another of its forms ("by yourself", "da soli" where they wrote "by oneself",
"da solo"). "should", "would", "could",
"might" and "people" count as the lemmas the lexicon gives them (shall, will, can, may,
person).

Usage: scripts/tagging/score.py LANG [--errors FILE] [--no-apertium]
(NORVEL_BUILD_DIR: the build whose nvlook and sample installation are scored)
"""
import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "import"))
import apertium  # noqa: E402
from nvlook_readings import analyse_lines, nvlook_path  # noqa: E402
from tagged_corpus import PIPELINES, APERTIUM, PUNCTUATION_TAGS, TOKEN, lower_lemma  # noqa: E402

SAME_LEMMA = {"should": "shall", "would": "will", "could": "can", "might": "may",
              "people": "person"}


def read_gold(path):
    """[(sentence, [(form, lemma, category, unit)])]"""
    sentences = []
    for line in open(path, encoding="utf-8").read().split("\n"):
        if line.startswith("# form"):
            continue
        if line.startswith("# "):
            sentences.append((line[2:], []))
        elif line.strip():
            fields = (line.split("\t") + ["", "", "", ""])[:4]
            sentences[-1][1].append(tuple(fields))
    return sentences


def spans(sentence, forms):
    """The start and end of each form in the sentence, searched from left to right."""
    result, at = [], 0
    for form in forms:
        found = sentence.find(form, at)
        if found < 0:
            found = sentence.lower().find(form.lower(), at)
        if found < 0:
            result.append(None)
            continue
        result.append((found, found + len(form)))
        at = found + len(form)
    return result


def norm(lemma):
    lemma = lemma.strip()
    return SAME_LEMMA.get(lemma.lower(), lemma.lower())


def contains(longer, shorter):
    return bool(shorter) and f" {norm(shorter)} " in f" {norm(longer)} "


def unit_fits(unit_lemma, units_of_covered_words):
    """Whether a unit the system read over some words is the expression the judges named
    there, or holds it with a word more ("fare riferimento a" for "fare riferimento")."""
    return any(contains(unit_lemma, u) or contains(u, unit_lemma)
               for u in units_of_covered_words)


def same_words(units_of_covered_words, unit_before, unit_after):
    """Whether the words a unit covers are exactly the words of one expression the judges
    named: all of them in it, and the words on either side outside it."""
    named = set(units_of_covered_words)
    if len(named) != 1 or "" in named:
        return False
    return unit_before not in named and unit_after not in named


def judge(gold_word, reading, unit_lemma, unit_right=False):
    """(lemma right, lemma and category right) of a system's reading of one gold word."""
    form, lemma, category, unit = gold_word
    if unit_lemma is not None:
        return unit_right, unit_right
    if reading is None or not reading[1]:  # unknown: a noun (or numeral) named by itself
        right = norm(lemma) == norm(reading[0] if reading and reading[0] else form)
        shown = ("adj",) if re.fullmatch(r"[\d.,]+", form) else ("n", "abbr")
        return right, right and category in shown
    right = norm(reading[0]) == norm(lemma)
    return right, right and reading[1] == category


def norvel_readings(language, sentences, nvlook):
    """For each sentence, a list of (start, end, (lemma, category) or None, unit lemma)."""
    out = []
    for (sentence, _), words in zip(sentences,
                                    analyse_lines(language, [s for s, _ in sentences], nvlook)):
        items = []
        for word, span in zip(words, spans(sentence, [w["form"] for w in words])):
            if span is None:
                continue
            first = word["readings"][0] if word["readings"] else None
            reading = (first["lemma"], first["category"]) if first else None
            unit = first["lemma"] if first and " " in word["form"].strip() else None
            items.append((span[0], span[1], reading, unit))
        out.append(items)
    return out


def apertium_readings(language, sentences):
    morph, grammar, model = (f"{APERTIUM}/{p}" for p in PIPELINES[language])
    command = (f"apertium-destxt | lt-proc -w '{morph}' | cg-proc -w '{grammar}' | "
               f"apertium-tagger -g -p '{model}'")
    out = []
    for sentence, _ in sentences:
        text = subprocess.run(["bash", "-c", command], input=sentence + "\n",
                              capture_output=True, text=True, check=True).stdout
        tokens = []
        for match in TOKEN.finditer(text):
            surface, _, analysis = match.group(1).replace("\\", "").partition("/")
            tokens.append((surface, analysis))
        items = []
        for (surface, analysis), span in zip(tokens, spans(sentence, [t[0] for t in tokens])):
            if span is None:
                continue
            items.append((span[0], span[1], surface, analysis))
        out.append(items)
    return out


def apertium_reading(language, surface, analysis, part):
    """(lemma, category) of one part of an Apertium analysis, None when unknown, "pun"."""
    if analysis.startswith("*") or "<" not in analysis:
        return None
    parts = analysis.split("+")
    # A word written with the article or a pronoun is read as the lexicon reads it; the
    # parts of "don't" are the words the text is cut into.
    if len(parts) > 1:
        joined = apertium.reading_of(language, "+".join(lower_lemma(p) for p in parts), surface)
        if joined is None:
            parts = [parts[min(part, len(parts) - 1)]]
        else:
            return joined[1], joined[2]
    tags = re.findall(r"<([^>]*)>", parts[0])
    if tags and tags[0] in PUNCTUATION_TAGS:
        return "", "pun"
    if tags and tags[0] == "gen":
        return "'s", "suf"
    reading = apertium.reading_of(language, lower_lemma(parts[0]) if surface[:1].isupper()
                                  else parts[0], surface)
    if reading is None:
        lemma = parts[0][:parts[0].index("<")]
        return lemma, tags[0] if tags else ""
    return reading[1], reading[2]


def score(language, sentences, systems, errors):
    totals = {name: [0, 0] for name in systems}
    words = 0
    for index, (sentence, gold) in enumerate(sentences):
        gold_spans = spans(sentence, [g[0] for g in gold])
        for gold_word, span in zip(gold, gold_spans):
            words += 1
            for name, readings in systems.items():
                verdict = (False, False)
                shown = "-"
                if span is not None:
                    covering = [it for it in readings[index]
                                if it[0] <= span[0] < it[1]]
                    if covering:
                        start, end, reading, unit = covering[0]
                        inside = [k for k, sp in enumerate(gold_spans)
                                  if sp and start <= sp[0] < end]
                        covered = [gold[k][3] for k in inside]
                        before = gold[inside[0] - 1][3] if inside and inside[0] > 0 else ""
                        after = gold[inside[-1] + 1][3] if inside and \
                            inside[-1] + 1 < len(gold) else ""
                        if name == "apertium":
                            surface, analysis = reading, unit
                            part = sum(1 for s in gold_spans
                                       if s and start <= s[0] < span[0])
                            reading = apertium_reading(language, surface, analysis, part)
                            unit = reading[0] if reading and " " in surface else None
                        verdict = judge(gold_word, reading, unit, unit is not None and (
                            unit_fits(unit, covered) or same_words(covered, before, after)))
                        shown = f"{unit} (unit)" if unit else (
                            f"{reading[0]} [{reading[1]}]" if reading else "unknown")
                totals[name][0] += verdict[0]
                totals[name][1] += verdict[1]
                if errors is not None and not verdict[1]:
                    errors.write("\t".join([name, gold_word[0], gold_word[1], gold_word[2],
                                            gold_word[3], shown, sentence]) + "\n")
    return words, totals


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("language")
    parser.add_argument("--errors")
    parser.add_argument("--no-apertium", action="store_true")
    arguments = parser.parse_args()
    language = arguments.language
    gold = read_gold(os.path.join(HERE, "..", "..", "docs", "eval", f"{language}-maint-guide.tsv"))
    systems = {"norvel": norvel_readings(language, gold, nvlook_path())}
    if not arguments.no_apertium:
        systems["apertium"] = apertium_readings(language, gold)
    errors = open(arguments.errors, "w", encoding="utf-8") if arguments.errors else None
    words, totals = score(language, gold, systems, errors)
    print(f"{language}: {words} words")
    for name, (lemma, both) in totals.items():
        print(f"  {name:9} lemma {lemma} ({100 * lemma / words:.1f}%)   "
              f"lemma and category {both} ({100 * both / words:.1f}%)")


if __name__ == "__main__":
    main()
