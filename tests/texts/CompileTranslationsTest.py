#!/usr/bin/env python3
"""The compiler of the translations (tools/compile-translations) over small
PO files: each group of texts in a header of its own, the plain letters of a
terminal's texts in ASCII and of a picture's with their symbols, and the PO
files it refuses.

    CompileTranslationsTest.py ROOT
"""
import pathlib
import runpy
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(sys.argv.pop(1)) if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2]
COMPILER = ROOT / "tools" / "compile-translations"

HEADER = """msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\\n"
"""


def entry(name, source, text, flags=""):
    flag_line = f"#, {flags}\n" if flags else ""
    return f'\n{flag_line}msgctxt "{name}"\nmsgid "{source}"\nmsgstr "{text}"\n'


def compiler():
    """The compiler's functions, by name, without running it."""
    return runpy.run_path(str(COMPILER), run_name="compile_translations")


class Compiled(unittest.TestCase):
    def compile(self, *entries):
        """The headers made from one PO file (cs.po) of these entries,
        or the compiler's complaint."""
        folder = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        po = folder / "cs.po"
        po.write_text(HEADER + "".join(entries), encoding="utf-8")
        run = subprocess.run([sys.executable, str(COMPILER), str(folder / "out"), str(po)],
                             capture_output=True, text=True)
        if run.returncode != 0:
            return run.stderr
        texts = folder / "out" / "texts"
        return {p.name: p.read_text(encoding="utf-8") for p in texts.iterdir()}

    def test_each_group_of_texts_has_a_header_of_its_own(self):
        headers = self.compile(
            entry("menuTitle", "Co pocitat :", "Co počítat :"),
            entry("result.typeA", "Nejistota typu A uA=", "Nejistota typu A uA="),
            entry("usage.given_twice", "{}: is given more than once", "{}: je zadána vícekrát"),
            entry("data.no_rows", "the file has no rows", "soubor nemá žádné řádky"),
            entry("failure.other", "the computation failed", "výpočet selhal"),
            entry("figure.with_drag", "with air drag", "s odporem vzduchu"))
        where = {
            "menuTitle": "CompiledTranslations.h",
            "result.typeA": "CompiledTranslations.h",
            "usage.given_twice": "CompiledCommandTexts.h",
            "data.no_rows": "CompiledCommandTexts.h",
            "failure.other": "CompiledFailureTexts.h",
            "figure.with_drag": "CompiledFigureTexts.h",
        }
        self.assertEqual(set(headers), set(where.values()))
        for name, header in where.items():
            for other, text in headers.items():
                self.assertEqual(name in text, other == header, f"{name} in {other}")

    def test_a_missing_or_fuzzy_translation_is_left_out(self):
        headers = self.compile(
            entry("help.ms", "mass of the bullet, kg", "hmotnost střely, kg"),
            entry("help.mk", "mass of the pendulum, kg", ""),
            entry("help.r", "radius of the pendulum ball, m", "poloměr koule, m", "fuzzy"))
        commands = headers["CompiledCommandTexts.h"]
        self.assertIn("help.ms", commands)
        self.assertNotIn("help.mk", commands)
        self.assertNotIn("help.r", commands)

    def test_a_po_file_that_names_no_text_or_one_twice_is_refused(self):
        cases = [
            ((entry("help.ms", "a", "b"), entry("help.ms", "a", "c")), "translated twice"),
            (('\nmsgid "a"\nmsgstr "b"\n',), "without a context"),
        ]
        for entries, complaint in cases:
            with self.subTest(complaint):
                result = self.compile(*entries)
                self.assertIsInstance(result, str)
                self.assertIn(complaint, result)

    def test_a_terminals_text_with_no_plain_form_fails_the_build(self):
        for name in ("usage.not_a_number", "menuTitle"):
            with self.subTest(name):
                result = self.compile(entry(name, "x", "výchylka 5°"))
                self.assertIsInstance(result, str)
                self.assertIn("'°' has no plain form", result)
                self.assertIn("cs.po:", result)

    def test_a_picture_keeps_its_symbols_in_plain_letters(self):
        headers = self.compile(entry("figure.table_deflection", "deflection [°]",
                                     "výchylka [°] ± φ − 1/s²"))
        self.assertIn("vychylka [°] ± φ − 1/s²", headers["CompiledFigureTexts.h"])

    def test_plain_letters(self):
        plain_letters = compiler()["plain_letters"]
        cases = [
            # text, shown on a terminal, plain form
            ("Příliš žluťoučký kůň úpěl ďábelské ódy", True,
             "Prilis zlutoucky kun upel dabelske ody"),
            ("ČŘŠŽÝÁÍÉŮÚĚŇŤĎ", True, "CRSZYAIEUUENTD"),
            ("line one\nline two", True, "line one\nline two"),
            ("průměr ± nejistota, θ [°], rozdíl −", False, "prumer ± nejistota, θ [°], rozdil −"),
        ]
        for text, terminal, plain in cases:
            with self.subTest(text):
                self.assertEqual(plain_letters(text, "here", terminal), plain)
        with self.assertRaises(SystemExit):
            plain_letters("a\tb", "here", False)


if __name__ == "__main__":
    unittest.main()
