#!/usr/bin/env python3
"""Builds the full-form lexicons of the sample morphologies from the Apertium analysers in
Debian (apertium-cat-ita, apertium-spa-ita, apertium-eng-cat, apertium-eng-spa), expanded
with lt-paradigm (lttoolbox-dev): data/morph/it.tsv.xz and data/morph/en.tsv.xz, compiled
by `zeldict dm4`.

Every analysis "lemma<tag>...:form" becomes the reading "form, lemma, category,
description" with the category of the lexicon format and a description written for a
learner (Italian descriptions for Italian, English for English). Left out: compounds ("+")
other than a preposition with the article ("della") and a verb with one enclitic pronoun
("farlo"),
acronyms, numerals written in digits, punctuation and forms outside Windows-1252; the
proper names that are no names of the language's text (scripts/import/proper_names.py);
and the Italian forms Italian does not write: the imperatives of the modal verbs
(drop_unused_imperatives), essere with a direct object (drop_objects_of_essere), Spanish
and Catalan spellings (foreign_spellings); the imperatives with a pronoun are written as
Italian writes them (respell_imperative_enclitics). Each rule's count is printed, and
with --samples 50 of what it leaves out. The
apostrophe spellings of final accented vowels ("perche'" for "perché") are kept without
the apostrophe, the token that text gives; elided forms such as "l'" and "dell'" stay. A clitic written apart ("'s",
"'ll") is kept as the letters after the apostrophe, the token that text gives.

Usage: scripts/import/apertium.py [--samples] [APERTIUM_FOLDER] [OUTPUT_FOLDER]
"""
import collections
import lzma
import os
import random
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import proper_names  # noqa: E402

ANALYSERS = {
    "it": ["apertium-cat-ita/ita-cat.automorf.bin", "apertium-spa-ita/ita-spa.automorf.bin"],
    "en": ["apertium-eng-cat/eng-cat.automorf.bin", "apertium-eng-spa/eng-spa.automorf.bin"],
}

HEADERS = {
    "it": "@file=dm4it\n@name=Morfologia italiana\n@language=it\n@codepage=1252\n@lustyle=0\n"
          "@vowels=aeiouàèéìíòóùú\n@consonants=bcdfghjklmnpqrstvwxyz\n",
    "en": "@file=dm4en\n@name=English morphology\n@language=en\n@codepage=1252\n@lustyle=0\n"
          "@vowels=aeiouy\n@consonants=bcdfghjklmnpqrstvwxyz\n",
}

VERBS = {"vblex", "vbser", "vbhaver", "vbmod", "vaux", "vbdo"}
SKIPPED = {"acr", "sent", "cm", "lpar", "rpar", "lquot", "rquot", "guio", "apos",
           "sym", "punt", "percent"}


ARTICLES = {"il", "lo", "la", "un", "uno", "una", "the", "a", "an"}


def category(tags, lemma=""):
    first = tags[0]
    if first in ("n", "np"):
        return "n"
    if first in VERBS:
        return "v"
    if first in ("adj", "predet", "num"):
        return "adj"
    if first in ("adv", "preadv"):
        return "adv"
    if first == "pr":
        return "pre"
    if first == "rel" and "adv" in tags:
        return "adv"  # "dove", "come" relative: adverbs, as the dictionary labels them
    if first in ("prn", "rel"):
        return "pron"
    if first.startswith("cnj"):
        return "conj"
    if first == "ij":
        return "inte"
    if first == "det":
        return "art" if lemma in ARTICLES else "adj"
    if first == "abbr":
        return "abbr"
    return None


IT = {
    "n": "sostantivo", "np": "nome proprio", "adj": "aggettivo", "predet": "aggettivo",
    "adv": "avverbio", "preadv": "avverbio", "pr": "preposizione", "prn": "pronome",
    "rel": "pronome relativo", "cnjcoo": "congiunzione coordinativa",
    "cnjsub": "congiunzione subordinativa", "cnjadv": "congiunzione", "ij": "interiezione",
    "det": "aggettivo", "abbr": "abbreviazione", "num": "numerale", "ord": "ordinale",
    "articulated": "preposizione articolata", "enclitic": "con pronome enclitico",
    "vblex": "verbo", "vbser": "verbo", "vbhaver": "verbo", "vbmod": "verbo",
    "vaux": "verbo",
    "def": "articolo determinativo", "ind": "indefinito", "dem": "dimostrativo",
    "pos": "possessivo", "itg": "interrogativo", "qnt": "quantificatore",
    "pri": "indicativo presente", "pii": "indicativo imperfetto", "ifi": "passato remoto",
    "fti": "futuro semplice", "cni": "condizionale presente", "prs": "congiuntivo presente",
    "pis": "congiuntivo imperfetto", "imp": "imperativo", "inf": "infinito",
    "ger": "gerundio", "pp": "participio passato", "pprs": "participio presente",
    "p1": "1ª persona", "p2": "2ª persona", "p3": "3ª persona",
    "m": "maschile", "f": "femminile", "mf": "maschile e femminile", "nt": "neutro",
    "sg": "singolare", "pl": "plurale", "sp": "singolare e plurale",
    "sup": "superlativo", "comp": "comparativo",
}

