-- One-time tickets for a command-line login. A ticket is minted for a user
-- after his password was checked (personnel-admin user token), kept here only
-- as a hash under this installation's own key, and accepted once before it
-- expires (seconds since 1970, UTC).
CREATE TABLE LoginTickets (
    TicketHash VARCHAR(64) NOT NULL PRIMARY KEY,
    UserID INTEGER NOT NULL REFERENCES Users (UserID) ON DELETE CASCADE,
    ExpiresAt BIGINT NOT NULL,
    UsedAt BIGINT
);

CREATE INDEX ix_LoginTickets_ExpiresAt ON LoginTickets (ExpiresAt);

-- The installation's random key (one row, made on first use): a ticket of
-- another installation never hashes to one of ours.
CREATE TABLE InstallationKey (
    KeyID INTEGER NOT NULL PRIMARY KEY CHECK (KeyID = 1),
    KeyHex VARCHAR(64) NOT NULL
);
