#!/usr/bin/python3
"""Reads the cards of one address book straight from Radicale's storage folder with vobject,
independently of the program, and prints one line per card:

    UID <TAB> family;given <TAB> ORG <TAB> EMAIL <TAB> sorted TEL values <TAB> sorted other property names

    server_cards.py FOLDER     (the book's folder, e.g. .../collection-root/user/contacts)
"""
import pathlib
import sys

import vobject

FIELDS = {"version", "uid", "fn", "n", "org", "email", "tel", "adr", "url", "note", "prodid", "rev"}


def value(card, name):
    entries = card.contents.get(name, [])
    return entries[0].value if entries else ""


def main():
    folder = pathlib.Path(sys.argv[1])
    for path in sorted(folder.glob("*.vcf")):
        card = vobject.readOne(path.read_text(encoding="utf-8"))
        name = value(card, "n")
        n = "%s;%s" % (name.family, name.given) if name else ""
        org = value(card, "org")
        org = org[0] if isinstance(org, list) and org else org
        tels = sorted(entry.value for entry in card.contents.get("tel", []))
        others = sorted(key for key in card.contents if key not in FIELDS)
        print("\t".join([value(card, "uid"), n, org or "", value(card, "email"), ",".join(tels),
                         ",".join(others)]))


if __name__ == "__main__":
    main()
