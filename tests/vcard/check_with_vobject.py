"""Checks exported vCard files with an independent parser (vobject).

Usage: check_with_vobject.py SAMPLE_EXPORT_TOOL OUTPUT_FOLDER FIXTURE_FOLDER

The tool writes v4.vcf, v3.vcf and entries.json (the same entries as fifteen texts each); every
card must parse and give back its entry's fields. Every fixture file must parse as well.
"""
import json
import os
import subprocess
import sys

import vobject

FIELDS = ["FirstName", "LastName", "Company", "Address1", "Address2", "Town", "ZIP",
          "StateProvince", "Country", "Phone", "Fax", "Mobile", "EMail", "Website", "MoreInfo"]


def as_parsed(text):
    """The text as a vCard parser gives it back: CR LF as a line break, the other control
    characters in the writer's own \\xHH form, which a parser leaves as it is."""
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\r" and text[i + 1:i + 2] == "\n":
            out.append("\n")
            i += 2
            continue
        if (ord(c) < 0x20 and c != "\t") or ord(c) == 0x7F:
            out.append("\\x%02X" % ord(c))
        else:
            out.append(c)
        i += 1
    return "".join(out)


def formatted_name(entry):
    first, last = entry["FirstName"], entry["LastName"]
    if first and last:
        return first + " " + last
    return first + last or entry["Company"] or entry["EMail"]


def joined(value):
    return " ".join(value) if isinstance(value, list) else value


def tel_types(tel):
    types = []
    for value in tel.params.get("TYPE", []):
        types += [t.lower() for t in value.split(",")]
    return types


def check_card(card, entry, version, problems, where):
    def expect(what, got, wanted):
        if got != wanted:
            problems.append("%s %s: got %r, wanted %r" % (where, what, got, wanted))

    expect("VERSION", card.version.value, version)
    expect("FN", card.fn.value, as_parsed(formatted_name(entry)))
    expect("N family", joined(card.n.value.family), as_parsed(entry["LastName"]))
    expect("N given", joined(card.n.value.given), as_parsed(entry["FirstName"]))
    org = card.contents.get("org")
    expect("ORG", org[0].value[0] if org else "", as_parsed(entry["Company"]))
    address = card.contents.get("adr")
    parts = ("street", "extended", "city", "region", "code", "country")
    keys = ("Address1", "Address2", "Town", "StateProvince", "ZIP", "Country")
    for part, key in zip(parts, keys):
        got = joined(getattr(address[0].value, part)) if address else ""
        expect("ADR " + part, got, as_parsed(entry[key]))
    tels = {}
    for tel in card.contents.get("tel", []):
        types = tel_types(tel)
        kind = "Fax" if "fax" in types else "Mobile" if "cell" in types else "Phone"
        tels[kind] = tel.value
    for kind in ("Phone", "Fax", "Mobile"):
        expect("TEL " + kind, tels.get(kind, ""), as_parsed(entry[kind]))
    email = card.contents.get("email")
    expect("EMAIL", email[0].value if email else "", as_parsed(entry["EMail"]))
    url = card.contents.get("url")
    # vobject resolves no escapes in a URL but its commas.
    expect("URL", url[0].value.replace("\\\\", "\\") if url else "",
           as_parsed(entry["Website"]))
    note = card.contents.get("note")
    expect("NOTE", note[0].value if note else "", as_parsed(entry["MoreInfo"]))


def main():
    tool, folder, fixtures = sys.argv[1:4]
    subprocess.run([tool, folder], check=True)
    with open(os.path.join(folder, "entries.json"), encoding="utf-8") as file:
        entries = [dict(zip(FIELDS, texts)) for texts in json.load(file)]
    problems = []
    for name, version in (("v4.vcf", "4.0"), ("v3.vcf", "3.0")):
        with open(os.path.join(folder, name), "rb") as file:
            data = file.read()
        for line in data.split(b"\r\n"):
            if len(line) > 75:
                problems.append("%s: a line of %d octets" % (name, len(line)))
        cards = list(vobject.readComponents(data.decode("utf-8")))
        if len(cards) != len(entries):
            problems.append("%s: %d cards for %d entries" % (name, len(cards), len(entries)))
        for index, (card, entry) in enumerate(zip(cards, entries)):
            check_card(card, entry, version, problems, "%s card %d" % (name, index))
    for name in sorted(os.listdir(fixtures)):
        with open(os.path.join(fixtures, name), "rb") as file:
            data = file.read()
        text = data.decode("utf-8") if b"Windows-1252" not in data else data.decode("cp1252")
        cards = list(vobject.readComponents(text, allowQP=True))
        if not cards or any(not hasattr(card, "n") and not hasattr(card, "fn") for card in cards):
            problems.append("fixture %s does not parse as vCard" % name)
    for problem in problems:
        print(problem)
    print("%d problems" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
