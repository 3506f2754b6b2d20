-- Security database KelvoraSecurity
-- Register of companies, systems, system locations and users, and each
-- user's registration for a system in a company (rights, roles, login window).
-- The login verifier reads Users; the administration screen reads V_ZebUsers
-- and writes AppUsers.
--
-- Conventions: identifiers unquoted (case-insensitive), booleans SMALLINT 0/1,
-- Solar Hijri dates VARCHAR(8) yyyymmdd ('' = none), times VARCHAR(8) hh:mm:ss.

CREATE TABLE SchemaVersion (
    Version INTEGER NOT NULL
);

-- Companies of the group. CompanyID is the company number handed out at
-- login; Identifier is the company identifier (fixed point, 4 decimals) used
-- as default key value of some client-side rows and as argument of the
-- action log.
CREATE TABLE Companies (
    CompanyID INTEGER NOT NULL PRIMARY KEY,
    CompanyName VARCHAR(200) NOT NULL,
    Identifier NUMERIC(19,4) NOT NULL DEFAULT 0,
    ParentCompanyID INTEGER NULL,
    Active SMALLINT NOT NULL DEFAULT 1,
    FOREIGN KEY (ParentCompanyID) REFERENCES Companies (CompanyID)
);

-- Systems (applications). This personnel system is number 19.
CREATE TABLE Systems (
    ApplicationID INTEGER NOT NULL PRIMARY KEY,
    SystemName VARCHAR(100) NOT NULL
);

-- A company's registration of a system.
CREATE TABLE CompanyApp (
    CompanyAppID {IDENTITY},
    CompanyID INTEGER NOT NULL,
    ApplicationID INTEGER NOT NULL,
    Active SMALLINT NOT NULL DEFAULT 1,
    FOREIGN KEY (CompanyID) REFERENCES Companies (CompanyID),
    FOREIGN KEY (ApplicationID) REFERENCES Systems (ApplicationID)
);

CREATE UNIQUE INDEX ux_CompanyApp_Company_App ON CompanyApp (CompanyID, ApplicationID);

-- System locations: one installation (server + database) of a registered
-- system; the common database routes logins to them by SystemLocationSN.
CREATE TABLE SystemLocations (
    SystemLocationSN INTEGER NOT NULL PRIMARY KEY,
    CompanyAppID INTEGER NOT NULL,
    SystemLocationNo INTEGER NOT NULL DEFAULT 1,
    Sharh VARCHAR(200) NOT NULL DEFAULT '',
    Active SMALLINT NOT NULL DEFAULT 1,
    FOREIGN KEY (CompanyAppID) REFERENCES CompanyApp (CompanyAppID)
);

CREATE INDEX ix_SystemLocations_App ON SystemLocations (CompanyAppID, SystemLocationNo);

-- User register. UserID is the numeric user code typed at login (at most
-- four digits). PasswordHash holds the transformed password the login
-- verifier compares with.
CREATE TABLE Users (
    UserID INTEGER NOT NULL PRIMARY KEY,
    UserName VARCHAR(100) NOT NULL,
    UserName_key VARCHAR(100) GENERATED ALWAYS AS ({SEARCHKEY(UserName)}) STORED,
    PasswordHash VARCHAR(200) NOT NULL DEFAULT '',
    Active SMALLINT NOT NULL DEFAULT 1,
    CreateDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(CreateDate) IN (0, 8))
);

CREATE INDEX ix_Users_UserName ON Users (UserName);

-- A user's registration for a system in one company (App = CompanyAppID).
-- UserAccessString: one upper-case hex digit per menu leaf (view 1, add 2,
-- edit 4, delete 8). UserRights: four characters '1'/'0' (special user,
-- unit manager, training officer, office employee). PersonelId: the
-- employee who is this user in that company's personnel database (NULL when
-- none; no foreign key, the employee file lives in another database).
CREATE TABLE AppUsers (
    UserID INTEGER NOT NULL,
    App INTEGER NOT NULL,
    UserStartTime VARCHAR(8) NOT NULL DEFAULT '00:00:00',
    UserEndTime VARCHAR(8) NOT NULL DEFAULT '23:59:59',
    UserActive SMALLINT NOT NULL DEFAULT 1,
    UserAccessString VARCHAR(1000) NOT NULL DEFAULT '',
    UserRights VARCHAR(4) NOT NULL DEFAULT '0000',
    PersonelId BIGINT NULL,
    PRIMARY KEY (UserID, App),
    FOREIGN KEY (UserID) REFERENCES Users (UserID),
    FOREIGN KEY (App) REFERENCES CompanyApp (CompanyAppID),
    CHECK (UserEndTime > UserStartTime)
);

CREATE INDEX ix_AppUsers_App ON AppUsers (App, UserID);

-- Users with their registration for a company; filtered by App and UserID.
CREATE VIEW V_ZebUsers AS
SELECT
    au.UserID AS UserID,
    u.UserName AS UserName,
    au.App AS App,
    au.UserStartTime AS userStartTime,
    au.UserEndTime AS userEndTime,
    au.UserActive AS userActive,
    au.UserAccessString AS UserAccessString,
    au.UserRights AS userRights,
    au.PersonelId AS PersonelId
FROM AppUsers au
INNER JOIN Users u ON u.UserID = au.UserID;
