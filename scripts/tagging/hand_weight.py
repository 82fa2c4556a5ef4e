#!/usr/bin/env python3
"""How much the words corrected by hand should weigh in the tagger's training text, measured
on a development set cut from them: the last part of data/morph/<lang>-tagged-hand.tsv
(its last LAST sentences) is left out of training and scored (scripts/tagging/score.py's
rules), with the other hand-corrected sentences counted WEIGHT times before the pipeline's
text. The evaluation sets of docs/eval/ are not used.

Each weight's model is trained with `zeldict tagger` in place of the build's installed
model, which is put back at the end.

Usage: scripts/tagging/hand_weight.py LANG LAST WEIGHT... (NORVEL_BUILD_DIR: the build,
build/release by default)
"""
import lzma
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "import"))
import score  # noqa: E402
from tagged_corpus import HAND_WEIGHT, sentences_of  # noqa: E402

DATA = os.path.join(HERE, "..", "..", "data", "morph")


def sentences(lines):
    """The sentences of a tagged text, each token's four fields padded."""
    return [[(token + ["", "", ""])[:4] for token in sentence]
            for sentence in sentences_of(line for line in lines if not line.startswith("#"))
            if sentence]


def development_gold(dev):
    """The scorer's sentences: the words with a lemma and a category (no signs)."""
    gold = []
    for sentence in dev:
        words = [(t[0], t[1], t[2], "") for t in sentence if t[1] and t[2] not in ("", "pun")]
        if words:
            gold.append((" ".join(t[0] for t in sentence), words))
    return gold


def main():
    language, last, weights = sys.argv[1], int(sys.argv[2]), [int(w) for w in sys.argv[3:]]
    build = os.environ.get("NORVEL_BUILD_DIR", "build/release")
    with open(os.path.join(DATA, f"{language}-tagged-hand.tsv"), encoding="utf-8") as f:
        hand = sentences(f.read().split("\n"))
    with lzma.open(os.path.join(DATA, f"{language}-tagged.tsv.xz"), "rt", encoding="utf-8") as f:
        tagged = sentences(f.read().split("\n"))
    # The training text holds the hand-corrected sentences HAND_WEIGHT times, then the rest.
    rest = tagged[HAND_WEIGHT * len(hand):]
    train, dev = hand[:-last], hand[-last:]
    gold = development_gold(dev)
    description = os.path.join(build, "share", "norvel", f"morph-{language}", f"dm4{language}.dm4")
    model = description[:-len(".dm4")] + "_tag.kv0"
    nvlook = os.path.join(build, "bin", "nvlook")
    with tempfile.TemporaryDirectory() as work:
        shutil.copy(model, os.path.join(work, "installed"))
        try:
            for weight in weights:
                corpus = os.path.join(work, f"weight-{weight}.tsv")
                with open(corpus, "w", encoding="utf-8") as f:
                    for sentence in train * weight + rest:
                        f.write("\n".join("\t".join(t) for t in sentence) + "\n\n")
                subprocess.run([os.path.join(build, "bin", "zeldict"), "tagger", corpus,
                                description], check=True, capture_output=True)
                readings = {"norvel": score.norvel_readings(language, gold, nvlook)}
                words, totals = score.score(language, gold, readings, None)
                lemma, both = totals["norvel"]
                print(f"{language} weight {weight}: {words} words, "
                      f"lemma {100 * lemma / words:.1f}%, "
                      f"lemma and category {100 * both / words:.1f}%", flush=True)
        finally:
            shutil.copy(os.path.join(work, "installed"), model)


if __name__ == "__main__":
    main()