EN = {
    "n": "noun", "np": "proper noun", "adj": "adjective", "predet": "predeterminer",
    "adv": "adverb", "preadv": "adverb", "pr": "preposition", "prn": "pronoun",
    "rel": "relative pronoun", "cnjcoo": "coordinating conjunction",
    "cnjsub": "subordinating conjunction", "cnjadv": "conjunction", "ij": "interjection",
    "det": "determiner", "abbr": "abbreviation", "num": "numeral", "ord": "ordinal",
    "vblex": "verb", "vbser": "verb be", "vbhaver": "verb have", "vbmod": "modal verb",
    "vaux": "auxiliary verb", "vbdo": "verb do",
    "def": "definite article", "ind": "indefinite", "dem": "demonstrative",
    "pos": "possessive", "itg": "interrogative", "qnt": "quantifier",
    "inf": "base form", "pres": "present", "past": "past tense", "pp": "past participle",
    "ger": "-ing form", "pprs": "present participle", "subs": "-ing form as a noun",
    "imp": "imperative",
    "p1": "first person", "p2": "second person", "p3": "third person",
    "sg": "singular", "pl": "plural", "sp": "singular and plural",
    "m": "masculine", "f": "feminine", "mf": "masculine and feminine", "nt": "neuter",
    "sint": "", "comp": "comparative", "sup": "superlative",
    "subj": "subject", "obj": "object",
}

ACCENT_SUBSTITUTES = re.compile(r"['´‘’ʼ`]$")


def describe(language, tags):
    words = IT if language == "it" else EN
    if tags[0] == "det" and "def" in tags:
        tags = tags[1:]  # "articolo determinativo", not "aggettivo articolo ..."
    if "articulated" in tags:
        tags = tags[1:]  # "preposizione articolata", said once
    parts = [words[t] for t in tags if words.get(t)]
    return " ".join(dict.fromkeys(parts))  # each word once, in order


def fits(text):
    try:
        text.encode("cp1252")
        return True
    except UnicodeEncodeError:
        return False


def readings(language, folder, name_kinds=None):
    """The readings of the language's analysers; name_kinds, where given, gets the kinds
    of each proper name (Apertium's second tag: "ant" a given name, "cog" a surname, "top"
    a place...)."""
    seen = set()
    for analyser in ANALYSERS[language]:
        out = subprocess.run(["lt-paradigm", "-a", f"{folder}/{analyser}"], input="*<*>\n",
                             capture_output=True, text=True, check=True).stdout
        for line in out.splitlines():
            analysis, _, form = line.rpartition(":")
            if not analysis or "#" in analysis or "<" not in analysis:
                continue
            reading = reading_of(language, analysis, form, name_kinds)
            if reading is not None and reading not in seen:
                seen.add(reading)
                yield reading


