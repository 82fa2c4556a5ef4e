"""The importer of Apertium's analysers: the rules that keep the morphologies to the forms
of their language, on small cases, and the shipped lexicons (data/morph)."""
import lzma
import os
import shutil
import sys
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "scripts", "import"))
import apertium  # noqa: E402
import proper_names  # noqa: E402

MORPH = os.path.join(ROOT, "data", "morph")
IMPERATIVE = "verbo imperativo 2ª persona singolare"
ENCLITIC = IMPERATIVE + " con pronome enclitico"
PLURAL = "verbo imperativo {}ª persona plurale con pronome enclitico"
# The rules that ask hunspell run where its Italian and English dictionaries are installed.
needs_hunspell = unittest.skipUnless(
    shutil.which("hunspell") and all(os.path.exists(f"/usr/share/hunspell/{d}.dic")
                                     for d in ("it_IT", "en_US")),
    "hunspell's Italian and English dictionaries are not installed")


def verb(form, lemma, description):
    return (form, lemma, "v", description)


def shipped(name):
    with lzma.open(os.path.join(MORPH, name), "rt", encoding="utf-8") as f:
        return [tuple(line.rstrip("\n").split("\t")) for line in f
                if not line.startswith(("@", "#"))]


class ProperNames(unittest.TestCase):
    def test_italian_writes_its_accents_on_the_last_vowel_only(self):
        for word, foreign in [("Roma", False), ("Niccolò", False), ("perché", False),
                              ("né", False), ("ventitré", False), ("Amaró", True),
                              ("Marró", True), ("René", True), ("Fátima", True),
                              ("Assuérus", True), ("Saïd", True), ("Iñigo", True)]:
            self.assertEqual(proper_names.italian_does_not_write(word), foreign, word)

    def test_an_italian_name_unknown_to_the_dictionaries_stays_unless_its_spelling_tells(self):
        english = {"Henry", "Harvey"}
        for name, rule in [("Amaró", "accent"), ("Moar", "ending"), ("Maior", "ending"),
                           ("Joaquim", "letters"), ("Kaczynski", "letters"),
                           ("Morà", "final accent"), ("Solà", "final accent"),
                           ("Henry", None), ("Harvey", None), ("Veltroni", None),
                           ("Musmeci", None)]:
            self.assertEqual(proper_names.italian_fault(name, english), rule, name)

    def test_an_english_name_is_left_out_for_its_letters_or_its_other_side(self):
        carried = {"Moar", "Ramo"}
        for name, rule in [("Amaró", "accent"), ("Moar", "carried over"),
                           ("Ramo", "carried over"), ("Tintin", None)]:
            self.assertEqual(proper_names.english_fault(name, carried), rule, name)

    @needs_hunspell
    def test_only_names_of_people_are_judged_past_their_accents(self):
        # "Sabadell" would fail the ending and "Alcalá" the accent: a place keeps its own
        # spelling, but not an accent the language does not write.
        faults = proper_names.faults("it", {"Moar", "Sabadell", "Alcalá", "Roma"},
                                     {"Moar"}, [])
        self.assertEqual(faults, {"Moar": "ending", "Alcalá": "accent"})

    @needs_hunspell
    def test_names_a_dictionary_lists_with_a_capital_are_its_names(self):
        names = proper_names.dictionary_names("en")
        self.assertTrue({"Henry", "Fisher", "York"} <= names)
        self.assertNotIn("Lake", names)


