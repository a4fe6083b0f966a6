#!/usr/bin/python3
"""The reference for carddav_driver: the same requests from Python's requests library (one
keep-alive session), with the replies parsed by ElementTree. Prints "step milliseconds" lines.
    carddav_reference.py BOOK_URL USER PASSWORD COUNT
"""
import sys
import time
import xml.etree.ElementTree as ET
from urllib.parse import quote, urljoin

import requests

DAV = "{DAV:}"
CARD = "{urn:ietf:params:xml:ns:carddav}"


def card(number):
    return (f"BEGIN:VCARD\r\nVERSION:3.0\r\nUID:bench-{number}\r\nFN:Person {number}\r\n"
            f"N:{number};Person;;;\r\nEMAIL:p{number}@example.org\r\n"
            f"TEL:+49 30 {1000000 + number}\r\nEND:VCARD\r\n")


def report(session, url, depth, body):
    reply = session.request("REPORT", url, data=body.encode(), headers={
        "Depth": str(depth), "Content-Type": "application/xml; charset=utf-8"})
    reply.raise_for_status()
    return ET.fromstring(reply.content)


def main():
    book, user, password, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    session = requests.Session()
    session.auth = (user, password)

    start = time.monotonic()
    for number in range(count):
        reply = session.put(urljoin(book, quote(f"bench-{number}") + ".vcf"),
                            data=card(number).encode(),
                            headers={"Content-Type": "text/vcard; charset=utf-8",
                                     "If-None-Match": "*"})
        reply.raise_for_status()
    print(f"put {(time.monotonic() - start) * 1000:.1f}")

    start = time.monotonic()
    root = report(session, book, 0,
                  '<?xml version="1.0" encoding="utf-8"?><d:sync-collection xmlns:d="DAV:">'
                  "<d:sync-token/><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
                  "</d:sync-collection>")
    hrefs = [r.findtext(DAV + "href") for r in root.iter(DAV + "response")]
    token = root.findtext(DAV + "sync-token")
    print(f"changes {(time.monotonic() - start) * 1000:.1f}")

    start = time.monotonic()
    fetched = 0
    for first in range(0, len(hrefs), 250):
        body = ('<?xml version="1.0" encoding="utf-8"?><c:addressbook-multiget xmlns:d="DAV:" '
                'xmlns:c="urn:ietf:params:xml:ns:carddav"><d:prop><d:getetag/><c:address-data/>'
                "</d:prop>" + "".join(f"<d:href>{h}</d:href>" for h in hrefs[first:first + 250])
                + "</c:addressbook-multiget>")
        root = report(session, book, 1, body)
        fetched += sum(1 for _ in root.iter(CARD + "address-data"))
    print(f"fetch {(time.monotonic() - start) * 1000:.1f}")
    if fetched != count:
        sys.exit(f"fetched {fetched} cards of {count}")

    start = time.monotonic()
    report(session, book, 0,
           '<?xml version="1.0" encoding="utf-8"?><d:sync-collection xmlns:d="DAV:">'
           f"<d:sync-token>{token}</d:sync-token><d:sync-level>1</d:sync-level><d:prop>"
           "<d:getetag/></d:prop></d:sync-collection>")
    print(f"nochange {(time.monotonic() - start) * 1000:.1f}")


if __name__ == "__main__":
    main()