def reading_of(language, analysis, form, name_kinds=None):
    """The lexicon's reading (form, lemma, category, description) of one Apertium analysis
    "lemma<tag>..." of a form, or None for what the lexicon leaves out."""
    if "+" in analysis:
        # Of the joins, a preposition with the article ("del", "sulla"), read as
        # the preposition, and a verb with one enclitic pronoun ("farlo", "dimmi"),
        # read as the verb.
        first, _, rest = analysis.partition("+")
        if first.endswith("<pr>") and rest.startswith("il<det><def>"):
            analysis = (first[:-len("<pr>")] + "<pr><articulated>" +
                        rest[len("il<det><def>"):])
        elif "+" not in rest and "<enc>" in rest and re.search(r"<vb[a-z]*>", first):
            analysis = first + "<enclitic>"
        else:
            return None
    lemma = analysis[:analysis.index("<")]
    if lemma == "prpers":
        # The personal pronouns share a placeholder lemma; each is a headword of
        # its own ("she", "them"), "I" keeping its capital.
        lemma = form if form == "I" else form.lower()
    tags = re.findall(r"<([^>]*)>", analysis)
    if not tags or tags[0] in SKIPPED or any(t in SKIPPED for t in tags):
        return None
    if tags[0] == "num" and not form.isalpha():
        return None
    code = category(tags, lemma)
    if code is None or not form or not lemma:
        return None
    if ACCENT_SUBSTITUTES.search(form) and code in ("n", "v", "adj", "adv"):
        # "piu'" for "più": text is cut at the apostrophe, so the token is "piu".
        form = form[:-1]
    form = form.replace("’", "'")
    lemma = lemma.replace("’", "'")
    # Text is cut at apostrophes, so a clitic written apart ("'s", "'ll") is met
    # as the letters after it.
    if form.startswith("'"):
        form = form[1:]
    if not form or not fits(form) or not fits(lemma) or "\t" in form:
        return None
    if tags[0] == "np" and name_kinds is not None:
        name_kinds.setdefault(lemma, set()).add(tags[1] if len(tags) > 1 else "")
    if language == "en" and lemma == "must" and " " in form:
        lemma = "have to"  # "has to", "had to": the headword the dictionary has
    if tags[0] == "rel" and code == "adv":
        # A relative adverb; "quando" opening a clause is the conjunction.
        if language == "it" and lemma == "quando":
            return (form, lemma, "conj", "congiunzione subordinativa")
        return (form, lemma, code, "avverbio relativo" if language == "it" else "relative adverb")
    if (lemma, code) in CONVENTIONS.get(language, {}):
        lemma, code, description = CONVENTIONS[language][(lemma, code)]
        return (form, lemma, code, description or describe(language, tags))
    return (form, lemma, code, describe(language, tags))


# Lemmas and categories as the main dictionary heads and labels them, with the description
# written anew where the category changes: the shortened forms "alcun", "nessun" are forms
# of "alcuno", "nessuno"; "come" in "come esempio" is the adverb (the dictionary gives it
# no preposition).
CONVENTIONS = {
    "it": {("alcun", "adj"): ("alcuno", "adj", None),
           ("nessun", "adj"): ("nessuno", "adj", None),
           ("qualcun", "adj"): ("qualcuno", "adj", None),
           ("ciascun", "adj"): ("ciascuno", "adj", None),
           ("ben", "adv"): ("bene", "adv", None),
           ("come", "pre"): ("come", "adv", "avverbio"),
           ("ecc", "adv"): ("eccetera", "abbr", "abbreviazione")},
}


# Words written cut short with an apostrophe, which the text then meets as the letters
# around it ("un po'", "be'"; "didn't", "we'll"): read as the words they stand for.
ELIDED = {
    "it": [("po", "poco", "adv", "avverbio"),
           ("po", "poco", "pron", "pronome neutro singolare"),
           ("be", "bene", "adv", "avverbio")],
    # English contractions: the text is cut at the apostrophe, so "didn't" comes as "didn"
    # and "t", "we'll" as "we" and "ll"; each part reads as the word it stands for.
    "en": [("t", "not", "adv", "adverb"),
           ("ll", "will", "v", "modal verb present"),
           ("ve", "have", "v", "verb have present"),
           ("d", "will", "v", "modal verb past tense"),
           ("d", "have", "v", "verb have past tense"),
           ("don", "do", "v", "verb do present"),
           ("doesn", "do", "v", "verb do present third person singular"),
           ("didn", "do", "v", "verb do past tense"),
           ("isn", "be", "v", "verb be present third person singular"),
           ("aren", "be", "v", "verb be present"),
           ("wasn", "be", "v", "verb be past tense third person singular"),
           ("weren", "be", "v", "verb be past tense"),
           ("hasn", "have", "v", "verb have present third person singular"),
           ("haven", "have", "v", "verb have present"),
           ("hadn", "have", "v", "verb have past tense"),
           ("couldn", "can", "v", "modal verb past tense"),
           ("wouldn", "will", "v", "modal verb past tense"),
           ("shouldn", "shall", "v", "modal verb past tense"),
           ("mustn", "must", "v", "modal verb base form"),
           ("needn", "need", "v", "verb present"),
           ("cannot", "can", "v", "modal verb present"),
           # "won't": written with its apostrophe, so that "won" alone stays "win".
           ("won'", "will", "v", "modal verb present"),
           ("shan", "shall", "v", "modal verb present"),
           ("ain", "be", "v", "verb be present"),
           # "children's": the "s" after the apostrophe is the possessive as well as "is"
           # and "has" ("she's").
           ("s", "'s", "suf", "possessive ending")],
}

