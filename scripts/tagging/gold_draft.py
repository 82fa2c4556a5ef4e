#!/usr/bin/env python3
"""A draft of an evaluation set for the judges: each word of each line of the text with
the readings the analyser gives it, the first one written as the draft's verdict. The judge
corrects the lemma and category columns to what the word is in its sentence and names the
fixed expression a word belongs to (see docs/eval/README.md).

Usage: scripts/tagging/gold_draft.py LANG TEXT > DRAFT.tsv (NORVEL_BUILD_DIR: the build)
"""
import sys

from nvlook_readings import analyse_lines, nvlook_path


def rows(language, text_lines, nvlook):
    for line, words in zip(text_lines, analyse_lines(language, text_lines, nvlook)):
        yield f"# {line}"
        for word in words:
            readings = word["readings"]
            first = readings[0] if readings else {"lemma": "", "category": ""}
            others = " | ".join(f"{r['lemma']} [{r['category']}]" for r in readings)
            if " " in word["form"]:
                # A fixed expression the analyser found: each of its words on a line.
                for part in word["form"].split(" "):
                    yield "\t".join([part, "", "", first["lemma"], "unit: " + others])
                continue
            yield "\t".join([word["form"], first["lemma"], first["category"], "", others])
        yield ""


def main():
    language, text = sys.argv[1], sys.argv[2]
    with open(text, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f if line.strip()]
    print("# form\tlemma\tcategory\tunit\tthe analyser's readings (not part of the verdict)")
    for row in rows(language, lines, nvlook_path()):
        print(row)


if __name__ == "__main__":
    main()
