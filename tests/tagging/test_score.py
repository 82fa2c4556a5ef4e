"""The evaluation's scorer: when a unit the analyser read counts as the judged expression."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts", "tagging"))
import score  # noqa: E402


class Units(unittest.TestCase):
    def test_a_unit_is_the_judged_expression_or_one_of_its_forms_over_the_same_words(self):
        for unit, covered, before, after, right in [
            # the expression, or one that holds it with a word more
            ("di solito", ["di solito", "di solito"], "", "", True),
            ("fare riferimento a", ["fare riferimento", "fare riferimento", ""], "", "", True),
            # another form of it over exactly its words
            ("by yourself", ["by oneself", "by oneself"], "", "", True),
            ("da soli", ["da solo", "da solo"], "", "", True),
            # words the judges read one by one, or only part of their expression
            ("that is", ["", ""], "", "", False),
            ("bug report", ["", ""], "", "", False),
            ("da soli", ["da solo", "da solo"], "da solo", "", False),
            ("keep up", ["keep up to date", "keep up to date"], "", "keep up to date", True),
            ("to date", ["up to date", "up to date"], "up to date", "", True),
            ("nella speranza che", ["", "", "essere di aiuto"], "", "essere di aiuto", False),
        ]:
            with self.subTest(unit=unit):
                self.assertEqual(score.unit_fits(unit, covered) or
                                 score.same_words(covered, before, after), right)


if __name__ == "__main__":
    unittest.main()