# Words running text is full of that the Apertium data lacks: the letters of the alphabet
# ("the letter n", "la lettera b"), the titles written before names, "self", the suffixes of
# ordinal numbers written in digits ("4th", cut at the digits), and spoken contractions.
LETTER = {"it": "lettera dell'alfabeto", "en": "letter of the alphabet"}
SUPPLEMENT = {
    "it": [("sig", "signore", "abbr", "abbreviazione"),
           ("sigg", "signore", "abbr", "abbreviazione"),
           ("dott", "dottore", "abbr", "abbreviazione"),
           ("prof", "professore", "abbr", "abbreviazione"),
           ("ecc", "eccetera", "abbr", "abbreviazione")],
    "en": [("mr", "Mr", "abbr", "abbreviation"),
           ("mrs", "Mrs", "abbr", "abbreviation"),
           ("ms", "Ms", "abbr", "abbreviation"),
           ("dr", "Dr", "abbr", "abbreviation"),
           ("jr", "Jr", "abbr", "abbreviation"),
           ("st", "St", "abbr", "abbreviation"),
           ("etc", "etc", "abbr", "abbreviation"),
           ("th", "th", "suf", "ordinal ending"),
           ("nd", "nd", "suf", "ordinal ending"),
           ("rd", "rd", "suf", "ordinal ending"),
           ("self", "self", "n", "noun singular"),
           ("selves", "self", "n", "noun plural"),
           ("gonna", "go", "v", "verb -ing form"),
           ("wanna", "want", "v", "verb base form")],
}


def letters(language, lines):
    """The letters of the alphabet that are not already words ("e", "a" and "o" are)."""
    forms = {r[0] for r in lines}
    return {(c, c, "n", LETTER[language]) for c in "abcdefghijklmnopqrstuvwxyz"
            if c not in forms}

# Two pronouns after a verb ("dammelo", "dirglielo", "portandoglielo", "mandarmela",
# "andarsene"): the first pronoun of a verb form with one enclitic (mi, ti, ci, vi, si,
# gli) takes its combining form (me, te, ce, ve, se, glie) before lo, la, li, le or ne.
# Generated for the infinitives, gerunds and imperatives; the past participles, which
# hardly take two, are left out.
COMBINING = {"gli": "glie", "mi": "me", "ti": "te", "ci": "ce", "vi": "ve", "si": "se"}
SECOND = ("lo", "la", "li", "le", "ne")


# The verbs whose imperatives, as Apertium gives them, Italian does not use: all of them
# (None), or those of the persons named. Volere keeps "vogliamo" ("vogliamoci bene").
WITHOUT_IMPERATIVE = {"dovere": None, "potere": None, "bisognare": None,
                      "volere": ("2ª persona singolare", "2ª persona plurale"),
                      "essere": ("2ª persona plurale",)}


ROMAN_LETTERS = re.compile(r"[IVXLCDM]+")
ROMAN_NUMERAL = re.compile(r"M{0,3}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})")


def drop_malformed_roman_numerals(lines):
    """Leaves out the numerals in Roman letters that no one writes: Apertium's English
    analyser reads any two of them as a numeral, so that "DD" and "DM" (Debian Developer,
    Debian Maintainer), "ID" and "IM" were numbers."""
    def malformed(reading):
        form = reading[0]
        return reading[1] == form and ROMAN_LETTERS.fullmatch(form) is not None and \
            reading[3].startswith(("numeral", "numerale")) and \
            ROMAN_NUMERAL.fullmatch(form) is None
    return [r for r in lines if not malformed(r)]


def drop_unused_imperatives(lines):
    """Leaves out the imperatives Apertium gives that Italian does not use, and their
    forms with pronouns.

    Apertium gives dovere, potere and bisognare the imperatives "devi", "puoi", "bisogna"
    (the forms of the indicative), and with them "devila", "puoimi", "devicela": these
    verbs have no imperative in use. Volere has one, "vogli", "vogliamo", "vogliate"
    ("vogliamoci bene"), but Apertium's second persons are the indicative's "vuoi" and
    "volete" ("vuoilo", "voletegli"), which go too, as does "siete" for essere, whose
    imperative is "siate" ("siatene fieri", not "sietene"). The forms stay with their
    other readings ("devi", indicative).
    """
    def unused(reading):
        if reading[2] != "v" or reading[1] not in WITHOUT_IMPERATIVE:
            return False
        persons = WITHOUT_IMPERATIVE[reading[1]]
        return "imperativo" in reading[3] and (persons is None or
                                               any(p in reading[3] for p in persons))
    return [r for r in lines if not unused(r)]