class ItalianForms(unittest.TestCase):
    def test_the_unused_imperatives_and_their_pronouns_go_and_the_other_readings_stay(self):
        lines = [verb("devi", "dovere", IMPERATIVE),
                 verb("devi", "dovere", "verbo indicativo presente 2ª persona singolare"),
                 verb("devila", "dovere", ENCLITIC),
                 verb("puoimi", "potere", ENCLITIC),
                 verb("vuoi", "volere", IMPERATIVE),
                 verb("vogliamoci", "volere", PLURAL.format(1)),
                 verb("sietene", "essere", PLURAL.format(2)),
                 verb("siine", "essere", ENCLITIC),
                 verb("guardami", "guardare", ENCLITIC)]
        self.assertEqual([r[0] for r in apertium.drop_unused_imperatives(lines)],
                         ["devi", "vogliamoci", "siine", "guardami"])

    def test_a_pronoun_doubles_after_an_imperative_of_one_syllable_and_only_there(self):
        lines = [verb("fa", "fare", IMPERATIVE), verb("fai", "fare", IMPERATIVE),
                 verb("sta", "stare", IMPERATIVE), verb("stai", "stare", IMPERATIVE),
                 verb("vai", "andare", IMPERATIVE), verb("dì", "dire", IMPERATIVE),
                 verb("insegui", "inseguire", IMPERATIVE),
                 verb("inseguì", "inseguire", IMPERATIVE),
                 verb("guarda", "guardare", IMPERATIVE)]
        for apertium_form, lemma, written in [
                ("faillo", "fare", "fallo"), ("faimmi", "fare", "fammi"),
                ("fallo", "fare", "fallo"), ("faigli", "fare", "fagli"),
                ("staimi", "stare", "stammi"), ("staici", "stare", "stacci"),
                ("vaiti", "andare", "vatti"), ("vaigli", "andare", "vagli"),
                ("dimmi", "dire", "dimmi"), ("inseguimmi", "inseguire", "inseguimi"),
                ("guardami", "guardare", "guardami"), ("stailo", "stare", None),
                ("vaile", "andare", None)]:
            respelled = apertium.respell_imperative_enclitics(
                lines + [verb(apertium_form, lemma, ENCLITIC)])
            self.assertEqual(respelled[-1][0] if len(respelled) > len(lines) else None,
                             written, apertium_form)

    def test_two_pronouns_follow_the_respelled_imperative(self):
        lines = apertium.respell_imperative_enclitics([
            verb("vai", "andare", IMPERATIVE), verb("vaiti", "andare", ENCLITIC)])
        self.assertIn("vattene", {r[0] for r in apertium.two_enclitic_forms(lines)})

    def test_essere_takes_no_direct_object(self):
        lines = [verb(f, "essere", "verbo infinito con pronome enclitico")
                 for f in ("esserla", "esserli", "esserlo", "esserle", "essergli", "esserci")]
        kept = apertium.drop_objects_of_essere(lines)
        self.assertEqual([r[0] for r in kept], ["esserlo", "esserle", "essergli", "esserci"])
        two = {r[0] for r in apertium.two_enclitic_forms(kept)}
        self.assertTrue({"esserglielo", "essercene"} <= two)
        self.assertFalse({"esserglieli", "essercela", "essergliele"} & two)

    @needs_hunspell
    def test_spanish_letters_go_unless_the_italian_dictionary_knows_the_word(self):
        lines = [("cercanía", "cercanía", "n", "sostantivo"), ("élite", "élite", "n", "sostantivo"),
                 ("crêpe", "crêpe", "n", "sostantivo"), ("città", "città", "n", "sostantivo")]
        self.assertEqual(apertium.foreign_spellings(lines), {"cercanía"})


