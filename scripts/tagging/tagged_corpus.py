#!/usr/bin/env python3
"""The training text of the tagger: open text in Debian run through Apertium's
disambiguating pipeline (lt-proc -w | cg-proc -w | apertium-tagger -g, the constraint
grammar and tagger model of apertium-cat-ita for Italian and apertium-eng-cat for English),
each token written as the reading the project's lexicon gives that analysis
(scripts/import/apertium.py): data/morph/<lang>-tagged.tsv.xz, compiled into the tagger's
model by `zeldict dm4 --tagged`.

The text: the prose of the Debian Developer's Reference (developers-reference,
developers-reference-it) and of the Debian Reference (debian-reference-en,
debian-reference-it), paragraphs in the other language left out, then the Italian fortunes
(fortunes-it) or the English ones (fortunes, fortunes-min), one cookie after another, up to
MAX_TOKENS (600,000). The
tagger's evaluation text (docs/eval/, the New Maintainers' Guide) is not part of it.

Two faults of the pipeline's choices are mended by rule before training (correct_teacher):
a capitalised word opening a sentence read as a name though it is a common word, and the
Italian "che" read as the relative pronoun where it is the conjunction. The first 3,200
words or so (the references' opening sentences) are corrected by hand
(data/morph/<lang>-tagged-hand.tsv) and count five times.

Lines: "form<TAB>lemma<TAB>category<TAB>description"; a word the analyser does not know
has an empty lemma, category and description; punctuation has the category "pun"; a blank
line ends a sentence.

Usage: scripts/tagging/tagged_corpus.py LANG [MAX_TOKENS] [OUTPUT]
"""
import collections
import glob
import gzip
import html.parser
import lzma
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "import"))
import apertium  # noqa: E402

APERTIUM = "/usr/share/apertium"
PIPELINES = {
    "it": ("apertium-cat-ita/ita-cat.automorf.bin", "apertium-cat-ita/ita-cat.rlx.bin",
           "apertium-cat-ita/ita-cat.prob"),
    "en": ("apertium-eng-cat/eng-cat.automorf.bin", "apertium-eng-cat/eng-cat.rlx.bin",
           "apertium-eng-cat/eng-cat.prob"),
}
PUNCTUATION_TAGS = {"sent", "cm", "lpar", "rpar", "lquot", "rquot", "guio", "apos", "punt",
                    "sym", "percent"}
TOKEN = re.compile(r"\^((?:\\.|[^$\\])*)\$")


def fortune_files(language):
    if language == "it":
        paths = glob.glob("/usr/share/games/fortunes/it/*")
    else:
        # The Italian cookies are linked in here too; the pictures are not text.
        paths = [p for p in glob.glob("/usr/share/games/fortunes/*")
                 if not os.path.islink(p) and not p.endswith(("art", "ascii-art"))]
    return sorted(p for p in paths if not p.endswith((".dat", ".u8")) and os.path.isfile(p))


DEVELOPERS_REFERENCE = {
    "it": "/usr/share/doc/developers-reference-it/docs/developers-reference.txt.gz",
    "en": "/usr/share/doc/developers-reference/docs/developers-reference.txt.gz"}
FUNCTION_WORDS = {"it": {"il", "la", "di", "che", "e", "un", "per", "non", "è", "del", "della"},
                  "en": {"the", "of", "and", "to", "is", "that", "for", "it", "with", "are"}}


def in_language(language, paragraph):
    """Whether a paragraph is written in the language rather than the other."""
    words = re.findall(r"\w+", paragraph.lower())
    other = "en" if language == "it" else "it"
    mine = sum(w in FUNCTION_WORDS[language] for w in words)
    return mine >= 2 and mine > sum(w in FUNCTION_WORDS[other] for w in words)


class Paragraphs(html.parser.HTMLParser):
    """The text of the <p> elements of an HTML page."""

    def __init__(self):
        super().__init__()
        self.depth, self.current, self.found = 0, [], []

    def handle_starttag(self, tag, attrs):
        if tag == "p":
            self.depth += 1

    def handle_endtag(self, tag):
        if tag == "p" and self.depth:
            self.depth -= 1
            self.found.append(" ".join("".join(self.current).split()))
            self.current = []

    def handle_data(self, data):
        if self.depth:
            self.current.append(data)