ENCLITICS = ("gli", "mi", "ti", "ci", "vi", "si", "lo", "la", "li", "le", "ne")
# The imperatives of one syllable, after which a pronoun doubles its consonant ("dammi",
# "fallo", "dicci", "stacci", "vattene"; not "gli": "dagli"), and the compound of fare
# that Apertium writes so ("rifallo").
DOUBLING_IMPERATIVES = {"dare": "da", "dire": "di", "fare": "fa", "rifare": "rifa",
                        "stare": "sta", "andare": "va"}
# Of those, the verbs that take no direct object: their imperatives take mi, ti, ci, vi,
# gli, ne ("stammi", "vacci"), and "stallo", "valle" stay the nouns they are.
WITHOUT_OBJECT = {"stare", "andare"}
DIRECT_OBJECTS = ("lo", "la", "li", "le")
IMPERATIVE_ONE = "verbo imperativo 2ª persona singolare"
IMPERATIVE_ONE_ENCLITIC = IMPERATIVE_ONE + " con pronome enclitico"


def plain_vowels(word):
    return word.translate(str.maketrans("àèéìòù", "aeeiou"))


def respell_imperative_enclitics(lines):
    """Writes the second person imperatives with a pronoun as Italian writes them.

    A pronoun doubles its consonant after the imperatives of one syllable, da', di', fa',
    sta', va' (and rifa'), and only there. Apertium joins the pronouns to the longer
    imperatives of those verbs too ("faillo", "faimmi", "staimi", "vaici": no Italian),
    and to "inseguì", a mistake for "insegui", with the doubling ("inseguimmi"); while
    "stammi", "vacci", "vattene" are missing. Each such form is written anew from the
    pronoun it holds: on the imperative of one syllable with the consonant doubled
    ("staimi" -> "stammi", "vaiti" -> "vatti"), elsewhere on the imperative with the
    pronoun as it is ("inseguimmi" -> "inseguimi"). Stare and andare take no direct
    object there: Apertium's "stailo", "vaile" go rather than become "stallo", "valle",
    which would read the nouns as verbs.
    """
    imperatives = {}
    for form, lemma, code, description in lines:
        if code == "v" and description == IMPERATIVE_ONE:
            imperatives.setdefault(lemma, set()).add(plain_vowels(form))
    respelled = []
    for reading in lines:
        form, lemma, code, description = reading
        if code != "v" or description != IMPERATIVE_ONE_ENCLITIC:
            respelled.append(reading)
            continue
        bases = sorted((b for b in imperatives.get(lemma, ()) if form.startswith(b)),
                       key=len, reverse=True)
        pronoun = form[len(bases[0]):] if bases else ""
        if len(pronoun) > 2 and pronoun[0] == pronoun[1]:
            pronoun = pronoun[1:]  # doubled: "mmi", "llo"
        if pronoun not in ENCLITICS:
            respelled.append(reading)
            continue
        if lemma in WITHOUT_OBJECT and pronoun in DIRECT_OBJECTS:
            continue
        if lemma in DOUBLING_IMPERATIVES:
            doubled = pronoun if pronoun == "gli" else pronoun[0] + pronoun
            form = DOUBLING_IMPERATIVES[lemma] + doubled
        else:
            form = bases[0] + pronoun
        respelled.append((form, lemma, code, description))
    return list(dict.fromkeys(respelled))


# The pronouns that are only direct objects: "la", "li", and "le" as the second of two
# ("gliele"); "le" alone is also the dative ("dirle").
OBJECTS = ("la", "li")
OBJECTS_SECOND = ("la", "li", "le")


def ends_in_object(form):
    return form.endswith(OBJECTS) and not form.endswith("gli")


# Readings only old poetry has: the object pronoun "il" ("il vidi"), which every sentence
# opening with the article would otherwise offer.
ARCHAIC = {("il", "lo", "pron")}


def drop_archaic_readings(lines):
    return [r for r in lines if (r[0].lower(), r[1], r[2]) not in ARCHAIC]


def drop_objects_of_essere(lines):
    """Leaves out the forms of essere with a direct object pronoun ("esserla", "siili",
    "essendola"), which Apertium joins to it as to any verb: essere takes no direct
    object. "Lo" stands for the predicate ("esserlo", "siilo") and "le" alone for the
    dative ("esserle grato"), and they stay; two_enclitic_forms leaves out "la", "li",
    "le" after another pronoun for the same reason."""
    return [r for r in lines if not (r[1] == "essere" and r[2] == "v" and
                                     "con pronome enclitico" in r[3] and
                                     ends_in_object(r[0]))]


