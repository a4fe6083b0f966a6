-- The address table. Rows are read with SELECT * and taken apart by position, so the column
-- order is part of the file format. ID has integer affinity so that a quoted number ('5') and an
-- unquoted one (5) compare equal to the stored entry number.
CREATE TABLE Addresses (
    FirstName TEXT,
    LastName TEXT,
    Company TEXT,
    Address1 TEXT,
    Address2 TEXT,
    Town TEXT,
    ZIP TEXT,
    StateProvince TEXT,
    Country TEXT,
    Phone TEXT,
    Fax TEXT,
    Mobile TEXT,
    EMail TEXT,
    Website TEXT,
    MoreInfo TEXT,
    ID INTEGER
);
CREATE INDEX AddressesById ON Addresses (ID);