def reference_paragraphs(language):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import eval_text
    path = DEVELOPERS_REFERENCE[language]
    if os.path.exists(path):
        with gzip.open(path, "rt", encoding="utf-8") as f:
            yield from eval_text.paragraphs(f.read().splitlines())
    for page in sorted(glob.glob(f"/usr/share/debian-reference/*.{language}.html")):
        parser = Paragraphs()
        with open(page, encoding="utf-8") as f:
            parser.feed(f.read())
        yield from parser.found


def training_text(language):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import eval_text
    # The references first: their prose is nearest to what the program is used on.
    parts = [p for p in reference_paragraphs(language)
             if eval_text.is_prose(p) and in_language(language, p)]
    for path in fortune_files(language):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        # Cookies apart: a separator line ends a sentence.
        parts.append(re.sub(r"(?m)^%$", "\n", text))
    return "\n\n".join(parts)


def pipeline_command(language):
    morph, grammar, model = (f"{APERTIUM}/{p}" for p in PIPELINES[language])
    return (f"apertium-destxt | lt-proc -w '{morph}' | cg-proc -w '{grammar}' | "
            f"apertium-tagger -g -p '{model}'")


def tagged_tokens(language, text):
    """(surface form, analysis) for each token the pipeline gives, in order."""
    out = subprocess.run(["bash", "-c", pipeline_command(language)], input=text,
                         capture_output=True, text=True, check=True).stdout
    for match in TOKEN.finditer(out):
        body = match.group(1).replace("\\", "")
        surface, _, analysis = body.partition("/")
        yield surface, analysis


def lower_lemma(analysis):
    """One part of an analysis with its lemma in small letters, names and "I" kept."""
    lemma, _, tags = analysis.partition("<")
    if tags.startswith("np>") or lemma == "I":
        return analysis
    return lemma.lower() + "<" + tags


def corpus_lines(language, surface, analysis):
    """The corpus lines of one token, and whether it ends a sentence. English words written
    with an apostrophe ("don't", "John's") are cut there, as the analysis cuts text."""
    if analysis.startswith("*") or "<" not in analysis:
        return [f"{surface}\t\t\t"], False
    tags = re.findall(r"<([^>]*)>", analysis)
    if tags and tags[0] in PUNCTUATION_TAGS:
        return [f"{surface}\t\tpun\t"], tags[0] == "sent"
    if surface[:1].isupper():
        # Apertium writes the lemma of a capitalised word with its capitals ("Il", "DAL").
        analysis = "+".join(lower_lemma(part) for part in analysis.split("+"))
    if language == "en" and "'" in surface:
        left, _, right = surface.partition("'")
        parts = analysis.split("+")
        lines = [word_line(language, left, parts[0])] if left else []
        lines.append("'\t\tpun\t")
        if right:  # not the apostrophe of a plural possessive ("users'")
            lines.append(word_line(language, right, parts[-1]))
        return lines, False
    return [word_line(language, surface, analysis)], False


def word_line(language, surface, analysis):
    if analysis.startswith("'s<gen>") or analysis.startswith("<gen>"):
        return f"{surface}\t's\tsuf\tpossessive ending"
    reading = apertium.reading_of(language, analysis, surface)
    if reading is None:
        return f"{surface}\t\t\t"
    form, lemma, code, description = reading
    return f"{surface}\t{lemma}\t{code}\t{description}"


def sentences_of(lines):
    sentence = []
    for line in lines:
        if line:
            sentence.append(line.split("\t"))
        else:
            yield sentence
            sentence = []
    if sentence:
        yield sentence