def two_enclitic_forms(lines):
    forms = set()
    for form, lemma, code, description in lines:
        if code != "v" or "con pronome enclitico" not in description or "participio" in description:
            continue
        first = next((c for c in COMBINING if form.endswith(c)), None)
        if first is None:
            continue
        two = description.replace("con pronome enclitico", "con due pronomi enclitici")
        for second in SECOND:
            if lemma == "essere" and second in OBJECTS_SECOND:
                continue
            forms.add((form[:-len(first)] + COMBINING[first] + second, lemma, code, two))
    return forms


# "glielo" and its kin: the combined pronouns written as one word before a verb.
GLIE = [("glie" + second, "gli", "pron", f"pronome combinato (gli + {second})")
        for second in SECOND]

ACCENTED = {"a": "àá", "e": "èé", "i": "ìí", "o": "òó", "u": "ùú",
            "A": "ÀÁ", "E": "ÈÉ", "I": "ÌÍ", "O": "ÒÓ", "U": "ÙÚ"}


def drop_shadowing_variants(lines):
    """Leaves out the unaccented variants that stand for a word another word already is.

    A form written with an apostrophe for its final accent ("alberò" as "albero'", "è" as
    "e'") is kept as the unaccented form, so that the text's "albero'" is read; but where
    that form is a word of its own ("albero", the noun; "e", the conjunction) the variant
    only misleads, and goes. A reading is such a variant when the same lemma, category and
    description exist for the form with its last vowel accented.
    """
    readings = set(lines)
    by_form = {}
    for reading in lines:
        by_form.setdefault(reading[0], []).append(reading)

    def is_variant(reading):
        form, rest = reading[0], reading[1:]
        if not form or form[-1] not in ACCENTED:
            return False
        spellings = {form, form.lower()}  # "E'" may stand for "è" as well as "È"
        return any((spelling[:-1] + accented,) + rest in readings for spelling in spellings
                   for accented in ACCENTED[spelling[-1]])

    kept = []
    for reading in lines:
        form = reading[0]
        # A capital stands for the word at the start of a sentence: "E" (for "È") is "e".
        shadows = by_form.get(form, []) + (by_form.get(form.lower(), []) if form[:1].isupper()
                                           else [])
        if is_variant(reading) and any(not is_variant(other) for other in shadows):
            continue
        kept.append(reading)
    return kept


NAME_DESCRIPTIONS = {"it": IT["np"], "en": EN["np"]}
# The analysers of the other languages of the English pairs, which tell the names those
# pairs carry over.
OTHER_SIDE = {"it": [], "en": ["apertium-eng-cat/cat-eng.automorf.bin",
                               "apertium-eng-spa/spa-eng.automorf.bin"]}


def foreign_names(language, lines, kinds, folder):
    """name -> rule, for the proper names of the readings that are no names of the
    language's text (scripts/import/proper_names.py); kinds: each name's kinds."""
    description = NAME_DESCRIPTIONS[language]
    names = {r[1] for r in lines if r[3].startswith(description)}
    people = {n for n in names if kinds.get(n) and kinds[n] <= proper_names.PEOPLE}
    return proper_names.faults(language, names, people,
                               [f"{folder}/{t}" for t in OTHER_SIDE[language]])


def drop_names(language, lines, names):
    description = NAME_DESCRIPTIONS[language]
    return [r for r in lines if not (r[1] in names and r[3].startswith(description))]


def foreign_spellings(lines):
    """The Italian forms written with ñ or an acute accent on a, i, o or u, letters of
    Spanish and Catalan that Italian never writes ("cercanía", "malagueña"), which
    hunspell's Italian dictionary does not know either. Italian writes the French loans
    with theirs ("élite", "crêpe", "tournée"), and they stay."""
    suspect = {r[0] for r in lines if set(r[0].lower()) & set("ñáíóú")}
    return suspect - proper_names.hunspell_known("it", sorted(suspect))


def report(language, rule, before, after, show):
    """Prints what a rule left out (and with --samples, 50 of the forms that lost a
    reading)."""
    gone, added = set(before) - set(after), set(after) - set(before)
    forms = sorted({r[0] for r in gone})
    vanished = {r[0] for r in before} - {r[0] for r in after}
    print(f"{language}: {rule}: {len(gone)} readings left out"
          + (f", {len(added)} written anew" if added else "")
          + f", {len(vanished)} forms no longer written")
    if show:
        print("   ", " ".join(sorted(random.Random(0).sample(forms, min(50, len(forms))))))
        if added:
            print("    anew:", " ".join(sorted({r[0] for r in added})[:50]))