class ShippedLexicons(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.italian = shipped("it.tsv.xz")
        cls.english = shipped("en.tsv.xz")

    def test_no_imperative_of_dovere_or_potere(self):
        found = [r for r in self.italian
                 if r[1] in ("dovere", "potere") and "imperativo" in r[3]]
        self.assertEqual(found, [])
        forms = {r[0] for r in self.italian}
        self.assertFalse({"devila", "devicela", "devimi", "puoimi", "faillo", "staimi"} & forms)
        self.assertTrue({"devi", "puoi", "fallo", "stammi", "vattene", "dammelo"} <= forms)

    @needs_hunspell
    def test_no_name_with_an_accent_italian_does_not_write_unless_hunspell_knows_it(self):
        names = {r[1] for r in self.italian if r[3].startswith("nome proprio")}
        foreign = {n for n in names if proper_names.italian_does_not_write(n)}
        self.assertEqual(foreign - proper_names.hunspell_known("it", sorted(foreign)), set())

    def test_il_is_only_the_article(self):
        self.assertEqual({r[1:3] for r in self.italian if r[0] == "il"}, {("il", "art")})

    def test_only_well_formed_roman_numerals_are_numerals(self):
        for lines in (self.italian, self.english):
            numerals = {r[0] for r in lines if r[3].startswith(("numeral", "numerale"))}
            self.assertEqual({"DD", "DM", "ID", "IM", "IC", "VV", "IIII"} & numerals, set())
            self.assertTrue({"II", "IV", "IX", "C"} <= numerals)

    def test_names_of_other_languages_text_are_gone_and_the_languages_own_stay(self):
        for lines, gone in [(self.italian, {"Moar", "Morà", "Amaró", "Marró", "Maior"}),
                            (self.english, {"Moar", "Ramo", "Amaró", "Marró"})]:
            names = {r[1] for r in lines if r[2] == "n"}
            self.assertEqual(gone & names, set())
            self.assertTrue({"Roma", "Omar", "York", "Henry", "Mario"} <= names)


if __name__ == "__main__":
    unittest.main()


class LemmasAndFamilies(unittest.TestCase):
    NOUN_F = "sostantivo femminile {}"

    def test_a_feminine_noun_is_not_also_a_form_of_a_masculine_one(self):
        lines = [("tavola", "tavola", "n", self.NOUN_F.format("singolare")),
                 ("tavola", "tavolo", "n", self.NOUN_F.format("singolare")),
                 ("tavolo", "tavolo", "n", "sostantivo maschile singolare"),
                 ("uova", "uovo", "n", self.NOUN_F.format("plurale"))]
        kept = apertium.drop_feminine_of_masculine(lines)
        self.assertNotIn(("tavola", "tavolo", "n", self.NOUN_F.format("singolare")), kept)
        self.assertIn(("uova", "uovo", "n", self.NOUN_F.format("plurale")), kept)
        self.assertEqual(len(kept), 3)

    def test_elided_forms_are_written_with_their_apostrophe(self):
        lines = [("dev", "dovere", "v", "presente"), ("deve", "dovere", "v", "presente"),
                 ("quest", "questo", "adj", "m"), ("questo", "questo", "adj", "m"),
                 ("cent", "cento", "adj", "num"), ("cento", "cento", "adj", "num"),
                 ("ad", "a", "pre", "p"), ("a", "a", "pre", "p"),
                 ("qual", "quale", "adj", "q"), ("quale", "quale", "adj", "q"),
                 ("post", "post", "adj", "inv"), ("sud", "sud", "adj", "inv")]
        written = {r[0] for r in apertium.write_elisions(lines)}
        self.assertTrue({"dev'", "quest'", "cent'", "ad", "qual", "post", "sud"} <= written)
        self.assertFalse({"dev", "quest", "cent"} & written)

    def test_a_headword_the_analysers_lack_takes_the_paradigm_of_its_nearest_lemma(self):
        lines = [verb(form, "organizzare", "verbo " + d) for form, d in
                 [("organizzare", "infinito"), ("organizzerà", "futuro"),
                  ("organizzano", "presente")]]
        lines += [("finito", "finito", "adj", "aggettivo maschile singolare"),
                  ("finita", "finito", "adj", "aggettivo femminile singolare"),
                  ("finitissimo", "finito", "adj", "aggettivo superlativo maschile singolare")]
        lines += [verb("definito", "definire", "verbo participio passato maschile singolare"),
                  verb("finito", "finire", "verbo participio passato maschile singolare")]
        made = apertium.headword_families(lines, {("indirizzare", "v"), ("predefinito", "adj"),
                                                  ("sbarazzarsi", "v"), ("organizzare", "v"),
                                                  ("definito", "adj"), ("finito", "n")})
        forms = {(r[0], r[1]) for r in made}
        self.assertIn(("indirizzerà", "indirizzare"), forms)
        self.assertIn(("sbarazzare", "sbarazzare"), forms)  # the reflexive's verb
        self.assertIn(("predefinita", "predefinito"), forms)
        self.assertNotIn(("predefinitissimo", "predefinito"), forms)  # no superlatives
        self.assertFalse(any(r[1] == "organizzare" for r in made))  # known already
        # A participle the dictionary lists as an adjective is read as one too; a form the
        # lexicon reads as something else than a participle is left alone.
        self.assertIn(("definita", "definito", "adj", "aggettivo femminile singolare"),
                      set(made))
        self.assertFalse(any(r[1] == "finito" and r[2] == "n" for r in made))

    def test_lemmas_follow_the_dictionary(self):
        for analysis, form, reading in [
                ("alcun<det><ind><m><sg>", "alcun", ("alcun", "alcuno", "adj")),
                ("come<pr>", "come", ("come", "come", "adv")),
                ("must<vbmod><pres>", "has to", ("has to", "have to", "v"))]:
            language = "en" if form == "has to" else "it"
            self.assertEqual(apertium.reading_of(language, analysis, form)[:3], reading)


class Units(unittest.TestCase):
    def test_grammar_is_not_read_as_a_unit_and_idioms_are(self):
        import units
        verbs = {"be": [("is", ""), ("are", "")], "essere": [("è", ""), ("sono", "")],
                 "refer": [], "give": []}
        nouns = {"n": {"volta", "lot", "ieri", "following"}, "other": {"following"},
                 "pre": {"to", "up"}, "adv": {"up"}}
        for language, phrase, grammar in [
                ("en", "the most", True), ("en", "there is", True), ("en", "be useful", True),
                ("en", "the following", True), ("en", "you know", True),
                ("en", "refer to", True), ("en", "give up", False),
                ("en", "a lot", False), ("en", "be able to", False),
                ("it", "gli altri", True), ("it", "ci sono", True), ("it", "è tutto", True),
                ("it", "c'è", True), ("it", "una volta", False), ("it", "l'altro ieri", False),
                ("it", "di solito", False)]:
            self.assertEqual(units.grammatical(language, phrase, verbs, nouns), grammar, phrase)
        for language, phrase, category in [("it", "d'altra parte", "adv"),
                                           ("it", "a seguito di", "pre"),
                                           ("en", "on the other hand", "adv"),
                                           ("it", "sistema operativo", "n")]:
            self.assertEqual(units.guessed_category(language, phrase), category, phrase)

    def test_phrases_judged_compositional_are_not_units(self):
        import units
        with open(units.LEFT_OUT, encoding="utf-8") as f:
            for line in f:
                if not line.startswith("#"):
                    code, headword, why = line.rstrip("\n").split("\t")
                    self.assertIn(code, ("it", "en"), line)
                    self.assertTrue(headword and why.strip(), line)
        made = list(units.unit_readings("en", {"more than": "", "instead of": ""}, {}))
        self.assertEqual({reading[1] for reading in made}, {"instead of"})
