#!/usr/bin/python3
"""Every German text the windows and messages can show has its English in the translation.

Reads every string literal of the given source folders (adjacent literals joined, comments left
out) and fails on each that reads German -- a German letter or one of the program's common German
words -- and is neither a source text of the translation with an English text nor one of the
words that stay German in every language (KeptGerman.txt, each with its reason).

usage: GermanTexts.py <source root> <translation .ts> <kept words> <folder>...
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

# The German the program's texts use most: its letters and its common words. A literal holding
# one of them is a German text (a file key of ASCII letters only is caught when it holds a word).
GERMAN = re.compile(
    r"[äöüÄÖÜß]|\b(Datei|Dateien|Dateiname|Kanal|Kanaele|Kanalanzahl|Fehler|Falsche|Falscher|"
    r"Abbrechen|Schliessen|Speichern|Einstellung|Einstellungen|Berechnung|Ergebnis|Ergebnisse|"
    r"Eingabe|Ausgabe|Achtung|Warnung|Bitte|bitte|nicht|und|oder|mit|von|der|die|das|ist|kann|"
    r"kein|keine|Kein|Keine|wurde|wurden|werden|Verzeichnis|Projekt|Auswahl|Anzahl|Werte|Verlauf|"
    r"Zeile|Spalte|Messung|Ende|Laden|Neu|Hilfe|Fenster|Bearbeiten|Ansicht|erstellen|setzen|"
    r"abgebrochen|entdeckt|installiert|doppelt|ausgewählt|Vorgaben|Alle|alle|Modell|Matrixdatei)\b")

# One C++ string literal with its prefix; raw strings are not used by the program's texts.
LITERAL = re.compile(r'(?:u8|[LuU])?"((?:[^"\\\n]|\\.)*)"')
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "'": "'", "\\": "\\", "0": "\0"}


def code_without_comments(text):
    """The text with each comment blanked (line breaks kept), literals untouched."""
    out, i, n = [], 0, len(text)
    while i < n:
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif text[i] in "\"'":
            quote, j = text[i], i + 1
            while j < n and text[j] != quote and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def unescape(s):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), "\\" + m.group(1)), s)


def literals(code):
    """(line, text) of each literal; literals with only white space between them are one text."""
    found, last_end = [], -1
    for m in LITERAL.finditer(code):
        text = unescape(m.group(1))
        if found and code[last_end:m.start()].strip() == "":
            found[-1] = (found[-1][0], found[-1][1] + text)
        else:
            found.append((code.count("\n", 0, m.start()) + 1, text))
        last_end = m.end()
    return found


def translated_sources(ts_file):
    """The source texts that have an English translation in the contexts the code's literals are
    looked up in: the windows' and messages' ("kolvar") and the summary's labels. The numbered
    texts ("strings") are found by their number, never by a literal of the code."""
    sources, summary = set(), set()
    for context in ET.parse(ts_file).getroot().iter("context"):
        name = context.findtext("name")
        if name == "strings":
            continue
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            english = message.findtext("translation") or ""
            if english.strip():
                sources.add(source)
                if name == "summary":
                    summary.add(source)
    return sources, summary


def kept_words(path):
    """The kept literals: every line that is neither empty nor a '#' reason."""
    kept = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.strip() and not line.startswith("#"):
                kept.add(unescape(line))
    return kept


# A summary line's label is translated on its own; its printf value stays behind it.
VALUE = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?(?:l|ll|z|h)?[dis]\s*$")


# A document template's description: its lines are shown apart (title, name, filter).
TEMPLATE = re.compile(r"^\n(?:[^\n]*\n){3,}")


def has_english(text, sources, summary):
    if text in sources or text.strip() in sources:
        return True
    # A heading of the summary's tables is translated word by word.
    if text.split() and all(word in summary for word in text.split()):
        return True
    label = VALUE.sub("", text)
    if label != text and label in sources:
        return True
    # A filter of the "Name (*.x)|*.x|...|" form: the file dialog translates each name on its own,
    # with "(*.*)" shown as "(*)". A filter of Qt's "Name (*.x);;..." form is translated whole.
    if "|" in text and "(*" in text:
        parts = text.split("|")
        names = [parts[i] for i in range(0, len(parts) - 1, 2) if parts[i].strip()]
        return bool(names) and all(
            n in sources or n.strip().replace("(*.*)", "(*)") in sources for n in names)
    if TEMPLATE.match(text):
        return all(not GERMAN.search(line) or line in sources for line in text.split("\n"))
    return False


def main(argv):
    root, ts_file, kept_file, folders = argv[1], argv[2], argv[3], argv[4:]
    sources, summary = translated_sources(ts_file)
    kept = kept_words(kept_file)
    faults = []
    for folder in folders:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    code = code_without_comments(f.read())
                for line, text in literals(code):
                    if not GERMAN.search(text) or text in kept or has_english(text, sources, summary):
                        continue
                    faults.append(f"{os.path.relpath(path, root)}:{line}: {text!r} has no English")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} German texts without English; translate them, or list a word that "
              f"a file format holds in {kept_file} with its reason")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
