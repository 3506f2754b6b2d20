-- Common database Common
-- Connection data per system location, user-location registrations, the
-- access items (menus, screens, alerts) of each system and the companies
-- with their logo. Read at login on the common connection; the personnel
-- database reads ___uCompany through the attached common database.
--
-- Conventions: identifiers unquoted (case-insensitive), booleans SMALLINT 0/1,
-- Solar Hijri dates VARCHAR(8) yyyymmdd ('' = none).

CREATE TABLE SchemaVersion (
    Version INTEGER NOT NULL
);

-- Systems. SystemNO is the system number (19 = this personnel system).
CREATE TABLE uSystem (
    SystemSN INTEGER NOT NULL PRIMARY KEY,
    SystemNO INTEGER NOT NULL,
    Sharh VARCHAR(100) NOT NULL DEFAULT ''
);

CREATE UNIQUE INDEX ux_uSystem_SystemNO ON uSystem (SystemNO);

-- Companies (three leading underscores). CompanySn is the company number
-- (the CompanyId of the login); Arm is the company logo.
CREATE TABLE ___uCompany (
    CompanySn INTEGER NOT NULL PRIMARY KEY,
    CompanyNO INTEGER NOT NULL,
    Sharh VARCHAR(200) NOT NULL DEFAULT '',
    Identifier NUMERIC(19,4) NOT NULL DEFAULT 0,
    Arm {BLOB} NULL
);

CREATE INDEX ix_uCompany_CompanyNO ON ___uCompany (CompanyNO);

-- Access items per system: menu items, screens, tables, alerts, buttons.
-- AccessSN is written as the constant .021 by the menu synchronisation, so
-- the key is (SystemID, AccessNO); AccessNO runs per system (max + 1).
CREATE TABLE uAccess (
    SystemID INTEGER NOT NULL,
    AccessNO INTEGER NOT NULL,
    AccessSN NUMERIC(18,3) NOT NULL DEFAULT 0,
    Name VARCHAR(50) NOT NULL,
    Sharh VARCHAR(50) NOT NULL DEFAULT '',
    DefaultEnable SMALLINT NOT NULL DEFAULT 0,
    Type VARCHAR(10) NOT NULL DEFAULT '',
    PRIMARY KEY (SystemID, AccessNO),
    FOREIGN KEY (SystemID) REFERENCES uSystem (SystemSN)
);

CREATE INDEX ix_uAccess_Name ON uAccess (SystemID, Name);

-- User groups (shown in the location list).
CREATE TABLE uUserGroup (
    UserGroupSN INTEGER NOT NULL PRIMARY KEY,
    Sharh VARCHAR(100) NOT NULL DEFAULT ''
);

-- Users known to the login window (copy of the security register's codes
-- and names).
CREATE TABLE uUser (
    UserID INTEGER NOT NULL PRIMARY KEY,
    UserName VARCHAR(100) NOT NULL,
    UserName_key VARCHAR(100) GENERATED ALWAYS AS ({SEARCHKEY(UserName)}) STORED,
    Active SMALLINT NOT NULL DEFAULT 1
);

-- System locations: one installation of a system for a company.
-- SystemLocationSN is the location serial passed to the _sp_ procedures.
CREATE TABLE uSystemLocation (
    SystemLocationSN INTEGER NOT NULL PRIMARY KEY,
    SystemSN INTEGER NOT NULL,
    CompanySn INTEGER NOT NULL,
    SystemLocationNo INTEGER NOT NULL DEFAULT 1,
    Sharh VARCHAR(200) NOT NULL DEFAULT '',
    ServerIP VARCHAR(100) NOT NULL DEFAULT '',
    ServerName VARCHAR(100) NOT NULL DEFAULT '',
    Active SMALLINT NOT NULL DEFAULT 1,
    FOREIGN KEY (SystemSN) REFERENCES uSystem (SystemSN),
    FOREIGN KEY (CompanySn) REFERENCES ___uCompany (CompanySn)
);

CREATE INDEX ix_uSystemLocation_System ON uSystemLocation (SystemSN, CompanySn);

