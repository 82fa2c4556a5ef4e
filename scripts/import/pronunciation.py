"""Mends the IPA that FreeDict's dictionaries carry (written by a speech synthesiser, in
its own notation) into the notation of printed dictionaries:

- the stress mark stands before the stressed syllable, not before its vowel
  (kˈaza → ˈkaza), and a word of one syllable has none (ˈiːl → il);
- Italian: a consonant marked long is written double, as the spelling has it
  (kassˈetːo → kasˈsetto, protˈedʒːere → proˈteddʒere); vowels carry no length mark;
  the synthesiser's English-like vowels and flap are the Italian ones (ɪ → i, ɾ → r);
- English: r for the synthesiser's ɹ.
"""
import re

VOWELS = set("aeiouyæɑɒɐɔəɘɛɜɞɪʊʌøœɶɤɯɨʉ")
STRESS = "ˈˌ"
# Consonant clusters that may begin a syllable (the rest are split between syllables).
ONSETS = {
    "it": {"pr", "br", "tr", "dr", "kr", "ɡr", "fr", "vr", "pl", "bl", "kl", "ɡl", "fl",
           "sp", "st", "sk", "sf", "zb", "zd", "zɡ", "zv", "zm", "zn", "zl", "zr", "spr",
           "str", "skr", "spl", "skw", "kw", "ɡw", "tʃ", "dʒ", "ts", "dz"},
    "en": {"pr", "br", "tr", "dr", "kr", "ɡr", "fr", "θr", "ʃr", "pl", "bl", "kl", "ɡl",
           "fl", "sl", "sp", "st", "sk", "sm", "sn", "sw", "spr", "str", "skr", "spl",
           "skw", "kw", "tw", "dw", "ɡw", "θw", "pj", "bj", "tj", "dj", "kj", "fj",
           "vj", "mj", "nj", "hj", "lj", "tʃ", "dʒ"},
}


def segments(ipa):
    """The IPA cut into sounds: a letter with the diacritics and ties after it."""
    out = []
    for ch in ipa:
        if out and (ch in "ː̃ʰʲʷ̩͡" or ch == "\u0361"):
            out[-1] += ch
        else:
            out.append(ch)
    return out


def is_vowel(segment):
    return segment[:1] in VOWELS


def syllable_count(ipa):
    sounds = segments(ipa)
    return sum(1 for n, s in enumerate(sounds)
               if is_vowel(s) and (n == 0 or not is_vowel(sounds[n - 1])))


def onset_length(consonants, code):
    """How many of the consonants before a vowel begin its syllable; a glide goes with
    what may begin a syllable before it (inˈdjɛtro, ˈkwando)."""
    if len(consonants) > 1 and consonants[-1] in ("j", "w"):
        return onset_length(consonants[:-1], code) + 1
    for length in range(min(3, len(consonants)), 1, -1):
        if "".join(consonants[-length:]) in ONSETS[code]:
            # A geminate is split: the first half closes the syllable before.
            return length
    return 1 if consonants else 0


def move_stress(ipa, code):
    """Each stress mark before the consonants that begin its syllable."""
    words = []
    for word in ipa.split(" "):
        sounds = segments(word)
        out = []
        for s in sounds:
            if s in STRESS:
                consonants = []
                while out and not is_vowel(out[-1]) and out[-1] not in STRESS:
                    consonants.insert(0, out.pop())
                keep = onset_length(consonants, code)
                split = len(consonants) - keep
                out += consonants[:split] + [s] + consonants[split:]
            else:
                out.append(s)
        words.append("".join(out))
    return " ".join(words)


def italian_length(ipa):
    """A long consonant written double (dʒː → ddʒ, tː → tt); vowels without length."""
    ipa = re.sub(r"(t[ʃs]|d[ʒz])ː", lambda m: m.group(1)[0] + m.group(1), ipa)
    ipa = re.sub(r"([^aeiouɛɔəː\s" + STRESS + r"])ː", r"\1\1", ipa)
    return ipa.replace("ː", "")


def mend(ipa, code, one_word=False):
    """The synthesiser's IPA of a headword of the language `code`, in dictionary notation;
    a headword of one word is one word of IPA too (FreeDict writes "sta sˈera")."""
    if not ipa:
        return ipa
    if one_word:
        ipa = ipa.replace(" ", "")
    if code == "it":
        ipa = italian_length(ipa.replace("ɾ", "r").replace("ɪ", "i").replace("ʊ", "u"))
    else:
        ipa = ipa.replace("ɹ", "r")
    ipa = move_stress(ipa, code)
    words = [w if syllable_count(w) > 1 else w.replace("ˈ", "").replace("ˌ", "")
             for w in ipa.split(" ")]
    return " ".join(words)