def report_names(language, names, show):
    by_rule = collections.defaultdict(list)
    for name, rule in names.items():
        by_rule[rule].append(name)
    for rule, found in sorted(by_rule.items()):
        print(f"{language}: names left out ({rule}): {len(found)}")
        if show:
            print("   ", " ".join(sorted(random.Random(0).sample(found, min(50, len(found))))))


def write_elisions(lines):
    """Writes Italian elided forms with their apostrophe ("dev'", "quest'", "cent'", "tutt'").

    Apertium gives them bare ("dev", "quest"), so that "dev" in "il pacchetto -dev" or
    "10 cent" read as dovere and cento. Italian always writes an elision with its
    apostrophe, and the analysis reads "dev'essere" as "dev'" and "essere", as it reads
    "l'anno". A form is taken for an elision when it ends in a consonant that no Italian
    word ends in (not l, n, r, m: "qual", "buon", "aver" are truncated without one) and
    the same form with a vowel is a form of the same lemma ("deve", "questo"); "ad", "ed",
    "sud", "post" are not.
    """
    forms_of = {}
    for form, lemma, category, _ in lines:
        forms_of.setdefault((lemma, category), set()).add(form)
    written = []
    for form, lemma, category, description in lines:
        if category not in ("n", "abbr") and re.search(r"[bcdfgpqstvz]$", form) and \
                any(form + vowel in forms_of[(lemma, category)] for vowel in "aeio"):
            form += "'"
        written.append((form, lemma, category, description))
    return written


def drop_feminine_of_masculine(lines):
    """A feminine noun form read both as its own feminine noun and as a form of a masculine
    noun in -o ("tavole": tavola, tavolo) is the feminine noun's alone; plurals such as
    "uova" (uovo), which have no noun of their own, stay."""
    feminine_nouns = {r[0] for r in lines
                      if r[2] == "n" and "femminile" in r[3] and r[1].endswith("a")}
    return [r for r in lines
            if not (r[2] == "n" and r[1].endswith("o") and "femminile" in r[3] and
                    r[0] in feminine_nouns and r[0] != r[1])]


FAMILY_CATEGORIES = {"v.": "v", "agg.": "adj", "s.": "n"}


def dictionary_headwords(path, language):
    """(headword, category) of the main dictionary's one-word headwords of the language."""
    with lzma.open(path, "rt", encoding="utf-8") as f:
        text = f.read()
    start = text.find(f'<language code="{language}"')
    end = text.find("<language code=", start + 1)
    section = text[start:end if end > 0 else len(text)]
    found = set()
    for m in re.finditer(r'<entry headword="([^"]*)"[^>]*>(.*?)</entry>', section):
        headword = m.group(1)
        labels = re.findall(r"<pos>([^<]*)</pos>", m.group(2))[:3]
        # A verb phrase ("sbarazzarsi di") names its verb; a reflexive infinitive is a verb
        # whatever its entry says.
        first = headword.split(" ")[0]
        if re.fullmatch(r"[a-zàèéìíòóùú]{4,}(?:arsi|ersi|irsi)", first) and \
                (first == headword or "v." in labels):
            found.add((first, "v"))
        if not re.fullmatch(r"[a-zàèéìíòóùú]{4,}", headword):
            continue
        for label in labels:
            if label in FAMILY_CATEGORIES:
                found.add((headword, FAMILY_CATEGORIES[label]))
    return found


