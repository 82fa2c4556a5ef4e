"""The main dictionary's importer: its rules on small cases, and the shipped source
(data/main/norvel.xml.xz) against FreeDict's databases where they are installed."""
import collections
import lzma
import os
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "scripts", "import"))
import core  # noqa: E402
import main_dictionary as importer  # noqa: E402
import pronunciation  # noqa: E402
import sources  # noqa: E402

DICTD = "/usr/share/dictd"
SHIPPED = os.path.join(ROOT, "data", "main", "norvel.xml.xz")
CORE = os.path.join(ROOT, "data", "main", "core")


def entry(headword, *senses):
    return (headword, "", "", [list(s) for s in senses])


class Rules(unittest.TestCase):
    def test_a_headword_that_lost_its_phrase_is_a_stub(self):
        english = [entry("be", ["tacere"], ["essere"]), entry("quiet", ["tranquillo"])]
        italian = [entry("tacere", ["be quiet"]), entry("essere", ["be"]),
                   entry("tranquillo", ["quiet", "calm"])]
        self.assertEqual(importer.stub_pairs(english, italian), {("be", "tacere"): "be quiet"})
        self.assertEqual(importer.stub_pairs(italian, english), {})

    def test_a_repeated_headword_keeps_only_what_something_confirms(self):
        italian = [entry("per", ["for"]), entry("per", ["so to speak"]), entry("per", ["by"]),
                   entry("casa", ["home"])]
        evidence = collections.defaultdict(importer.Pair)
        evidence[("per", "for")].sources.add("fi")
        reverse = {("per", "by")}
        self.assertEqual(importer.repeated_unconfirmed(italian, evidence, reverse),
                         {("per", "so to speak")})

    def test_score_classes(self):
        cases = [  # sources, strongest pair of both its words, unique pivot word -> class
            ({"nv"}, False, False, "direct"),
            ({"fd", "fi"}, False, False, "direct"),
            ({"fd", "ca", "es"}, False, False, "direct"),
            ({"fd", "fr", "pt"}, False, False, "freedict"),
            ({"fd"}, True, True, "freedict"),
            ({"fi", "pl", "ca"}, False, False, "pivots"),
            ({"fi", "pl"}, True, False, "pivots"),
            ({"fi", "pl"}, False, False, None),
            ({"ca", "es"}, True, True, "pivot"),
            ({"fr", "pt"}, False, False, None),
            ({"fi"}, True, True, "pivot"),
            ({"fi"}, False, True, None),
            ({"fi"}, True, False, None),
        ]
        for srcs, both, unique, expected in cases:
            pair = importer.Pair()
            pair.sources = set(srcs)
            with self.subTest(sources=sorted(srcs), both=both, unique=unique):
                self.assertEqual(pair.score_class(both, unique), expected)

    def test_rules_leave_out_names_misspellings_and_foreign_words(self):
        sides = {"it": fake_side("it", {"castello": {"n"}, "Rocco": {"np"}, "Giovanni": {"np"},
                                        "turco": {"adj", "n"}, "lunedì": {"n"}, "Italia": {"np"}}),
                 "en": fake_side("en", {"castle": {"n"}, "Turk": {"np"}, "Monday": {"n"},
                                        "Italy": {"np"}, "jack": {"n"}})}
        unknown = {"it": {"glicolisi", "Ipokalimeia"}, "en": {"accomodate", "glycolysis"}}
        name = "a name given as the translation of a common word"
        cases = [  # Italian, English, class, sources -> reason (None: kept)
            ("Rocco", "castle", "direct", ["fd", "fi"], name),
            ("Giovanni", "jack", "pivots", ["fi", "pl"], name),
            ("Giano", "jack", "pivots", ["fi", "pl"], name),  # a name the spelling dictionary lists
            ("castello", "Turk", "pivots", ["fi", "pl"], name),
            ("Rocco", "castle", "direct", ["nv"], None),  # the core is never overruled
            ("turco", "Turk", "direct", ["fd", "fi"], None),
            ("lunedì", "Monday", "direct", ["fd", "fi"], None),
            ("Italia", "Italy", "direct", ["fd", "fi"], None),
            ("per quésto", "therefore", "freedict", ["fd"], "not Italian spelling"),
            ("perché", "because", "freedict", ["fd"], None),
            ("aiutare", "accomodate", "freedict", ["fd", "pt"], "a word neither"),
            ("glicolisi", "glycolysis", "pivot", ["fi"], None),  # terms: not held to hunspell
            ("Ipokalimeia", "hypokalemia", "pivot", ["fi"], "a word neither"),
        ]
        for italian, english, score_class, srcs, expected in cases:
            with self.subTest(italian=italian, english=english, sources=srcs):
                reason = importer.rule_reason(italian, english, (score_class, srcs, "", 1),
                                              sides, unknown)
                if expected is None:
                    self.assertIsNone(reason)
                else:
                    self.assertTrue(reason and reason.startswith(expected), reason)

    def test_an_entry_of_unconfirmed_translations_only_is_left_out(self):
        side = fake_side("it", {"sbrigarsi": {"v"}, "affrettare": {"v"}})
        other = fake_side("en", {"hurry": {"v"}, "put off": {"v"}})
        unconfirmed = {"put off": ("freedict", ["fd"], "v", 0)}
        self.assertEqual(importer.homograph_xml(side, other, "sbrigarsi", "sbrigarsi",
                                                [("", [], ["put off"])], {}, unconfirmed,
                                                set(), {}), [])
        # Beside a translation a reader can trust, they stay, marked, on a line of their own.
        both = dict(unconfirmed, hurry=("direct", ["fd", "fi"], "v", 2))
        [body] = importer.homograph_xml(side, other, "sbrigarsi", "sbrigarsi",
                                        [("", [["hurry"]], ["put off"])], {}, both, set(), {})
        self.assertIn("<tr>hurry</tr>", body)
        self.assertIn("<unchecked><abbr>n.conf.</abbr> <u>put off</u>", body)

    def test_what_a_headword_may_be(self):
        cases = [("casa", True), ("3D", True), ("-ismo", True), ("#Italia", False),
                 ("ibuprofen#Englanti", True), ("'s", False), ("...", False), ("a<b>", False)]
        for word, usable in cases:
            with self.subTest(word=word):
                self.assertEqual(importer.usable(importer.written(word)), usable)
        self.assertEqual(importer.written("ibuprofen#Englanti"), "ibuprofen")

    def test_translations_are_ordered_by_evidence_never_alphabetically(self):
        infos = {"act": ("direct", ["fd", "fi", "pt", "fr"], "v", 3),
                 "do": ("direct", ["fd", "fi", "pl", "pt", "fr", "ca"], "v", 6),
                 "make": ("direct", ["fd", "fi", "pl", "pt", "fr", "ca"], "v", 6),
                 "perform": ("direct", ["fd", "fi", "pt", "fr"], "v", 3),
                 "carry out": ("direct", ["nv"], "v", 0)}
        ranks = {"do": 5, "make": 20, "act": 500, "perform": 900, "carry out": 5000}
        order = sorted(infos, key=lambda t: importer.evidence(infos[t], ranks[t]))
        self.assertEqual(order, ["carry out", "do", "make", "act", "perform"])

    def test_pronunciations_are_mended_into_dictionary_notation(self):
        cases = [("kˈaza", "it", "ˈkaza"), ("ˈiːl", "it", "il"),
                 ("kassˈetːo", "it", "kasˈsetto"), ("protˈedʒːere", "it", "proˈteddʒere"),
                 ("atːrˈarɾe", "it", "atˈtrarre"), ("jˈɛrɪ", "it", "ˈjɛri"),
                 ("alkˈova", "it", "alˈkova"), ("hˈʌndɹɪd", "en", "ˈhʌndrɪd"),
                 ("ɪkstɹˈiːm", "en", "ɪkˈstriːm"), ("sˈuːpəvˌaɪz", "en", "ˈsuːpəˌvaɪz"),
                 ("ɡˈɛt", "en", "ɡɛt"), ("", "it", "")]
        for ipa, code, expected in cases:
            with self.subTest(ipa=ipa):
                self.assertEqual(pronunciation.mend(ipa, code), expected)
        self.assertEqual(pronunciation.mend("sta sˈera", "it", one_word=True), "staˈsera")
        self.assertEqual(pronunciation.mend("al indjˈɛtro", "it"), "al inˈdjɛtro")
        self.assertEqual(pronunciation.mend("ˈfɑːðər ɪn lɔː", "en"), "ˈfɑːðər ɪn lɔː")

    def test_core_batches_are_checked_line_by_line(self):
        good = "volta\tpr\tˈvɔlta\nvolta\ts\tn\toccasione\ttime, turn\n" \
               "volta\tex\ttre volte\tthree times\nvolta\tph\ta volte\tsometimes\n"
        cases = [
            ("volta\tex\ttre volte\tthree times\nvolta\ts\tn\t\ttime\n", "comes after the sense"),
            ("volta\ts\tnoun\t\ttime\n", "unknown part of speech"),
            ("volta\ts\tn\t\ttime (occasion)\n", "bracket"),
            ("volta\ts\tn\t\ttime, , turn\n", "empty translation"),
            ("volta\ts\tn\t\ttime, Time\n", "given twice"),
            ("volta\tpr\t/ˈvɔlta/\nvolta\ts\tn\t\ttime\n", "without slashes"),
            ("volta\tsee\tvolto\n", "expected a headword"),
            ("volta\ts\tn\ttime\n", "takes 3 field"),
            ("volta\tpr\tˈvɔlta\n", "has no sense"),
            ("volta\tskip\tmisread\nvolta\ts\tn\t\ttime\n", "is skipped"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "it-0001-0300.tsv")
            with open(path, "w", encoding="utf-8") as f:
                f.write(good)
            entry = core.read_batch(path)["volta"]
            self.assertEqual([s.translations for s in entry.senses], [["time", "turn"]])
            self.assertEqual(entry.senses[0].examples, [("tre volte", "three times")])
            for text, error in cases:
                with self.subTest(text=text):
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(text)
                    with self.assertRaisesRegex(core.CoreError, error):
                        core.read_batch(path)
            with open(os.path.join(folder, "it-0301-0600.tsv"), "w", encoding="utf-8") as f:
                f.write("volta\ts\tn\t\ttime\n")
            with open(path, "w", encoding="utf-8") as f:
                f.write(good)
            with self.assertRaisesRegex(core.CoreError, "already in another batch"):
                core.read_core(folder)

    def test_dictd_headword_lines(self):
        cases = [
            ("throne /[tɹoʊn]/ /[θɹoʊn]/ <n>", ("throne", "tɹoʊn", "n")),
            ("concedere //kon'ʧɛdere// <v>", ("concedere", "kon'ʧɛdere", "v")),
            ("caixa postal /kˈaɪʃɐ puʃtˈɑl/", ("caixa postal", "kˈaɪʃɐ puʃtˈɑl", "")),
            ("collection /kɔlɛksjɔ̃/ <n, fem>", ("collection", "kɔlɛksjɔ̃", "n")),
            ("a/b test", ("a/b test", "", "")),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                self.assertEqual(sources.split_head(line), expected)


def fake_side(code, categories):
    """A side that knows the given (lemma -> parts of speech, "np" for names) and spells
    every word as given."""
    side = importer.Side.__new__(importer.Side)
    side.code = code
    side.categories = {lemma: {"n" if p == "np" else p for p in ps} for lemma, ps in categories.items()}
    side.common = {lemma for lemma, ps in categories.items() if ps - {"np"}}
    side.forms = {lemma.lower() for lemma in categories}
    side.wordnet, side.spellings = {}, None
    side.lemma_spelling = {lemma.lower(): lemma for lemma in categories}
    side.core_spellings = {}
    side.dictionary_names = {"Giano"}
    side.ranks = {}
    return side


def shipped_sides():
    """language -> headword key -> translation key -> (sources, shown as a translation,
    cross-reference) of the shipped source."""
    sides = {}
    with lzma.open(SHIPPED) as f:
        for _, language in ET.iterparse(f, events=("end",)):
            if language.tag != "language":
                continue
            side = collections.defaultdict(dict)
            for e in language.iter("entry"):
                items = side[importer.key(e.get("headword"))]
                translation = None
                for element in e.iter():  # a translation, then its sources
                    if element.tag in ("tr", "u"):
                        translation = element
                    elif element.tag == "pt":  # a phrase's translation: not the headword's
                        translation = None
                    elif element.tag == "src" and translation is not None:
                        items[importer.key(translation.text)] = (
                            element.text.split(), translation.tag == "tr",
                            bool(translation.get("ref")))
            sides[language.get("code")] = side
    return sides


@unittest.skipUnless(os.path.exists(f"{DICTD}/freedict-eng-ita.index") and
                     os.path.exists(f"{DICTD}/freedict-ita-eng.index"),
                     "FreeDict's English-Italian databases are not installed")
class ShippedDictionary(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sides = shipped_sides()
        cls.english = sources.read_plain(DICTD, "freedict-eng-ita")
        cls.italian = sources.read_plain(DICTD, "freedict-ita-eng")
        cls.dropped = {}
        for name in ("dropped.tsv", "left-out.tsv"):
            with open(os.path.join(ROOT, "data", "main", name), encoding="utf-8") as f:
                for line in f:
                    if not line.startswith("#"):
                        italian, english, reason = line.rstrip("\n").split("\t")
                        cls.dropped[(importer.key(italian), importer.key(english))] = reason
        # A core headword's entry is written by hand and says what it says.
        cls.authored = {code: {importer.key(h) for h in entries}
                        for code, entries in core.read_core(CORE).items()}

    def freedict_pairs(self):
        """(side, headword key, translation key, (Italian, English)) of both databases."""
        for code, entries in (("en", self.english), ("it", self.italian)):
            for headword, _, t in sources.pairs_of(entries):
                if importer.usable(headword) and importer.usable(t):
                    h, t = importer.key(headword), importer.key(t)
                    yield code, h, t, (h, t) if code == "it" else (t, h)

    def test_every_freedict_pair_is_kept_or_left_out_with_a_reason(self):
        missing = [(code, h, t) for code, h, t, pair in self.freedict_pairs()
                   if t not in self.sides[code].get(h, {}) and pair not in self.dropped
                   and h not in self.authored[code]]
        self.assertEqual(missing[:10], [])

    def test_a_translation_shown_in_one_direction_is_there_in_the_other(self):
        authored = self.authored
        for code, other in (("it", "en"), ("en", "it")):
            for h, items in self.sides[code].items():
                for t, (_, shown, _) in items.items():
                    if t in authored[other] or h in authored[code]:
                        continue
                    if shown and not self.sides[other].get(t, {}).get(h, (0, False))[1]:
                        self.fail(f"{code} {h} -> {t} is not shown the other way")

    def test_no_headword_is_a_stub_of_a_phrase_the_other_direction_holds_whole(self):
        stubs = [("en", h, t, phrase) for (h, t), phrase in
                 importer.stub_pairs(self.english, self.italian).items()]
        stubs += [("it", h, t, phrase) for (h, t), phrase in
                  importer.stub_pairs(self.italian, self.english).items()]
        self.assertGreater(len(stubs), 100)  # "be" -> "tacere" for "be quiet", and so on
        other = {"en": "it", "it": "en"}
        faults = []
        for code, h, t, phrase in stubs:
            # Not from FreeDict under the stub (another source may give the same pair)...
            if "FD" in self.sides[code].get(h, {}).get(t, ([], 0, 0))[0]:
                faults.append(("stub kept", code, h, t))
            # ...and the whole phrase is kept with the translation, unless left out itself.
            pair = (phrase, t) if code == "it" else (t, phrase)
            if pair not in self.dropped and t not in self.authored[other[code]] and \
                    phrase not in self.sides[other[code]].get(t, {}):
                faults.append(("phrase lost", code, phrase, t))
        self.assertEqual(faults[:10], [])

    def test_every_cross_reference_names_a_headword_of_the_other_side(self):
        for code, other in (("it", "en"), ("en", "it")):
            broken = [(h, t) for h, items in self.sides[code].items()
                      for t, (_, _, reference) in items.items()
                      if reference and t not in self.sides[other]]
            self.assertEqual(broken[:10], [], code)


class ShippedEntries(unittest.TestCase):
    """What every entry of the shipped source holds, read as the program reads it."""

    @classmethod
    def setUpClass(cls):
        cls.languages = {}
        with lzma.open(SHIPPED) as f:
            for _, language in ET.iterparse(f, events=("end",)):
                if language.tag == "language":
                    cls.languages[language.get("code")] = language
        cls.core = core.read_core(CORE)

    def entries(self):
        for code, language in self.languages.items():
            for e in language.iter("entry"):
                yield code, e

    def test_headwords_start_with_a_letter_or_a_digit_or_are_affixes(self):
        bad = [(code, e.get("headword")) for code, e in self.entries()
               if not (e.get("headword")[0].isalnum() or e.get("headword").startswith("-"))]
        self.assertEqual(bad[:10], [])

    def test_every_entry_holds_a_translation_a_reader_can_trust(self):
        unchecked_only = [(code, e.get("headword")) for code, e in self.entries()
                          if e.find(".//tr") is None and e.find(".//pt") is None]
        self.assertEqual(unchecked_only[:10], [])

    def test_every_example_belongs_to_a_sense(self):
        for code, e in self.entries():
            for parent in e.iter():
                for child in parent:
                    if child.tag == "ex" and parent.tag != "s":
                        self.fail(f"{code} {e.get('headword')}: an example outside a sense")

    def test_the_thousand_commonest_headwords_of_each_side_have_an_example(self):
        for code, entries in self.core.items():
            ranked = sorted(entries.values(), key=lambda e: e.rank)[:1000]
            missing = [e.headword for e in ranked
                       if not e.skipped and not any(s.examples for s in e.senses)]
            self.assertEqual(missing, [], code)

    def test_core_headwords_read_as_written(self):
        shipped = {code: {e.get("headword"): e for e in language.iter("entry")}
                   for code, language in self.languages.items()}
        for code, entries in self.core.items():
            for headword, written in entries.items():
                if written.skipped:
                    continue
                with self.subTest(code=code, headword=headword):
                    e = shipped[code][headword]
                    senses = e.findall("s")
                    self.assertEqual(len(senses), len(written.senses))
                    self.assertEqual(senses[0].find("tr").text, written.senses[0].translations[0])
                    self.assertEqual(len(e.findall("s/ex")),
                                     sum(len(s.examples) for s in written.senses))


if __name__ == "__main__":
    unittest.main()
