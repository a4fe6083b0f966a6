#!/usr/bin/python3
"""The reference beside the program's sync: the least a CardDAV client must send for the same
work, written with python3-requests on one kept-alive connection.

    sync_reference.py up BOOK_URL USER PASSWORD COUNT   PUT COUNT new cards (If-None-Match: *)
    sync_reference.py down BOOK_URL USER PASSWORD       every card with its text: one
                                                        sync-collection REPORT with address-data
    sync_reference.py again BOOK_URL USER PASSWORD      the same REPORT from the token of a first
                                                        one (nothing changed in between), timed

Prints the seconds the timed part took.
"""
import sys
import time

import requests

REPORT = """<?xml version="1.0" encoding="utf-8"?>
<d:sync-collection xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:carddav">
<d:sync-token>{token}</d:sync-token><d:sync-level>1</d:sync-level>
<d:prop><d:getetag/><c:address-data/></d:prop></d:sync-collection>"""


def sync_collection(session, url, token=""):
    reply = session.request("REPORT", url, data=REPORT.format(token=token).encode(),
                            headers={"Depth": "1", "Content-Type": "application/xml"})
    reply.raise_for_status()
    text = reply.text
    start = text.find("sync-token>") + len("sync-token>")
    return text[start:text.find("<", start)], text.count("<d:response") + text.count("<response")


def main():
    mode, url, user, password = sys.argv[1:5]
    session = requests.Session()
    session.auth = (user, password)
    if mode == "up":
        count = int(sys.argv[5])
        began = time.monotonic()
        for i in range(count):
            card = ("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ref-%d\r\nFN:First%d Last%d\r\n"
                    "N:Last%d;First%d;;;\r\nEMAIL:p%d@example.org\r\nEND:VCARD\r\n" % ((i,) * 6))
            reply = session.put("%sref-%d.vcf" % (url, i), data=card.encode(),
                                headers={"If-None-Match": "*", "Content-Type": "text/vcard"})
            reply.raise_for_status()
        print("%.3f" % (time.monotonic() - began))
    elif mode == "down":
        began = time.monotonic()
        sync_collection(session, url)
        print("%.3f" % (time.monotonic() - began))
    else:
        token, _ = sync_collection(session, url)
        began = time.monotonic()
        sync_collection(session, url, token)
        print("%.3f" % (time.monotonic() - began))


if __name__ == "__main__":
    main()
