"""Which of Apertium's proper names are names of the language's text.

A language pair's analyser carries the names of the other language's text: the Italian
analyser of apertium-cat-ita holds Catalan surnames ("Moar", "Marró", "Morà"), the English
one of apertium-eng-cat as many ("Moar", "Ramo"). A name is kept where the language's
spelling dictionary (hunspell's it_IT, en_US) knows it; of the others, those whose spelling
or origin says they belong to another language go, by the rules below, each with the
count scripts/import/apertium.py prints.
"""
import os
import string
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sources  # noqa: E402

HUNSPELL = "/usr/share/hunspell"
# Apertium's kinds of the names of people: given names and surnames.
PEOPLE = {"ant", "cog"}

PLAIN_LETTERS = set(string.ascii_lowercase)
# The letters of the Latin alphabet that Italian words do not have.
FOREIGN_TO_ITALIAN = set("jkwxy")
ITALIAN_VOWELS = set("aeiou")
# The accents Italian writes on the last vowel of a word; é only in "perché" and its kin,
# "né", "sé" and the compounds of "tré" ("ventitré").
ITALIAN_FINAL_ACCENTS = set("àèìòù")


def italian_does_not_write(word):
    """Whether the word holds a letter or an accent Italian does not write: anything but
    the plain letters before the last one ("Amaró" is Catalan, "Assuérus" French), and at the
    end an accent Italian does not put there ("Amaró", "René")."""
    word = word.lower()
    if not word or any(c not in PLAIN_LETTERS for c in word[:-1]):
        return True
    last = word[-1]
    if last in PLAIN_LETTERS or last in ITALIAN_FINAL_ACCENTS:
        return False
    return not (last == "é" and (len(word) == 2 or word.endswith(("ché", "tré"))))


def italian_fault(name, english_names):
    """Why a name hunspell's Italian dictionary does not know is no name of Italian text,
    or None where nothing tells against it (english_names: those hunspell's English
    dictionary knows as names).

    - "accent": a letter or an accent Italian does not write ("Amaró", "Marró", "Fátima").
    - "letters": j, k, w, x or y, which Italian words do not have, in a name the English
      dictionary does not know either ("Joaquim", "Kaczynski"; "Henry" and "Kevin" stay).
    - "ending": ending in a consonant, as no Italian word does, in a name the English
      dictionary does not know either ("Moar", "Maior", "Molist"; "Harvey" stays).
    - "final accent": ending in an accented vowel. Catalan writes the final à, è, ò as
      Italian does, and among the names hunspell does not know the Catalan pair's ones
      ("Morà", "Solà", "Adrià", "Gavarrò") outnumber the Italian ones ("Laganà", "Rodotà")
      with nothing to tell them apart; the names hunspell knows ("Niccolò", "Alì") stay.
    """
    if italian_does_not_write(name):
        return "accent"
    if name in english_names:
        return None
    lower = name.lower()
    if set(lower) & FOREIGN_TO_ITALIAN:
        return "letters"
    if lower[-1] in PLAIN_LETTERS and lower[-1] not in ITALIAN_VOWELS:
        return "ending"
    if lower[-1] in ITALIAN_FINAL_ACCENTS or lower[-1] == "é":
        return "final accent"
    return None


def english_fault(name, carried_over):
    """Why a name hunspell's English dictionary does not know is no name of English text,
    or None where nothing tells against it.

    - "accent": any letter but the plain ones ("Amaró", "Marró"), which English does not
      write in its own words.
    - "carried over": the Catalan or Spanish analyser of the same pair knows it as a name
      (carried_over). The English dictionary holds the names of English text, some ten
      thousand; a name it lacks that the other side has is one of the names of Catalan or
      Spanish text the pair passes through ("Moar", "Ramo", "Boladeras", "Prudencia").
    """
    if any(c not in PLAIN_LETTERS for c in name.lower()):
        return "accent"
    if name in carried_over:
        return "carried over"
    return None


def hunspell_known(language, words):
    """The words hunspell's dictionary of the language knows, each taken whole (a word it
    would cut in two at a letter it does not count as one is not known)."""
    out = subprocess.run(["hunspell", "-d", sources.SPELLING[language], "-G"],
                         input="\n".join(words), capture_output=True, text=True,
                         check=True).stdout
    return set(out.split("\n")) & set(words)


def dictionary_names(language):
    """The words hunspell's dictionary of the language lists with a capital: its names
    ("Henry", "Billy", "Fisher"; not "Lake", which it knows only as "lake")."""
    path = f"{HUNSPELL}/{sources.SPELLING[language]}.dic"
    with open(path, encoding="utf-8", errors="replace") as f:
        next(f, None)  # the count of entries
        return {line.split("/")[0].strip() for line in f if line[:1].isupper()}


def analysed_as_names(transducers, names):
    """The names one of Apertium's analysers (compiled transducers) analyses as a name."""
    found = set()
    for transducer in transducers:
        out = subprocess.run(["lt-proc", transducer], input="\n".join(sorted(names)) + "\n",
                             capture_output=True, text=True, check=True).stdout
        for unit in out.split("$"):
            surface, _, analyses = unit.partition("/")
            if "<np>" in analyses:
                found.add(surface.lstrip().lstrip("^"))
    return found


def faults(language, names, people, other_side_analysers):
    """name -> rule, for the names (Apertium's lemmas) that are no names of the language's
    text: those its spelling dictionary does not know and a rule above leaves out. The
    rules past the accent apply to the names of people (people): a place or a company
    is written as it writes itself in any language's text ("Sabadell", "Tottenham",
    "Nvidia")."""
    unknown = set(names) - hunspell_known(language, sorted(names))
    if language == "it":
        english = dictionary_names("en")
        verdicts = {name: italian_fault(name, english) for name in unknown}
    else:
        carried = analysed_as_names(other_side_analysers, unknown & people)
        verdicts = {name: english_fault(name, carried) for name in unknown}
    return {name: rule for name, rule in verdicts.items()
            if rule == "accent" or (rule and name in people)}