-- Which user may work at which system location, in which user group.
CREATE TABLE uUserSystemLocation (
    UserID INTEGER NOT NULL,
    SystemLocationSN INTEGER NOT NULL,
    UserGroupSN INTEGER NULL,
    Active SMALLINT NOT NULL DEFAULT 1,
    PRIMARY KEY (UserID, SystemLocationSN),
    FOREIGN KEY (UserID) REFERENCES uUser (UserID),
    FOREIGN KEY (SystemLocationSN) REFERENCES uSystemLocation (SystemLocationSN),
    FOREIGN KEY (UserGroupSN) REFERENCES uUserGroup (UserGroupSN)
);

CREATE INDEX ix_uUserSystemLocation_Loc ON uUserSystemLocation (SystemLocationSN);

-- Rights of a user on the access items of a system at one location
-- (Enabled = view, Ins, Upd, Del). Items without a row give no right.
CREATE TABLE uUserAccess (
    UserID INTEGER NOT NULL,
    SystemLocationSN INTEGER NOT NULL,
    SystemID INTEGER NOT NULL,
    AccessNO INTEGER NOT NULL,
    Enabled SMALLINT NOT NULL DEFAULT 0,
    Ins SMALLINT NOT NULL DEFAULT 0,
    Upd SMALLINT NOT NULL DEFAULT 0,
    Del SMALLINT NOT NULL DEFAULT 0,
    PRIMARY KEY (UserID, SystemLocationSN, SystemID, AccessNO),
    FOREIGN KEY (UserID, SystemLocationSN) REFERENCES uUserSystemLocation (UserID, SystemLocationSN),
    FOREIGN KEY (SystemID, AccessNO) REFERENCES uAccess (SystemID, AccessNO)
);

-- Connection data of a system location by connection name ('Main' = the
-- personnel database). LoginPassword is stored scrambled.
CREATE TABLE uConnection (
    SystemLocationSN INTEGER NOT NULL,
    ConnectionName VARCHAR(50) NOT NULL,
    ServerAddress VARCHAR(200) NOT NULL DEFAULT '',
    DatabaseName VARCHAR(128) NOT NULL DEFAULT '',
    LoginName VARCHAR(128) NOT NULL DEFAULT '',
    LoginPassword VARCHAR(256) NOT NULL DEFAULT '',
    ConnectTimeout INTEGER NOT NULL DEFAULT 15,
    CommandTimeout INTEGER NOT NULL DEFAULT 30,
    PRIMARY KEY (SystemLocationSN, ConnectionName),
    FOREIGN KEY (SystemLocationSN) REFERENCES uSystemLocation (SystemLocationSN)
);

-- User list for the login window: one row per user and system the user may
-- work with; the second column is the display name.
CREATE VIEW _v_zebusers AS
SELECT DISTINCT
    u.UserID AS UserID,
    u.UserName AS UserName,
    s.SystemNO AS applicationid
FROM uUser u
INNER JOIN uUserSystemLocation ul ON ul.UserID = u.UserID AND ul.Active = 1
INNER JOIN uSystemLocation l ON l.SystemLocationSN = ul.SystemLocationSN AND l.Active = 1
INNER JOIN uSystem s ON s.SystemSN = l.SystemSN
WHERE u.Active = 1;

-- A user's system locations, in the column order of the location window.
CREATE VIEW V_UserSystemLocation AS
SELECT
    l.SystemLocationSN AS SystemLocationSN,
    l.Sharh AS Sharh,
    COALESCE(g.Sharh, '') AS UserGroupSharh,
    c.Sharh AS CompanySharh,
    c.Identifier AS Identifier,
    l.ServerIP AS ServerIP,
    l.ServerName AS ServerName,
    ul.UserID AS UserID,
    c.CompanyNO AS CompanyNO,
    s.SystemNO AS SystemNO,
    l.SystemLocationNo AS SystemLocationNo
FROM uUserSystemLocation ul
INNER JOIN uSystemLocation l ON l.SystemLocationSN = ul.SystemLocationSN
INNER JOIN uSystem s ON s.SystemSN = l.SystemSN
INNER JOIN ___uCompany c ON c.CompanySn = l.CompanySn
LEFT JOIN uUserGroup g ON g.UserGroupSN = ul.UserGroupSN
WHERE ul.Active = 1 AND l.Active = 1;