def headword_families(lines, headwords):
    """The forms of the dictionary's headwords the analysers lack ("predefinito",
    "indirizzare"), made on the paradigm of the known lemma of the same category that shares
    the longest ending with it (at least four letters: "-izzare", "-nito"); a reflexive
    infinitive ("sbarazzarsi") gives the forms of its verb; words the lexicon already reads
    are left alone, but for the participles the dictionary lists as nouns or adjectives
    ("contenuto", "aggiornato"), which the analysers read only as verbs."""
    readings = collections.defaultdict(list)  # by lemma and category
    read_as = collections.defaultdict(list)  # by form
    for r in lines:
        readings[(r[1], r[2])].append(r)
        read_as[r[0]].append(r)

    def only_participle(form):
        return all(r[2] == "v" and "participio" in r[3] for r in read_as[form])
    forms = set(read_as)
    # The model of each ending: the lemma with the fullest paradigm.
    models = {}
    for (lemma, code), group in readings.items():
        if not lemma.isalpha() or not lemma.islower():
            continue
        for length in range(4, min(len(lemma), 8) + 1):
            key = (code, lemma[-length:])
            if key not in models or len(group) > len(readings[models[key]]):
                models[key] = (lemma, code)
    made = []
    for headword, code in sorted(headwords):
        if code == "v" and headword.endswith("rsi"):
            headword = headword[:-3] + "re"  # "sbarazzarsi": the forms of "sbarazzare"
        if (headword, code) in readings or \
                (code != "v" and headword in forms and not only_participle(headword)):
            continue
        model = next((models[(code, headword[-n:])]
                      for n in range(min(len(headword), 8), 3, -1)
                      if (code, headword[-n:]) in models), None)
        if model is None or model[0] == headword:
            continue
        ending = next(n for n in range(min(len(headword), 8), 3, -1)
                      if model[0].endswith(headword[-n:]))
        old_stem, new_stem = model[0][:-ending], headword[:-ending]
        for form, _, _, description in readings[model]:
            # Superlatives of technical adjectives ("aerologicissimo") are no words.
            if form.startswith(old_stem) and "superlativo" not in description:
                made.append((new_stem + form[len(old_stem):], headword, code, description))
    return made


def main():
    show = "--samples" in sys.argv
    arguments = [a for a in sys.argv[1:] if a != "--samples"]
    folder = arguments[0] if arguments else "/usr/share/apertium"
    output = arguments[1] if len(arguments) > 1 else "data/morph"
    for language in ("it", "en"):
        kinds = {}
        found = sorted(set(readings(language, folder, kinds)))
        print(f"{language}: {len(found)} readings of {len({r[0] for r in found})} forms"
              " from the analysers")
        names = foreign_names(language, found, kinds, folder)
        report_names(language, names, show)
        kept = drop_names(language, found, names)
        report(language, "proper names", found, kept, show)
        found, kept = kept, drop_malformed_roman_numerals(kept)
        report(language, "malformed Roman numerals", found, kept, show)
        if language == "it":
            found, kept = kept, drop_unused_imperatives(kept)
            report(language, "imperatives not in use", found, kept, show)
            found, kept = kept, respell_imperative_enclitics(kept)
            report(language, "imperatives with a pronoun respelled", found, kept, show)
            found, kept = kept, drop_archaic_readings(kept)
            report(language, "archaic readings", found, kept, show)
            found, kept = kept, drop_objects_of_essere(kept)
            report(language, "essere with a direct object", found, kept, show)
            spellings = foreign_spellings(kept)
            found, kept = kept, [r for r in kept if r[0] not in spellings]
            report(language, "Spanish and Catalan spellings", found, kept, show)
            found, kept = kept, drop_feminine_of_masculine(kept)
            report(language, "feminine forms of masculine nouns", found, kept, show)
            written = write_elisions(kept)
            elided = {r[0] for r in kept} - {r[0] for r in written}
            kept = written
            print(f"it: {len(elided)} elided forms written with their apostrophe: "
                  f"{', '.join(sorted(elided))}")
            headwords = dictionary_headwords(
                os.path.join(output, "..", "main", "norvel.xml.xz"), language)
            families = headword_families(kept, headwords)
            print(f"it: {len(families)} readings of "
                  f"{len({(r[1], r[2]) for r in families})} dictionary headwords the "
                  "analysers lack, on the paradigms of their nearest lemmas")
            if show:
                print("   ", ", ".join(sorted({r[0] for r in families}))[:2000])
            kept = kept + families
        found = set(kept)
        if language == "it":
            two = two_enclitic_forms(found)
            print(f"it: {len(two)} readings with two enclitic pronouns generated")
            found |= two | set(GLIE)
        found |= set(ELIDED[language]) | set(SUPPLEMENT[language])
        lines = drop_shadowing_variants(sorted(found | letters(language, found)))
        descriptions = {r[3] for r in lines}
        if len(descriptions) > 255:
            sys.exit(f"{language}: {len(descriptions)} descriptions, the format holds 255")
        body = HEADERS[language] + "".join("\t".join(r) + "\n" for r in lines)
        with lzma.open(f"{output}/{language}.tsv.xz", "wt", encoding="utf-8", preset=9) as f:
            f.write(body)
        lemmas = {(r[1], r[2]) for r in lines}
        print(f"{language}: {len(lines)} readings, {len({r[0] for r in lines})} forms,"
              f" {len(lemmas)} lemmas, {len(descriptions)} descriptions")


if __name__ == "__main__":
    main()