def correct_teacher(language, lines):
    """Two faults of the pipeline's choices, mended by rule before training: a capitalised
    word opening a sentence read as a name although the word is common in small letters
    ("Che", "Nella"), and, in Italian, "che" read as the relative pronoun wherever it is the
    conjunction ("Si noti che", "dato che"): it is the relative only after a noun or a
    pronoun, or after a comma that follows one."""
    usual = collections.defaultdict(collections.Counter)
    for sentence in sentences_of(lines):
        for form, lemma, code, description in sentence:
            if form[:1].islower() and code not in ("", "pun"):
                usual[form][(lemma, code, description)] += 1
    corrected = []
    for sentence in sentences_of(lines):
        first = next((i for i, t in enumerate(sentence) if t[2] != "pun"), None)
        if first is not None:
            form, lemma, code, description = sentence[first]
            lower = form.lower()
            if code == "n" and lemma[:1].isupper() and sum(usual[lower].values()) >= 20:
                reading = usual[lower].most_common(1)[0][0]
                sentence[first] = [form, *reading]
        if language == "it":
            for i, token in enumerate(sentence):
                if token[0].lower() != "che" or token[1:3] != ["che", "pron"] or \
                        "relativo" not in token[3]:
                    continue
                before = sentence[i - 1] if i >= 1 else None
                if before and before[2] == "pun" and before[0] == "," and i >= 2:
                    before = sentence[i - 2]
                if before is None or before[2] not in ("n", "pron"):
                    sentence[i] = [token[0], "che", "conj", "congiunzione subordinativa"]
        corrected.extend("\t".join(t) for t in sentence)
        corrected.append("")
    return corrected


HAND_WEIGHT = 5


def with_hand_corrections(language, lines):
    """The first sentences as corrected by hand (data/morph/<lang>-tagged-hand.tsv) in place
    of the pipeline's, and counted HAND_WEIGHT times, so that the pipeline's systematic
    faults in technical prose weigh less; a word the judges changed without a description
    takes the lexicon's reading of it."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "morph",
                        f"{language}-tagged-hand.tsv")
    if not os.path.exists(path):
        return lines
    with open(path, encoding="utf-8") as f:
        hand = [line.rstrip("\n") for line in f if not line.startswith("#")]
    hand_sentences = [s for s in sentences_of(hand) if s]
    described = descriptions(language)
    fixed = []
    for sentence in hand_sentences:
        for token in sentence:
            token += [""] * (4 - len(token))
            if token[1] and token[2] not in ("", "pun") and not token[3]:
                token[3] = described.get((token[0].lower(), token[1], token[2]), "")
        fixed.append(sentence)
    ours = [s for s in sentences_of(lines) if s]
    for mine, theirs in zip(ours, fixed):
        if [t[0] for t in mine] != [t[0] for t in theirs]:
            sys.exit(f"{path}: the hand-corrected sentences are not the text's first ones "
                     f"({' '.join(t[0] for t in theirs)})")
    merged = fixed * HAND_WEIGHT + ours[len(fixed):]
    out = []
    for sentence in merged:
        out.extend("\t".join(t) for t in sentence)
        out.append("")
    return out


def descriptions(language):
    """(form, lemma, category) -> a description the lexicon gives that reading."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "morph",
                        f"{language}.tsv.xz")
    found = {}
    with lzma.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 4 and not line.startswith(("@", "#")):
                found.setdefault((fields[0], fields[1], fields[2]), fields[3])
    return found


def main():
    language = sys.argv[1]
    limit = int(sys.argv[2]) if len(sys.argv) > 2 else 600000
    output = sys.argv[3] if len(sys.argv) > 3 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "morph",
        f"{language}-tagged.tsv.xz")
    lines, count, sentence = [], 0, 0
    for surface, analysis in tagged_tokens(language, training_text(language)):
        if "\t" in surface or "\n" in surface or not surface.strip():
            continue
        more, ends = corpus_lines(language, surface.strip(), analysis)
        lines.extend(more)
        sentence += len(more)
        count += len(more)
        if ends or sentence >= 200:
            lines.append("")
            sentence = 0
            if count >= limit:
                break
    lines = correct_teacher(language, lines)
    lines = with_hand_corrections(language, lines)
    header = ("# Text tagged by Apertium's disambiguator, in the lexicon's readings: "
              "scripts/tagging/tagged_corpus.py.\n")
    with lzma.open(output, "wt", encoding="utf-8", preset=9) as f:
        f.write(header + "\n".join(lines) + "\n")
    print(f"{language}: {count} tokens, {sum(1 for l in lines if not l)} sentences -> {output}")


if __name__ == "__main__":
    main()
