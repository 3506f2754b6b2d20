-- Personnel database (one per firm)
-- Employee file and its sub-records, base-data (code) tables, decrees and
-- pay items, job classification, contracts, documents, SMS and the views the
-- screens and reports read.
--
-- Conventions:
--   * identifiers unquoted (case-insensitive); Personelid is BIGINT (site
--     rules allow personnel numbers of ten and more digits);
--   * Solar Hijri dates are VARCHAR(8) yyyymmdd, '' = no date; month keys
--     VARCHAR(6) yyyymm; amounts are whole rials (BIGINT);
--   * booleans SMALLINT 0/1;
--   * tables whose codes are hard-wired in queries or shipped with the
--     database (seed) use plain INTEGER keys; the application assigns new
--     codes as MAX + 1. All other keys are filled by the database and must
--     never be written by the application;
--   * every foreign key to personel cascades on update, so that renumbering
--     an employee (update of personel.Personelid) carries every record along;
--   * a reference that means "none" is NULL (never 0), except where a code 0
--     row is shipped with the lookup table (marked below).

CREATE TABLE SchemaVersion (
    Version INTEGER NOT NULL
);

-- ---------------------------------------------------------------------------
-- Settings, logs and work tables
-- ---------------------------------------------------------------------------

-- Site preferences. Keys are compared case-insensitively; a key may stand in
-- several rows (inactive ones, or duplicates where the last active row wins).
CREATE TABLE Preferences (
    PrefrenceId {IDENTITY},
    PreferenceKey VARCHAR(50) NOT NULL,
    PreDesc VARCHAR(200) NOT NULL DEFAULT '',
    PrefVarCharValue VARCHAR(500) NULL,
    PrefInt1Value INTEGER NULL,
    prefArm {BLOB} NULL,
    PrefSerial INTEGER NULL,
    PrefState SMALLINT NOT NULL DEFAULT 1
);

CREATE INDEX ix_Preferences_Key ON Preferences (LOWER(PreferenceKey));

-- Base values of grading (rows shipped with the database; two values edited).
CREATE TABLE PreferenceRotbeBandi (
    PrefId {IDENTITY},
    PrefKey VARCHAR(50) NOT NULL,
    PreDes VARCHAR(200) NOT NULL DEFAULT '',
    PrefIntValue1 INTEGER NOT NULL DEFAULT 0 CHECK (PrefIntValue1 BETWEEN 0 AND 100),
    PrefIntValue2 INTEGER NOT NULL DEFAULT 100 CHECK (PrefIntValue2 BETWEEN 0 AND 100)
);

CREATE UNIQUE INDEX ux_PreferenceRotbeBandi_Key ON PreferenceRotbeBandi (PrefKey);

-- Single-row company settings. CloseMonth: last closed payroll month
-- (yyyymm). CompanyID / ParentCompanyID: this firm's number and its group
-- parent (used by the re-employment ban list). NoKargah: insurance workshop
-- code printed on contracts. Arm: copy of the company logo for reports run
-- inside this database.
CREATE TABLE Initial (
    InitialID INTEGER NOT NULL PRIMARY KEY DEFAULT 1 CHECK (InitialID = 1),
    CompanyName VARCHAR(200) NOT NULL DEFAULT '',
    add_sherkat VARCHAR(300) NOT NULL DEFAULT '',
    CloseMonth VARCHAR(6) NOT NULL DEFAULT '' CHECK (LENGTH(CloseMonth) IN (0, 6)),
    CompanyID INTEGER NULL,
    ParentCompanyID INTEGER NULL,
    NoKargah VARCHAR(20) NOT NULL DEFAULT '',
    Arm {BLOB} NULL
);

-- Saved filters of the data views. The key is assigned by the database.
CREATE TABLE tFilterName (
    FilterNameSN {IDENTITY},
    Name VARCHAR(100) NOT NULL,
    UserID INTEGER NOT NULL,
    DataViewID VARCHAR(100) NOT NULL,
    FilterClip TEXT NULL
);

CREATE INDEX ix_tFilterName_User ON tFilterName (UserID, DataViewID);

-- Action log (one row per logged user action).
CREATE TABLE _persLogs (
    LogID {IDENTITY},
    CompanyIdentifier NUMERIC(19,4) NOT NULL DEFAULT 0,
    UserID INTEGER NOT NULL,
    ObjectType VARCHAR(50) NOT NULL DEFAULT '',
    RecordKey VARCHAR(50) NOT NULL DEFAULT '',
    ActionCode INTEGER NOT NULL CHECK (ActionCode BETWEEN 1 AND 4),
    ObjectCaption VARCHAR(200) NOT NULL DEFAULT '',
    Detail1 TEXT NULL,
    Detail2 TEXT NULL,
    Flag9 SMALLINT NOT NULL DEFAULT 0,
    Text10 VARCHAR(50) NOT NULL DEFAULT '',
    CompanyIdentifier2 NUMERIC(19,4) NOT NULL DEFAULT 0,
    LogDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(LogDate) IN (0, 8)),
    LogTime VARCHAR(8) NOT NULL DEFAULT '',
    HostName VARCHAR(100) NOT NULL DEFAULT ''
);

CREATE INDEX ix_persLogs_User ON _persLogs (UserID, LogDate);

-- Visiting order of the unit tree (scratch table of the chart report).
CREATE TABLE temprptchart (
    did {IDENTITY},
    mydepid INTEGER NOT NULL
);

-- Pyramid counts per unit (filled by the pyramid report, one row per unit).
CREATE TABLE _THeramPids (
    depid INTEGER NOT NULL PRIMARY KEY,
    depname VARCHAR(100) NOT NULL DEFAULT '',
    bisavad INTEGER NOT NULL DEFAULT 0,
    ebteda INTEGER NOT NULL DEFAULT 0,
    sikl INTEGER NOT NULL DEFAULT 0,
    Zirdiplom INTEGER NOT NULL DEFAULT 0,
    diplom INTEGER NOT NULL DEFAULT 0,
    foghdiplom INTEGER NOT NULL DEFAULT 0,
    lisance INTEGER NOT NULL DEFAULT 0,
    foghlisance INTEGER NOT NULL DEFAULT 0,
    doktora INTEGER NOT NULL DEFAULT 0,
    foghdoktora INTEGER NOT NULL DEFAULT 0,
    modir INTEGER NOT NULL DEFAULT 0,
    raise INTEGER NOT NULL DEFAULT 0,
    sarparast INTEGER NOT NULL DEFAULT 0,
    karshenac INTEGER NOT NULL DEFAULT 0,
    teknesian INTEGER NOT NULL DEFAULT 0,
    karmand INTEGER NOT NULL DEFAULT 0,
    kargar INTEGER NOT NULL DEFAULT 0,
    g1 INTEGER NOT NULL DEFAULT 0,
    g2 INTEGER NOT NULL DEFAULT 0,
    g3 INTEGER NOT NULL DEFAULT 0,
    g4 INTEGER NOT NULL DEFAULT 0,
    g5 INTEGER NOT NULL DEFAULT 0,
    g6 INTEGER NOT NULL DEFAULT 0,
    g7 INTEGER NOT NULL DEFAULT 0,
    g8 INTEGER NOT NULL DEFAULT 0,
    g9 INTEGER NOT NULL DEFAULT 0,
    g10 INTEGER NOT NULL DEFAULT 0,
    g11 INTEGER NOT NULL DEFAULT 0,
    g12 INTEGER NOT NULL DEFAULT 0,
    g13 INTEGER NOT NULL DEFAULT 0,
    g14 INTEGER NOT NULL DEFAULT 0,
    g15 INTEGER NOT NULL DEFAULT 0,
    g16 INTEGER NOT NULL DEFAULT 0,
    g17 INTEGER NOT NULL DEFAULT 0,
    g18 INTEGER NOT NULL DEFAULT 0,
    g19 INTEGER NOT NULL DEFAULT 0,
    g20 INTEGER NOT NULL DEFAULT 0,
    modat INTEGER NOT NULL DEFAULT 0,
    modatfasli INTEGER NOT NULL DEFAULT 0,
    saati INTEGER NOT NULL DEFAULT 0,
    karmozdi INTEGER NOT NULL DEFAULT 0,
    markazi INTEGER NOT NULL DEFAULT 0,
    kelvora1 INTEGER NOT NULL DEFAULT 0,
    kelvora2 INTEGER NOT NULL DEFAULT 0,
    ensaf INTEGER NOT NULL DEFAULT 0,
    mavad INTEGER NOT NULL DEFAULT 0,
    kamal INTEGER NOT NULL DEFAULT 0,
    takafol INTEGER NOT NULL DEFAULT 0,
    notTakafol INTEGER NOT NULL DEFAULT 0,
    mojarad INTEGER NOT NULL DEFAULT 0,
    motahekl INTEGER NOT NULL DEFAULT 0,
    zan INTEGER NOT NULL DEFAULT 0,
    mard INTEGER NOT NULL DEFAULT 0
);

-- ---------------------------------------------------------------------------
-- Code (base-data) tables
-- ---------------------------------------------------------------------------

-- Provinces (ostan) of Iran; cities point to them.
CREATE TABLE Province (
    ProvinceID INTEGER NOT NULL PRIMARY KEY,
    ProvinceName VARCHAR(60) NOT NULL
);

CREATE TABLE city (
    cityCode {IDENTITY},
    Cityname VARCHAR(60) NOT NULL,
    Cityname_key VARCHAR(60) GENERATED ALWAYS AS ({SEARCHKEY(Cityname)}) STORED,
    ProvinceID INTEGER NULL,
    FOREIGN KEY (ProvinceID) REFERENCES Province (ProvinceID)
);

CREATE INDEX ix_city_Name ON city (Cityname_key);
CREATE INDEX ix_city_Province ON city (ProvinceID);

-- Religions.
CREATE TABLE tblDin (
    Id INTEGER NOT NULL PRIMARY KEY,
    din VARCHAR(50) NOT NULL
);

-- Blood groups.
CREATE TABLE tblBlood (
    id INTEGER NOT NULL PRIMARY KEY,
    Blood VARCHAR(10) NOT NULL
);

-- Physical condition.
CREATE TABLE tblBody (
    id INTEGER NOT NULL PRIMARY KEY,
    Body VARCHAR(50) NOT NULL
);

-- Marital status: 0 single, 1 married, 2 divorced, 3 widowed.
CREATE TABLE tblVazeaitFamilly (
    id INTEGER NOT NULL PRIMARY KEY,
    Vazeait VARCHAR(30) NOT NULL
);

-- Military-service status. Code 0 (not set) is shipped; 2 and 3 need a
-- reason (tblResonMoeaf).
CREATE TABLE tblVazeaitKhedmat (
    id INTEGER NOT NULL PRIMARY KEY,
    VazeaitKhedmat VARCHAR(50) NOT NULL,
    VK_Status SMALLINT NOT NULL DEFAULT 1
);

-- Reasons of a service status (exemption kinds). Code 0 ('-', none) is
-- shipped.
CREATE TABLE tblResonMoeaf (
    id INTEGER NOT NULL PRIMARY KEY,
    ResonMoeaf VARCHAR(80) NOT NULL,
    RM_Status SMALLINT NOT NULL DEFAULT 1,
    VazeaitKhedmatID INTEGER NULL,
    FOREIGN KEY (VazeaitKhedmatID) REFERENCES tblVazeaitKhedmat (id)
);

-- Housing type (2 = rented).
CREATE TABLE tblTypeOFSokonat (
    id INTEGER NOT NULL PRIMARY KEY,
    TypeOFSokonat VARCHAR(50) NOT NULL
);

CREATE TABLE Countries (
    C_ID INTEGER NOT NULL PRIMARY KEY,
    C_Name VARCHAR(60) NOT NULL,
    C_Name_key VARCHAR(60) GENERATED ALWAYS AS ({SEARCHKEY(C_Name)}) STORED,
    C_Nationality VARCHAR(60) NOT NULL DEFAULT '',
    C_IsoCode VARCHAR(2) NOT NULL DEFAULT ''
);

-- Guarantee types of guarantors.
CREATE TABLE ZemanatTypes (
    ZemanatTypeId INTEGER NOT NULL PRIMARY KEY,
    ZemanatTypeDesc VARCHAR(60) NOT NULL
);

-- Job kinds of guarantors and introducers.
CREATE TABLE TypeJobs (
    TypeJobId INTEGER NOT NULL PRIMARY KEY,
    TypeJobName VARCHAR(60) NOT NULL
);

-- Language skills (reading, writing...), skill levels, certificates and
-- issuing institutes.
CREATE TABLE LanguageSkill (
    LS_ID INTEGER NOT NULL PRIMARY KEY,
    LS_Title VARCHAR(60) NOT NULL
);

CREATE TABLE LanguageSkillType (
    LST_ID INTEGER NOT NULL PRIMARY KEY,
    LST_Title VARCHAR(60) NOT NULL
);

CREATE TABLE LanguageCertificate (
    LC_ID INTEGER NOT NULL PRIMARY KEY,
    LC_Title VARCHAR(60) NOT NULL
);

CREATE TABLE LanguageInstitute (
    LI_ID INTEGER NOT NULL PRIMARY KEY,
    LI_Title VARCHAR(100) NOT NULL
);

-- Languages (maintained on the base-data screen).
CREATE TABLE Languages (
    L_ID {IDENTITY},
    L_Name VARCHAR(60) NOT NULL,
    L_Name_key VARCHAR(60) GENERATED ALWAYS AS ({SEARCHKEY(L_Name)}) STORED,
    L_Periority INTEGER NOT NULL DEFAULT 0,
    L_Status SMALLINT NOT NULL DEFAULT 1
);

-- Cities of persons outside the company (SMS).
CREATE TABLE Location (
    LocationId {IDENTITY},
    LocationName VARCHAR(60) NOT NULL
);

-- Tax-file code lists.
CREATE TABLE mal_rastehtype (
    rastehid {IDENTITY},
    rastetype VARCHAR(100) NOT NULL
);

CREATE TABLE mal_stekhdamtype (
    stekhdamid {IDENTITY},
    stekhdamtype VARCHAR(100) NOT NULL
);

CREATE TABLE Mal_madrakTahsili (
    madraktid {IDENTITY},
    madraktahsili VARCHAR(100) NOT NULL
);

-- Education levels of the classification plan.
CREATE TABLE tahsil (
    tahsilid INTEGER NOT NULL PRIMARY KEY,
    tahsilname VARCHAR(60) NOT NULL
);

-- Responsibility rows of organisational posts (shipped).
CREATE TABLE ResponsibilityRow (
    RR_ID INTEGER NOT NULL PRIMARY KEY,
    RR_Title VARCHAR(100) NOT NULL
);

-- Degree levels. Codes 0-10 are fixed (0 '-', 1 illiterate ... 5 diploma,
-- 6-10 university degrees) and printed by code; arzeshid orders them.
CREATE TABLE tblMadrak (
    MadrakId INTEGER NOT NULL PRIMARY KEY,
    Madrak VARCHAR(60) NOT NULL,
    arzeshid INTEGER NOT NULL DEFAULT 0,
    pk_Malmadraktid INTEGER NULL,
    FOREIGN KEY (pk_Malmadraktid) REFERENCES Mal_madrakTahsili (madraktid)
);

CREATE TABLE tblReshtehType (
    ReshteTypeID {IDENTITY},
    TypeName VARCHAR(100) NOT NULL
);

-- Fields of study.
CREATE TABLE tblReshteTahsili (
    RTID {IDENTITY},
    ReshteName VARCHAR(150) NOT NULL,
    ReshteName_key VARCHAR(150) GENERATED ALWAYS AS ({SEARCHKEY(ReshteName)}) STORED,
    ReshteTypeID INTEGER NULL,
    MadrakID INTEGER NULL,
    Description VARCHAR(300) NOT NULL DEFAULT '',
    CreateDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(CreateDate) IN (0, 8)),
    FOREIGN KEY (ReshteTypeID) REFERENCES tblReshtehType (ReshteTypeID),
    FOREIGN KEY (MadrakID) REFERENCES tblMadrak (MadrakId)
);

CREATE INDEX ix_tblReshteTahsili_Madrak ON tblReshteTahsili (MadrakID, ReshteName_key);

-- Specialisations of a field of study.
CREATE TABLE tblGerayesh (
    GerayeshID {IDENTITY},
    GerayeshName VARCHAR(150) NOT NULL,
    GerayeshName_key VARCHAR(150) GENERATED ALWAYS AS ({SEARCHKEY(GerayeshName)}) STORED,
    RTID INTEGER NULL,
    MadrakID INTEGER NULL,
    FOREIGN KEY (RTID) REFERENCES tblReshteTahsili (RTID),
    FOREIGN KEY (MadrakID) REFERENCES tblMadrak (MadrakId)
);

CREATE INDEX ix_tblGerayesh_RTID ON tblGerayesh (RTID);

CREATE TABLE tblUniType (
    UniTypeID {IDENTITY},
    UniTypeName VARCHAR(100) NOT NULL
);

CREATE TABLE tblUniversity (
    UniversityID {IDENTITY},
    UniName VARCHAR(150) NOT NULL,
    UniName_key VARCHAR(150) GENERATED ALWAYS AS ({SEARCHKEY(UniName)}) STORED,
    UniTypeID INTEGER NULL,
    CityCode INTEGER NULL,
    Country VARCHAR(60) NOT NULL DEFAULT 'ایران',
    Description VARCHAR(300) NOT NULL DEFAULT '',
    CreateDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(CreateDate) IN (0, 8)),
    FOREIGN KEY (UniTypeID) REFERENCES tblUniType (UniTypeID),
    FOREIGN KEY (CityCode) REFERENCES city (cityCode)
);

CREATE INDEX ix_tblUniversity_Name ON tblUniversity (UniName_key);

CREATE TABLE tblFaaliatType (
    FaaliatTypeID {IDENTITY},
    FaaliatName VARCHAR(100) NOT NULL
);

CREATE TABLE tblSportType (
    SportTypeID {IDENTITY},
    FaaliatTypeID INTEGER NULL,
    SportName VARCHAR(100) NOT NULL,
    FOREIGN KEY (FaaliatTypeID) REFERENCES tblFaaliatType (FaaliatTypeID)
);

CREATE TABLE tblAttendType (
    AttendTypeID {IDENTITY},
    AttendTypeName VARCHAR(100) NOT NULL
);

CREATE TABLE tblSkillType (
    SkillTypeID {IDENTITY},
    SkillTypeName VARCHAR(100) NOT NULL
);

CREATE TABLE tblSkill (
    SkillID {IDENTITY},
    SkillName VARCHAR(150) NOT NULL,
    SkillName_key VARCHAR(150) GENERATED ALWAYS AS ({SEARCHKEY(SkillName)}) STORED,
    SkillTypeID INTEGER NULL,
    HasCertificate SMALLINT NOT NULL DEFAULT 0,
    CreateDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(CreateDate) IN (0, 8)),
    FOREIGN KEY (SkillTypeID) REFERENCES tblSkillType (SkillTypeID)
);

CREATE TABLE tblPaperType (
    PaperTypeID {IDENTITY},
    PaperTypeName VARCHAR(100) NOT NULL
);

-- Training courses.
CREATE TABLE CategoriesAmozesh (
    Dorehid {IDENTITY},
    NameDoreh VARCHAR(150) NOT NULL,
    NameDoreh_key VARCHAR(150) GENERATED ALWAYS AS ({SEARCHKEY(NameDoreh)}) STORED,
    SkillTypeID INTEGER NULL,
    FOREIGN KEY (SkillTypeID) REFERENCES tblSkillType (SkillTypeID)
);

CREATE INDEX ix_CategoriesAmozesh_Name ON CategoriesAmozesh (NameDoreh_key);

CREATE TABLE tblTeachingCourse (
    TeachingCourseID {IDENTITY},
    CourseName VARCHAR(150) NOT NULL,
    CourseName_key VARCHAR(150) GENERATED ALWAYS AS ({SEARCHKEY(CourseName)}) STORED,
    CreateDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(CreateDate) IN (0, 8))
);

CREATE TABLE tblTeachingPlaceType (
    TPTID {IDENTITY},
    TeachingPlaceTypeName VARCHAR(100) NOT NULL
);

CREATE TABLE tblTeachingPlace (
    TeachingPlaceID {IDENTITY},
    PalceName VARCHAR(150) NOT NULL,
    TPTID INTEGER NULL,
    CreateDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(CreateDate) IN (0, 8)),
    FOREIGN KEY (TPTID) REFERENCES tblTeachingPlaceType (TPTID)
);

-- Fields of activity of decrees.
CREATE TABLE tblActivity (
    ActivityID {IDENTITY},
    ActivityName VARCHAR(150) NOT NULL,
    ActivityName_key VARCHAR(150) GENERATED ALWAYS AS ({SEARCHKEY(ActivityName)}) STORED,
    Description VARCHAR(300) NOT NULL DEFAULT '',
    CreateDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(CreateDate) IN (0, 8))
);

-- Employment types. Codes 2, 10, 11, 12, 13 and 19 have contract meanings
-- and are shipped. InPayroll 1 = decrees of this type carry pay.
CREATE TABLE Stekhdam (
    stekhdamid INTEGER NOT NULL PRIMARY KEY,
    stekhdamname VARCHAR(100) NOT NULL,
    stekhdamname_key VARCHAR(100) GENERATED ALWAYS AS ({SEARCHKEY(stekhdamname)}) STORED,
    InPayroll SMALLINT NOT NULL DEFAULT 1,
    pk_malstekhdamType INTEGER NULL,
    S_Status SMALLINT NOT NULL DEFAULT 1,
    S_MDCode VARCHAR(20) NOT NULL DEFAULT '',
    FOREIGN KEY (pk_malstekhdamType) REFERENCES mal_stekhdamtype (stekhdamid)
);

-- Organisational levels.
CREATE TABLE Sath_E_Sazemani (
    radeid {IDENTITY},
    titelRade VARCHAR(100) NOT NULL
);

-- Social-security job list (imported).
CREATE TABLE TaminJobs (
    JobId {IDENTITY},
    JobCode VARCHAR(20) NOT NULL,
    JobDesc VARCHAR(200) NOT NULL DEFAULT '',
    JobDesc_key VARCHAR(200) GENERATED ALWAYS AS ({SEARCHKEY(JobDesc)}) STORED
);

CREATE UNIQUE INDEX ux_TaminJobs_Code ON TaminJobs (JobCode);
CREATE INDEX ix_TaminJobs_Desc ON TaminJobs (JobDesc_key);

-- Places of work (sections). isavtive (sic) 1 = active.
CREATE TABLE section (
    sectionid INTEGER NOT NULL PRIMARY KEY,
    sectionname VARCHAR(100) NOT NULL,
    sectionname_key VARCHAR(100) GENERATED ALWAYS AS ({SEARCHKEY(sectionname)}) STORED,
    isavtive SMALLINT NOT NULL DEFAULT 1
);

CREATE INDEX ix_section_Name ON section (sectionname_key);

-- Organisational units (tree). A unit whose ParentID is NULL or its own depid
-- is a top unit; exactly one active top unit is expected. ModirId: the
-- managing unit.
CREATE TABLE Departeman (
    depid {IDENTITY},
    depname VARCHAR(100) NOT NULL,
    depname_key VARCHAR(100) GENERATED ALWAYS AS ({SEARCHKEY(depname)}) STORED,
    ParentID INTEGER NULL,
    codemoin VARCHAR(20) NOT NULL DEFAULT '',
    codemarkaz VARCHAR(20) NOT NULL DEFAULT '',
    datever VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(datever) IN (0, 8)),
    flaglife SMALLINT NOT NULL DEFAULT 1,
    ModirId INTEGER NULL,
    Check_Req_No INTEGER NULL,
    FOREIGN KEY (ParentID) REFERENCES Departeman (depid),
    FOREIGN KEY (ModirId) REFERENCES Departeman (depid)
);

CREATE INDEX ix_Departeman_Parent ON Departeman (ParentID, flaglife);
CREATE INDEX ix_Departeman_Name ON Departeman (depname_key);

-- Secondments.
CREATE TABLE Mamor (
    MamorId {IDENTITY},
    MamorName VARCHAR(100) NOT NULL,
    MamorName_key VARCHAR(100) GENERATED ALWAYS AS ({SEARCHKEY(MamorName)}) STORED,
    Sectionid INTEGER NULL,
    Depid INTEGER NULL,
    CodeMoin VARCHAR(20) NOT NULL DEFAULT '',
    codeMarkaz VARCHAR(20) NOT NULL DEFAULT '',
    codeTafzily VARCHAR(20) NOT NULL DEFAULT '',
    FOREIGN KEY (Sectionid) REFERENCES section (sectionid),
    FOREIGN KEY (Depid) REFERENCES Departeman (depid)
);

-- Characteristic kinds and their descriptions (personal characteristics).
CREATE TABLE PersonelCharacteristicKind (
    PCM_ID INTEGER NOT NULL PRIMARY KEY,
    PCM_Title VARCHAR(100) NOT NULL
);

CREATE TABLE PersonelCharacteristicDesc (
    PCD_ID INTEGER NOT NULL PRIMARY KEY,
    PCD_PCMID INTEGER NOT NULL,
    PCD_Value VARCHAR(150) NOT NULL,
    FOREIGN KEY (PCD_PCMID) REFERENCES PersonelCharacteristicKind (PCM_ID)
);

CREATE INDEX ix_PersonelCharacteristicDesc_Kind ON PersonelCharacteristicDesc (PCD_PCMID);

-- Document kinds, their details and the document states (2 = delivered,
-- enables the property entry).
CREATE TABLE MadarekStatus (
    StatusCode INTEGER NOT NULL PRIMARY KEY,
    StatusName VARCHAR(60) NOT NULL
);

CREATE TABLE KindMadarek (
    KMID {IDENTITY},
    MadrakName VARCHAR(150) NOT NULL,
    MadrakName_key VARCHAR(150) GENERATED ALWAYS AS ({SEARCHKEY(MadrakName)}) STORED,
    Status SMALLINT NOT NULL DEFAULT 1
);

CREATE TABLE MadarekDetails (
    MDID {IDENTITY},
    PkMadarek INTEGER NOT NULL,
    MdetailsDSC VARCHAR(200) NOT NULL,
    Status SMALLINT NOT NULL DEFAULT 1,
    FOREIGN KEY (PkMadarek) REFERENCES KindMadarek (KMID)
);

CREATE INDEX ix_MadarekDetails_Kind ON MadarekDetails (PkMadarek, Status);

-- ---------------------------------------------------------------------------
-- Job classification
-- ---------------------------------------------------------------------------

-- Jobs of the classification plan.
CREATE TABLE job (
    jobcode VARCHAR(20) NOT NULL PRIMARY KEY,
    jobname VARCHAR(150) NOT NULL,
    jobname_key VARCHAR(150) GENERATED ALWAYS AS ({SEARCHKEY(jobname)}) STORED,
    jobstatus SMALLINT NOT NULL DEFAULT 1,
    jobdes VARCHAR(500) NOT NULL DEFAULT ''
);

-- Requirements of a job per job group (education, experience).
CREATE TABLE jobattribute (
    pkid {IDENTITY},
    jobcode VARCHAR(20) NOT NULL,
    Attrcode INTEGER NOT NULL DEFAULT 0,
    jobgroup INTEGER NOT NULL DEFAULT 0,
    tahsilid INTEGER NULL,
    tajrobe INTEGER NOT NULL DEFAULT 0,
    Attrstatus SMALLINT NOT NULL DEFAULT 1,
    Attrdes VARCHAR(500) NOT NULL DEFAULT '',
    FOREIGN KEY (jobcode) REFERENCES job (jobcode) ON UPDATE CASCADE,
    FOREIGN KEY (tahsilid) REFERENCES tahsil (tahsilid)
);

CREATE INDEX ix_jobattribute_Job ON jobattribute (jobcode, jobgroup);

-- Posts of the classification plan.
CREATE TABLE Post (
    pkid {IDENTITY},
    jobcode VARCHAR(20) NULL,
    postcode VARCHAR(20) NOT NULL DEFAULT '',
    postname VARCHAR(150) NOT NULL,
    postname_key VARCHAR(150) GENERATED ALWAYS AS ({SEARCHKEY(postname)}) STORED,
    radeid INTEGER NULL,
    poststatus SMALLINT NOT NULL DEFAULT 1,
    postdes VARCHAR(500) NOT NULL DEFAULT '',
    FOREIGN KEY (jobcode) REFERENCES job (jobcode) ON UPDATE CASCADE,
    FOREIGN KEY (radeid) REFERENCES Sath_E_Sazemani (radeid)
);

CREATE INDEX ix_Post_Job ON Post (jobcode);

-- Education a plan post requires (elzami 1 = obligatory).
CREATE TABLE Post_madrak (
    pkid {IDENTITY},
    postmadrakid INTEGER NOT NULL,
    tahsilid INTEGER NOT NULL,
    elzami SMALLINT NOT NULL DEFAULT 0,
    userid_name VARCHAR(100) NOT NULL DEFAULT '',
    FOREIGN KEY (postmadrakid) REFERENCES Post (pkid) ON DELETE CASCADE,
    FOREIGN KEY (tahsilid) REFERENCES tahsil (tahsilid)
);

CREATE INDEX ix_Post_madrak_Post ON Post_madrak (postmadrakid);

-- Organisational posts (positions) of the firm.
CREATE TABLE jobs (
    jobid {IDENTITY},
    ONVANjob VARCHAR(150) NOT NULL DEFAULT '',
    ONVANjob_key VARCHAR(150) GENERATED ALWAYS AS ({SEARCHKEY(ONVANjob)}) STORED,
    titeljob VARCHAR(150) NOT NULL DEFAULT '',
    titeljob_key VARCHAR(150) GENERATED ALWAYS AS ({SEARCHKEY(titeljob)}) STORED,
    anjobid VARCHAR(20) NOT NULL DEFAULT '',
    postid INTEGER NULL,
    radeid INTEGER NULL,
    ResponsibilityRowID INTEGER NULL,
    groupjob INTEGER NOT NULL DEFAULT 0,
    TajrobhJob INTEGER NOT NULL DEFAULT 0,
    tahsil VARCHAR(100) NOT NULL DEFAULT '',
    Enabled SMALLINT NOT NULL DEFAULT 1,
    TaminJobId INTEGER NULL,
    FOREIGN KEY (postid) REFERENCES Post (pkid),
    FOREIGN KEY (radeid) REFERENCES Sath_E_Sazemani (radeid),
    FOREIGN KEY (ResponsibilityRowID) REFERENCES ResponsibilityRow (RR_ID),
    FOREIGN KEY (TaminJobId) REFERENCES TaminJobs (JobId)
);

CREATE INDEX ix_jobs_Post ON jobs (postid);
CREATE INDEX ix_jobs_Title ON jobs (titeljob_key);

-- Posts available in a unit (numbers: capacity, default 255).
CREATE TABLE DepJob (
    pkid {IDENTITY},
    DepId INTEGER NOT NULL,
    jobid INTEGER NOT NULL,
    numbers INTEGER NOT NULL DEFAULT 255,
    FOREIGN KEY (DepId) REFERENCES Departeman (depid),
    FOREIGN KEY (jobid) REFERENCES jobs (jobid)
);

CREATE UNIQUE INDEX ux_DepJob_Dep_Job ON DepJob (DepId, jobid);

-- Job categories of decrees.
CREATE TABLE tblJobcategories (
    jcID {IDENTITY},
    jcName VARCHAR(100) NOT NULL,
    jc_MdCode VARCHAR(20) NOT NULL DEFAULT '',
    jc_status SMALLINT NOT NULL DEFAULT 1
);

-- ---------------------------------------------------------------------------
-- Pay catalogue and decree parameters
-- ---------------------------------------------------------------------------

-- Decree kinds. ispersonel: 0 personnel kind, 1 salary kind (the reverse of
-- Ahkam.IsPersonel). Codes 0, 1, 4, 8, 9 and 15 are relied on by queries
-- and shipped (0 = no kind).
CREATE TABLE KindHokm (
    pkid INTEGER NOT NULL PRIMARY KEY,
    kindhokm VARCHAR(100) NOT NULL,
    kindhokm_key VARCHAR(100) GENERATED ALWAYS AS ({SEARCHKEY(kindhokm)}) STORED,
    ispersonel SMALLINT NOT NULL DEFAULT 0,
    KH_Status SMALLINT NOT NULL DEFAULT 1,
    KH_MDCode VARCHAR(20) NOT NULL DEFAULT ''
);

-- Pay items (maintained by the payroll; shipped with the standard items).
-- TypeMazId: 1 fixed decree item, 2 computed decree item, 3 monthly item
-- (not on decrees). typem 1 = base-wage item. rm: print order in its group.
CREATE TABLE Mazaya (
    MazayaId INTEGER NOT NULL PRIMARY KEY,
    MazayaName VARCHAR(60) NOT NULL,
    MazayaName_key VARCHAR(60) GENERATED ALWAYS AS ({SEARCHKEY(MazayaName)}) STORED,
    TypeMazId SMALLINT NOT NULL DEFAULT 1,
    ISmazaya SMALLINT NOT NULL DEFAULT 1,
    isactive SMALLINT NOT NULL DEFAULT 1,
    typem SMALLINT NOT NULL DEFAULT 0,
    rm INTEGER NOT NULL DEFAULT 0
);

-- Dated parameters (housing allowance...).
CREATE TABLE Parameters (
    ParamId INTEGER NOT NULL PRIMARY KEY,
    ParamName VARCHAR(100) NOT NULL
);

CREATE TABLE ParamValues (
    PvId {IDENTITY},
    ParamId INTEGER NOT NULL,
    StartDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(StartDate) IN (0, 8)),
    EndDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(EndDate) IN (0, 8)),
    ParamValue BIGINT NOT NULL DEFAULT 0,
    FOREIGN KEY (ParamId) REFERENCES Parameters (ParamId)
);

CREATE INDEX ix_ParamValues_Param ON ParamValues (ParamId, StartDate);

-- Amount of a pay item (child allowance, item 2) by employment type and date.
CREATE TABLE HaghEOlad (
    pkid {IDENTITY},
    StekhdamID INTEGER NOT NULL,
    Activedate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(Activedate) IN (0, 8)),
    mazayaid INTEGER NOT NULL DEFAULT 2,
    MyValue BIGINT NOT NULL DEFAULT 0,
    userid_name VARCHAR(100) NOT NULL DEFAULT '',
    FOREIGN KEY (StekhdamID) REFERENCES Stekhdam (stekhdamid),
    FOREIGN KEY (mazayaid) REFERENCES Mazaya (MazayaId)
);

CREATE INDEX ix_HaghEOlad_Type ON HaghEOlad (StekhdamID, Activedate);

-- Standard decree descriptions (SharhStatus 1 active, 2 inactive).
CREATE TABLE SHarhHokm (
    sharhid {IDENTITY},
    SharhHokm VARCHAR(1000) NOT NULL DEFAULT '',
    SharhStatus SMALLINT NOT NULL DEFAULT 1,
    userid_name VARCHAR(100) NOT NULL DEFAULT ''
);

-- Job wages per employment type, effective date and job group.
CREATE TABLE Mozd_E_Shoghl (
    pkid {IDENTITY},
    StekhdamID INTEGER NOT NULL,
    dateActive VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(dateActive) IN (0, 8)),
    Groupid INTEGER NOT NULL,
    mozd BIGINT NOT NULL DEFAULT 0,
    darsad NUMERIC(6,2) NOT NULL DEFAULT 0,
    FogholAdeShoghl BIGINT NOT NULL DEFAULT 0,
    nerkhsanavat NUMERIC(18,4) NOT NULL DEFAULT 0,
    paye BIGINT NOT NULL DEFAULT 0,
    Rotbe BIGINT NOT NULL DEFAULT 0,
    nerkhrotbe NUMERIC(18,4) NOT NULL DEFAULT 0,
    Emtiaz NUMERIC(10,2) NOT NULL DEFAULT 0,
    Zarib NUMERIC(18,4) NOT NULL DEFAULT 0,
    userid_name VARCHAR(100) NOT NULL DEFAULT '',
    FOREIGN KEY (StekhdamID) REFERENCES Stekhdam (stekhdamid)
);

CREATE INDEX ix_Mozd_E_Shoghl_Type ON Mozd_E_Shoghl (StekhdamID, dateActive, Groupid);

-- Raises for the next group-decree batch.
CREATE TABLE MazayaInAutoHokm (
    ID {IDENTITY},
    MazayaId INTEGER NOT NULL,
    IncPercent NUMERIC(7,3) NOT NULL DEFAULT 0,
    IncPrice BIGINT NOT NULL DEFAULT 0,
    FOREIGN KEY (MazayaId) REFERENCES Mazaya (MazayaId)
);

-- ---------------------------------------------------------------------------
-- Employee core
-- ---------------------------------------------------------------------------

-- The employee file. Personelid is typed by the user.
-- VazeaitKhedmat / ResonMoeaf / VazeaitFamilly use 0 as a real code (0 rows
-- shipped with their lookup tables); other optional lookups are NULL when
-- not set. Status: 1 active, 0 inactive (equals the latest UnActive row).
-- BimehId, Groupid and MaliatType are codes of the payroll (no table here).
CREATE TABLE personel (
    Personelid BIGINT NOT NULL PRIMARY KEY,
    CodeMelli VARCHAR(10) NOT NULL DEFAULT '' CHECK (LENGTH(CodeMelli) IN (0, 10)),
    PersOnelName VARCHAR(50) NOT NULL,
    PersOnelName_key VARCHAR(50) GENERATED ALWAYS AS ({SEARCHKEY(PersOnelName)}) STORED,
    PersonelFamily VARCHAR(80) NOT NULL,
    PersonelFamily_key VARCHAR(80) GENERATED ALWAYS AS ({SEARCHKEY(PersonelFamily)}) STORED,
    FatherName VARCHAR(50) NOT NULL DEFAULT '',
    FatherName_key VARCHAR(50) GENERATED ALWAYS AS ({SEARCHKEY(FatherName)}) STORED,
    BirthDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(BirthDate) IN (0, 8)),
    realBirthDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(realBirthDate) IN (0, 8)),
    IDNumber VARCHAR(20) NOT NULL DEFAULT '',
    Jensiat SMALLINT NOT NULL DEFAULT 0 CHECK (Jensiat IN (0, 1)),
    CodePosti VARCHAR(10) NOT NULL DEFAULT '',
    VazeaitKhedmat INTEGER NOT NULL DEFAULT 0,
    ResonMoeaf INTEGER NOT NULL DEFAULT 0,
    CitySodoor INTEGER NULL,
    CityCode INTEGER NULL,
    Din INTEGER NULL,
    Body INTEGER NULL,
    booldGroup INTEGER NULL,
    VazeaitFamilly INTEGER NOT NULL DEFAULT 0,
    flagBimehOlad SMALLINT NOT NULL DEFAULT 0,
    NumBimeh VARCHAR(20) NOT NULL DEFAULT '',
    HireDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(HireDate) IN (0, 8)),
    WeddingDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(WeddingDate) IN (0, 8)),
    TypeOFSokonat INTEGER NULL,
    Ejareh BIGINT NOT NULL DEFAULT 0,
    Rahn BIGINT NOT NULL DEFAULT 0,
    Tel VARCHAR(30) NOT NULL DEFAULT '',
    TelZarory VARCHAR(30) NOT NULL DEFAULT '',
    KartId VARCHAR(20) NOT NULL DEFAULT '',
    Address VARCHAR(300) NOT NULL DEFAULT '',
    Address2 VARCHAR(300) NOT NULL DEFAULT '',
    EMail VARCHAR(100) NOT NULL DEFAULT '',
    Mobile VARCHAR(15) NOT NULL DEFAULT '',
    BimehId INTEGER NULL,
    StekhdamId INTEGER NULL,
    Groupid INTEGER NULL,
    Status SMALLINT NOT NULL DEFAULT 1 CHECK (Status IN (0, 1)),
    Semat VARCHAR(100) NOT NULL DEFAULT '',
    MaliatType INTEGER NULL,
    AccountNo VARCHAR(30) NOT NULL DEFAULT '',
    BankName VARCHAR(60) NOT NULL DEFAULT '',
    Sectionid INTEGER NULL,
    HaveBimeh SMALLINT NOT NULL DEFAULT 0,
    Dayskhedmat INTEGER NOT NULL DEFAULT 0,
    isjanbaz SMALLINT NOT NULL DEFAULT 0,
    persTafzilyid VARCHAR(10) NOT NULL DEFAULT '',
    userid_name VARCHAR(100) NOT NULL DEFAULT '',
    vamsandogh SMALLINT NOT NULL DEFAULT 0,
    CitySokonat INTEGER NULL,
    FOREIGN KEY (VazeaitKhedmat) REFERENCES tblVazeaitKhedmat (id),
    FOREIGN KEY (ResonMoeaf) REFERENCES tblResonMoeaf (id),
    FOREIGN KEY (CitySodoor) REFERENCES city (cityCode),
    FOREIGN KEY (CityCode) REFERENCES city (cityCode),
    FOREIGN KEY (CitySokonat) REFERENCES city (cityCode),
    FOREIGN KEY (Din) REFERENCES tblDin (Id),
    FOREIGN KEY (Body) REFERENCES tblBody (id),
    FOREIGN KEY (booldGroup) REFERENCES tblBlood (id),
    FOREIGN KEY (VazeaitFamilly) REFERENCES tblVazeaitFamilly (id),
    FOREIGN KEY (TypeOFSokonat) REFERENCES tblTypeOFSokonat (id),
    FOREIGN KEY (StekhdamId) REFERENCES Stekhdam (stekhdamid),
    FOREIGN KEY (Sectionid) REFERENCES section (sectionid)
);

-- Covers the employee lists: by status, in name order, with the key (the
-- list of keys is read from the index alone).
CREATE INDEX ix_personel_Status_Name ON personel (Status, PersonelFamily_key, PersOnelName_key, Personelid);
CREATE INDEX ix_personel_Name ON personel (PersOnelName_key);
CREATE INDEX ix_personel_CodeMelli ON personel (CodeMelli);
CREATE INDEX ix_personel_Section ON personel (Sectionid, Status);
CREATE INDEX ix_personel_BirthDate ON personel (BirthDate);

-- Employee photo (one per employee).
CREATE TABLE personelPic (
    PersonelId BIGINT NOT NULL PRIMARY KEY,
    Pic {BLOB} NULL,
    FOREIGN KEY (PersonelId) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE
);

-- Status history. Latest row = greatest TarkDate, then greatest UnAcID.
-- flagStatus 1 active, 0 inactive (-1 may arrive from a ticked check box and
-- is rewritten to 1). AlatTark: reason code of vwUnactiveDalil (0-8; 0 on
-- active rows). At most one DefaultHireDate = 1 row per employee.
CREATE TABLE UnActive (
    UnAcID {IDENTITY},
    PersonelID BIGINT NOT NULL,
    TarkDate VARCHAR(8) NOT NULL CHECK (LENGTH(TarkDate) = 8),
    flagStatus SMALLINT NOT NULL DEFAULT 1 CHECK (flagStatus IN (-1, 0, 1)),
    AlatTark SMALLINT NOT NULL DEFAULT 0 CHECK (AlatTark BETWEEN 0 AND 8),
    DefaultHireDate SMALLINT NOT NULL DEFAULT 0 CHECK (DefaultHireDate IN (0, 1)),
    Tozihat VARCHAR(500) NOT NULL DEFAULT '',
    TasviehStatus SMALLINT NOT NULL DEFAULT 0,
    FOREIGN KEY (PersonelID) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE
);

CREATE INDEX ix_UnActive_Pers_Date ON UnActive (PersonelID, TarkDate, UnAcID);

-- Monthly work-time records (written by the time-keeping / payroll side).
CREATE TABLE Karkard (
    PersonelID BIGINT NOT NULL,
    DateK VARCHAR(6) NOT NULL CHECK (LENGTH(DateK) = 6),
    S_Date VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(S_Date) IN (0, 8)),
    Sectionid INTEGER NULL,
    PRIMARY KEY (PersonelID, DateK),
    FOREIGN KEY (PersonelID) REFERENCES personel (Personelid) ON UPDATE CASCADE,
    FOREIGN KEY (Sectionid) REFERENCES section (sectionid)
);

CREATE INDEX ix_Karkard_SDate ON Karkard (PersonelID, S_Date);

-- Commendations (FlagTaTOb 0) and reprimands (1).
CREATE TABLE TarfiTanbih (
    TARfID {IDENTITY},
    Personelid BIGINT NOT NULL,
    Date VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(Date) IN (0, 8)),
    FlagTaTOb SMALLINT NOT NULL DEFAULT 0 CHECK (FlagTaTOb IN (0, 1)),
    MOzoea VARCHAR(200) NOT NULL DEFAULT '',
    Description TEXT NULL,
    FOREIGN KEY (Personelid) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE
);

CREATE INDEX ix_TarfiTanbih_Pers ON TarfiTanbih (Personelid, Date);

-- ---------------------------------------------------------------------------
-- Employee sub-records
-- ---------------------------------------------------------------------------

-- Education history. AkharinMadrak: degree level (tblMadrak code).
CREATE TABLE SavabeqTahsili (
    STID {IDENTITY},
    PersonelID BIGINT NOT NULL,
    AkharinMadrak INTEGER NOT NULL DEFAULT 0,
    reshtetahsiliID INTEGER NULL,
    GerayeshID INTEGER NULL,
    Reshteh VARCHAR(150) NOT NULL DEFAULT ' ',
    StartDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(StartDate) IN (0, 8)),
    ReciveDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(ReciveDate) IN (0, 8)),
    PresentDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(PresentDate) IN (0, 8)),
    CityCode INTEGER NULL,
    ReciveCountry VARCHAR(60) NOT NULL DEFAULT '',
    UniversityID INTEGER NULL,
    nameMakan VARCHAR(150) NOT NULL DEFAULT '',
    Average NUMERIC(5,2) NULL,
    IsFinished SMALLINT NOT NULL DEFAULT 1,
    Tozihat VARCHAR(500) NOT NULL DEFAULT '',
    PriceType SMALLINT NOT NULL DEFAULT 0,
    CertificateType SMALLINT NOT NULL DEFAULT 0,
    AcceptMinistry SMALLINT NOT NULL DEFAULT 0,
    StudyType SMALLINT NOT NULL DEFAULT 0,
    FOREIGN KEY (PersonelID) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE,
    FOREIGN KEY (AkharinMadrak) REFERENCES tblMadrak (MadrakId),
    FOREIGN KEY (reshtetahsiliID) REFERENCES tblReshteTahsili (RTID),
    FOREIGN KEY (GerayeshID) REFERENCES tblGerayesh (GerayeshID),
    FOREIGN KEY (CityCode) REFERENCES city (cityCode),
    FOREIGN KEY (UniversityID) REFERENCES tblUniversity (UniversityID)
);

CREATE INDEX ix_SavabeqTahsili_Pers ON SavabeqTahsili (PersonelID, AkharinMadrak, ReciveDate);

-- Previous work history. Sabeghe: days of the job.
CREATE TABLE SabeqehKAreQabli (
    SKQID {IDENTITY},
    Personelid BIGINT NOT NULL,
    ComPanyName VARCHAR(150) NOT NULL DEFAULT '',
    ComPanyName_key VARCHAR(150) GENERATED ALWAYS AS ({SEARCHKEY(ComPanyName)}) STORED,
    Semat VARCHAR(100) NOT NULL DEFAULT '',
    StartDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(StartDate) IN (0, 8)),
    EndDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(EndDate) IN (0, 8)),
    Sabeghe INTEGER NOT NULL DEFAULT 0,
    MortabetBaSherkat SMALLINT NOT NULL DEFAULT 0,
    DarSadSabeghe NUMERIC(6,2) NULL,
    ResonLeave VARCHAR(300) NOT NULL DEFAULT '',
    Cityid INTEGER NULL,
    FOREIGN KEY (Personelid) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE,
    FOREIGN KEY (Cityid) REFERENCES city (cityCode)
);

CREATE INDEX ix_SabeqehKAreQabli_Pers ON SabeqehKAreQabli (Personelid, StartDate);

-- Duties in a previous job.
CREATE TABLE SabeqehRole (
    SKDID {IDENTITY},
    SKQID INTEGER NOT NULL,
    MainRole VARCHAR(300) NOT NULL DEFAULT '',
    FOREIGN KEY (SKQID) REFERENCES SabeqehKAreQabli (SKQID) ON DELETE CASCADE
);

CREATE INDEX ix_SabeqehRole_SKQ ON SabeqehRole (SKQID);

-- Languages of the employee window (levels 0 '-', 1 excellent, 2 good,
-- 3 average).
CREATE TABLE Language (
    id {IDENTITY},
    Personelid BIGINT NOT NULL,
    Langid INTEGER NULL,
    Readlanguag SMALLINT NOT NULL DEFAULT 0,
    Mokatebeh SMALLINT NOT NULL DEFAULT 0,
    dialog SMALLINT NOT NULL DEFAULT 0,
    FOREIGN KEY (Personelid) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE,
    FOREIGN KEY (Langid) REFERENCES Languages (L_ID)
);

CREATE INDEX ix_Language_Pers ON Language (Personelid);

-- Training courses taken.
CREATE TABLE Amozeshi (
    AmozeshID {IDENTITY},
    Personelid BIGINT NOT NULL,
    IncoOutCo SMALLINT NOT NULL DEFAULT 0,
    incoOutCo2 SMALLINT NOT NULL DEFAULT 0,
    Dorehid INTEGER NULL,
    Modat INTEGER NOT NULL DEFAULT 0,
    arzeshyabi SMALLINT NOT NULL DEFAULT 0,
    Datestart VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(Datestart) IN (0, 8)),
    dateEnd VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(dateEnd) IN (0, 8)),
    Shahrih BIGINT NOT NULL DEFAULT 0,
    Result SMALLINT NOT NULL DEFAULT 1,
    Tozihat VARCHAR(500) NOT NULL DEFAULT '',
    namemoaseseh VARCHAR(150) NOT NULL DEFAULT '',
    FOREIGN KEY (Personelid) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE,
    FOREIGN KEY (Dorehid) REFERENCES CategoriesAmozesh (Dorehid)
);

CREATE INDEX ix_Amozeshi_Pers ON Amozeshi (Personelid, Datestart);
CREATE INDEX ix_Amozeshi_Doreh ON Amozeshi (Dorehid);

-- Dependants. Relation: vwRelation code (0 mother, 1 father, 2 spouse,
-- 3 child, 4 sister, 5 brother).
CREATE TABLE Family (
    PKSN {IDENTITY},
    Personelid BIGINT NOT NULL,
    nameTakafol VARCHAR(50) NOT NULL DEFAULT '',
    nameTakafol_key VARCHAR(50) GENERATED ALWAYS AS ({SEARCHKEY(nameTakafol)}) STORED,
    familyTakafol VARCHAR(80) NOT NULL DEFAULT '',
    familyTakafol_key VARCHAR(80) GENERATED ALWAYS AS ({SEARCHKEY(familyTakafol)}) STORED,
    BirthDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(BirthDate) IN (0, 8)),
    Idnum VARCHAR(20) NOT NULL DEFAULT '',
    CodeMeli VARCHAR(10) NOT NULL DEFAULT '' CHECK (LENGTH(CodeMeli) IN (0, 10)),
    SodoorCityId INTEGER NULL,
    fathername VARCHAR(50) NOT NULL DEFAULT '',
    Relation SMALLINT NOT NULL DEFAULT 3 CHECK (Relation BETWEEN 0 AND 5),
    MadrakID INTEGER NULL,
    NumBimeh VARCHAR(20) NOT NULL DEFAULT '',
    IsTakafol SMALLINT NOT NULL DEFAULT 1,
    HasBimeMokamel SMALLINT NOT NULL DEFAULT 0,
    tozihat VARCHAR(500) NOT NULL DEFAULT '',
    govahi18 SMALLINT NOT NULL DEFAULT 0,
    dategovahi18 VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(dategovahi18) IN (0, 8)),
    userid_name VARCHAR(100) NOT NULL DEFAULT '',
    Job VARCHAR(100) NOT NULL DEFAULT '',
    JobAddress VARCHAR(300) NOT NULL DEFAULT '',
    JobTel VARCHAR(30) NOT NULL DEFAULT '',
    FOREIGN KEY (Personelid) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE,
    FOREIGN KEY (SodoorCityId) REFERENCES city (cityCode),
    FOREIGN KEY (MadrakID) REFERENCES tblMadrak (MadrakId)
);

CREATE INDEX ix_Family_Pers ON Family (Personelid, Relation);
CREATE INDEX ix_Family_BirthDate ON Family (BirthDate, Relation);

-- Document checklist (one row per employee): 0 missing, 1 handed in,
-- 2 not needed. checkOrsefte 0 cheque, 1 promissory note.
CREATE TABLE KasrMadarek (
    personelId BIGINT NOT NULL PRIMARY KEY,
    Photo SMALLINT NOT NULL DEFAULT 0,
    Shenascopy SMALLINT NOT NULL DEFAULT 0,
    MadrakTahsilcopy SMALLINT NOT NULL DEFAULT 0,
    Khedmatcopy SMALLINT NOT NULL DEFAULT 0,
    Drivingcopy SMALLINT NOT NULL DEFAULT 0,
    Sabeqhkar SMALLINT NOT NULL DEFAULT 0,
    Addiction SMALLINT NOT NULL DEFAULT 0,
    photocopyBime SMALLINT NOT NULL DEFAULT 0,
    Photocopypersoneli SMALLINT NOT NULL DEFAULT 0,
    Formstekhdam SMALLINT NOT NULL DEFAULT 0,
    SoeaPishineh SMALLINT NOT NULL DEFAULT 0,
    zemanat SMALLINT NOT NULL DEFAULT 0,
    tozihat VARCHAR(500) NOT NULL DEFAULT '',
    checkOrsefte SMALLINT NOT NULL DEFAULT 0,
    mablaghzemanat BIGINT NOT NULL DEFAULT 0,
    FOREIGN KEY (personelId) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE
);

-- Guarantors (ZamenType 0) and introducers (1). AccountPrint: 0 statement
-- obtained, 1 not obtained.
CREATE TABLE Zamen (
    ZamenId {IDENTITY},
    personelId BIGINT NOT NULL,
    FirstName VARCHAR(50) NOT NULL DEFAULT '',
    FirstName_key VARCHAR(50) GENERATED ALWAYS AS ({SEARCHKEY(FirstName)}) STORED,
    LastName VARCHAR(80) NOT NULL DEFAULT '',
    LastName_key VARCHAR(80) GENERATED ALWAYS AS ({SEARCHKEY(LastName)}) STORED,
    Relation VARCHAR(50) NOT NULL DEFAULT '',
    HomeAddress VARCHAR(300) NOT NULL DEFAULT '',
    HomeTel VARCHAR(30) NOT NULL DEFAULT '',
    JobAddress VARCHAR(300) NOT NULL DEFAULT '',
    JobTel VARCHAR(30) NOT NULL DEFAULT '',
    Job VARCHAR(100) NOT NULL DEFAULT '',
    TypeJobId INTEGER NULL,
    Mobile VARCHAR(15) NOT NULL DEFAULT '',
    ZamenType SMALLINT NOT NULL DEFAULT 0 CHECK (ZamenType IN (0, 1)),
    ZemanatTypeId INTEGER NULL,
    ZemanatPrice BIGINT NOT NULL DEFAULT 0,
    BankName VARCHAR(60) NOT NULL DEFAULT '',
    BranchName VARCHAR(60) NOT NULL DEFAULT '',
    Account VARCHAR(30) NOT NULL DEFAULT '',
    AccountDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(AccountDate) IN (0, 8)),
    AccountPrint SMALLINT NULL,
    WarrantyDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(WarrantyDate) IN (0, 8)),
    WarrantyName VARCHAR(100) NOT NULL DEFAULT '',
    RefundDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(RefundDate) IN (0, 8)),
    Description VARCHAR(500) NOT NULL DEFAULT '',
    FOREIGN KEY (personelId) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE,
    FOREIGN KEY (TypeJobId) REFERENCES TypeJobs (TypeJobId),
    FOREIGN KEY (ZemanatTypeId) REFERENCES ZemanatTypes (ZemanatTypeId)
);

CREATE INDEX ix_Zamen_Pers ON Zamen (personelId, ZamenType);

CREATE TABLE Personel_Nationalities (
    PN_ID {IDENTITY},
    PN_PersonelID BIGINT NOT NULL,
    PN_CountryID INTEGER NOT NULL,
    PN_Default SMALLINT NOT NULL DEFAULT 0,
    FOREIGN KEY (PN_PersonelID) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE,
    FOREIGN KEY (PN_CountryID) REFERENCES Countries (C_ID)
);

CREATE UNIQUE INDEX ux_Personel_Nationalities ON Personel_Nationalities (PN_PersonelID, PN_CountryID);

CREATE TABLE Personel_Emails (
    PE_ID {IDENTITY},
    PE_PersonelID BIGINT NOT NULL,
    PE_Email VARCHAR(150) NOT NULL CHECK (LENGTH(PE_Email) >= 5),
    PE_Default SMALLINT NOT NULL DEFAULT 0,
    FOREIGN KEY (PE_PersonelID) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE
);

CREATE INDEX ix_Personel_Emails_Pers ON Personel_Emails (PE_PersonelID);

-- Five-year goals.
CREATE TABLE Vision (
    VisionID {IDENTITY},
    PersonelID BIGINT NOT NULL,
    VisionName VARCHAR(500) NOT NULL DEFAULT '',
    AchievementMethod VARCHAR(1000) NOT NULL DEFAULT '',
    CreateDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(CreateDate) IN (0, 8)),
    FOREIGN KEY (PersonelID) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE
);

CREATE INDEX ix_Vision_Pers ON Vision (PersonelID, CreateDate);

-- Sports (IsFavorite 0 current activity, 1 of interest).
CREATE TABLE Sport (
    SportID {IDENTITY},
    PersonelID BIGINT NOT NULL,
    SportTypeID INTEGER NOT NULL,
    AttendTypeID INTEGER NULL,
    HoursAWeek NUMERIC(5,1) NOT NULL DEFAULT 0,
    IsFavorite SMALLINT NOT NULL DEFAULT 0,
    CreateDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(CreateDate) IN (0, 8)),
    FOREIGN KEY (PersonelID) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE,
    FOREIGN KEY (SportTypeID) REFERENCES tblSportType (SportTypeID),
    FOREIGN KEY (AttendTypeID) REFERENCES tblAttendType (AttendTypeID)
);

CREATE INDEX ix_Sport_Pers ON Sport (PersonelID);

CREATE TABLE TeachingExperience (
    TEID {IDENTITY},
    PersonelID BIGINT NOT NULL,
    TeachingCourseID INTEGER NOT NULL,
    TeachingPlaceID INTEGER NULL,
    TeachingHours INTEGER NOT NULL DEFAULT 0,
    BargozarCount INTEGER NOT NULL DEFAULT 0,
    StartDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(StartDate) IN (0, 8)),
    EndDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(EndDate) IN (0, 8)),
    Description VARCHAR(500) NOT NULL DEFAULT '',
    CreateDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(CreateDate) IN (0, 8)),
    FOREIGN KEY (PersonelID) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE,
    FOREIGN KEY (TeachingCourseID) REFERENCES tblTeachingCourse (TeachingCourseID),
    FOREIGN KEY (TeachingPlaceID) REFERENCES tblTeachingPlace (TeachingPlaceID)
);

CREATE INDEX ix_TeachingExperience_Pers ON TeachingExperience (PersonelID, StartDate);

CREATE TABLE PersonelSkill (
    PersonelSkillID {IDENTITY},
    PersonelID BIGINT NOT NULL,
    SkillID INTEGER NOT NULL,
    CreateDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(CreateDate) IN (0, 8)),
    FOREIGN KEY (PersonelID) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE,
    FOREIGN KEY (SkillID) REFERENCES tblSkill (SkillID)
);

CREATE INDEX ix_PersonelSkill_Pers ON PersonelSkill (PersonelID);

CREATE TABLE PersonelPaper (
    PaperID {IDENTITY},
    PersonelID BIGINT NOT NULL,
    PaperTypeID INTEGER NULL,
    PaperName VARCHAR(300) NOT NULL DEFAULT '',
    CreateDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(CreateDate) IN (0, 8)),
    FOREIGN KEY (PersonelID) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE,
    FOREIGN KEY (PaperTypeID) REFERENCES tblPaperType (PaperTypeID)
);

CREATE INDEX ix_PersonelPaper_Pers ON PersonelPaper (PersonelID);

CREATE TABLE Personel_Characteristics (
    PC_ID {IDENTITY},
    PC_PersonelID BIGINT NOT NULL,
    PC_PCMID INTEGER NOT NULL,
    PC_PCDID INTEGER NULL,
    FOREIGN KEY (PC_PersonelID) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE,
    FOREIGN KEY (PC_PCMID) REFERENCES PersonelCharacteristicKind (PCM_ID),
    FOREIGN KEY (PC_PCDID) REFERENCES PersonelCharacteristicDesc (PCD_ID)
);

CREATE INDEX ix_Personel_Characteristics_Pers ON Personel_Characteristics (PC_PersonelID);

-- Languages of an employee (one row per language), with skills and
-- certificates.
CREATE TABLE Personel_Language (
    PL_ID {IDENTITY},
    PL_PersonelID BIGINT NOT NULL,
    PL_LanguageID INTEGER NOT NULL,
    FOREIGN KEY (PL_PersonelID) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE,
    FOREIGN KEY (PL_LanguageID) REFERENCES Languages (L_ID)
);

CREATE UNIQUE INDEX ux_Personel_Language ON Personel_Language (PL_PersonelID, PL_LanguageID);

CREATE TABLE Personel_Language_Skill (
    PLS_ID {IDENTITY},
    PLS_PLID INTEGER NOT NULL,
    PLS_LSID INTEGER NOT NULL,
    PLS_LSTIS INTEGER NULL,
    FOREIGN KEY (PLS_PLID) REFERENCES Personel_Language (PL_ID) ON DELETE CASCADE,
    FOREIGN KEY (PLS_LSID) REFERENCES LanguageSkill (LS_ID),
    FOREIGN KEY (PLS_LSTIS) REFERENCES LanguageSkillType (LST_ID)
);

CREATE UNIQUE INDEX ux_Personel_Language_Skill ON Personel_Language_Skill (PLS_PLID, PLS_LSID);

CREATE TABLE Personel_Language_Certificate (
    PLC_ID {IDENTITY},
    PLC_PLID INTEGER NOT NULL,
    PLC_LCID INTEGER NOT NULL,
    PLC_Rank VARCHAR(20) NOT NULL DEFAULT '',
    PLC_Date VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(PLC_Date) IN (0, 8)),
    PLC_LIID INTEGER NULL,
    FOREIGN KEY (PLC_PLID) REFERENCES Personel_Language (PL_ID) ON DELETE CASCADE,
    FOREIGN KEY (PLC_LCID) REFERENCES LanguageCertificate (LC_ID),
    FOREIGN KEY (PLC_LIID) REFERENCES LanguageInstitute (LI_ID)
);

CREATE UNIQUE INDEX ux_Personel_Language_Certificate ON Personel_Language_Certificate (PLC_PLID, PLC_LCID);

-- ---------------------------------------------------------------------------
-- Personnel documents
-- ---------------------------------------------------------------------------

CREATE TABLE PersonelMadarek (
    PMID {IDENTITY},
    PersonelID BIGINT NOT NULL,
    KindMadrakid INTEGER NOT NULL,
    StatusCode INTEGER NULL,
    TahvilDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(TahvilDate) IN (0, 8)),
    Tozihat VARCHAR(500) NOT NULL DEFAULT '',
    Scan {BLOB} NULL,
    FOREIGN KEY (PersonelID) REFERENCES personel (Personelid) ON UPDATE CASCADE ON DELETE CASCADE,
    FOREIGN KEY (KindMadrakid) REFERENCES KindMadarek (KMID),
    FOREIGN KEY (StatusCode) REFERENCES MadarekStatus (StatusCode)
);

CREATE INDEX ix_PersonelMadarek_Pers ON PersonelMadarek (PersonelID, KindMadrakid);

CREATE TABLE MadarekProperties (
    MPID {IDENTITY},
    personelMadrakId INTEGER NOT NULL,
    PersonelDetailsId INTEGER NULL,
    Description VARCHAR(500) NOT NULL DEFAULT '',
    FOREIGN KEY (personelMadrakId) REFERENCES PersonelMadarek (PMID) ON DELETE CASCADE,
    FOREIGN KEY (PersonelDetailsId) REFERENCES MadarekDetails (MDID)
);

CREATE INDEX ix_MadarekProperties_PM ON MadarekProperties (personelMadrakId);

-- Scans of a delivered document (FileName without extension, FileExtension
-- three characters).
CREATE TABLE PersonelMadarekScan (
    PersonelMadarekScanId {IDENTITY},
    PersonelMadarekId INTEGER NOT NULL,
    Scan {BLOB} NULL,
    FileName VARCHAR(260) NULL,
    FileExtension VARCHAR(10) NULL,
    FOREIGN KEY (PersonelMadarekId) REFERENCES PersonelMadarek (PMID) ON DELETE CASCADE
);

CREATE INDEX ix_PersonelMadarekScan_PM ON PersonelMadarekScan (PersonelMadarekId);

-- ---------------------------------------------------------------------------
-- Decrees and pay
-- ---------------------------------------------------------------------------

-- Decrees. IsPersonel 0 salary decree, 1 personnel decree; the insert of a
-- salary decree adds its companion personnel decree right after it.
-- Latest decree of an employee = greatest DateStart (then greatest AhkamId).
-- HokmType 0 = no kind (row 0 shipped in KindHokm). Optional references
-- (MamorID, PK_Rastemaliat, ActivityID, JobCategoryID) are NULL when none.
CREATE TABLE Ahkam (
    AhkamId {IDENTITY},
    PersonelID BIGINT NOT NULL,
    DateStart VARCHAR(8) NOT NULL CHECK (LENGTH(DateStart) = 8),
    DateEnd VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(DateEnd) IN (0, 8)),
    DateSodoor VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(DateSodoor) IN (0, 8)),
    Hokm_No VARCHAR(30) NOT NULL DEFAULT '',
    HokmType INTEGER NOT NULL DEFAULT 0,
    HokmDes VARCHAR(1000) NOT NULL DEFAULT '',
    DepID INTEGER NULL,
    ActivityID INTEGER NULL,
    JobID INTEGER NULL,
    SectionID INTEGER NULL,
    StekhdamID INTEGER NULL,
    Rotbeh INTEGER NULL,
    Rotbeh_New INTEGER NULL,
    Paye INTEGER NULL,
    MamorID INTEGER NULL,
    PK_Rastemaliat INTEGER NULL,
    JobCategoryID INTEGER NULL,
    IsPersonel SMALLINT NOT NULL DEFAULT 0 CHECK (IsPersonel IN (0, 1)),
    counterLife INTEGER NULL,
    userid_name VARCHAR(100) NOT NULL DEFAULT '',
    FOREIGN KEY (PersonelID) REFERENCES personel (Personelid) ON UPDATE CASCADE,
    FOREIGN KEY (HokmType) REFERENCES KindHokm (pkid),
    FOREIGN KEY (DepID) REFERENCES Departeman (depid),
    FOREIGN KEY (ActivityID) REFERENCES tblActivity (ActivityID),
    FOREIGN KEY (JobID) REFERENCES jobs (jobid),
    FOREIGN KEY (SectionID) REFERENCES section (sectionid),
    FOREIGN KEY (StekhdamID) REFERENCES Stekhdam (stekhdamid),
    FOREIGN KEY (MamorID) REFERENCES Mamor (MamorId),
    FOREIGN KEY (PK_Rastemaliat) REFERENCES mal_rastehtype (rastehid),
    FOREIGN KEY (JobCategoryID) REFERENCES tblJobcategories (jcID)
);

CREATE INDEX ix_Ahkam_Pers_Start ON Ahkam (PersonelID, DateStart, AhkamId);
CREATE INDEX ix_Ahkam_Pers_Kind_Start ON Ahkam (PersonelID, IsPersonel, DateStart);
CREATE INDEX ix_Ahkam_Start ON Ahkam (DateStart, IsPersonel);
CREATE INDEX ix_Ahkam_Dep ON Ahkam (DepID);
CREATE INDEX ix_Ahkam_Job ON Ahkam (JobID);

-- Pay items of a decree (at most one row per item; an item of amount 0 has
-- no row).
CREATE TABLE MazayaAhkam (
    id {IDENTITY},
    AhkamId INTEGER NOT NULL,
    MazayaId INTEGER NOT NULL,
    RiyalMazaya BIGINT NOT NULL DEFAULT 0,
    FOREIGN KEY (AhkamId) REFERENCES Ahkam (AhkamId) ON DELETE CASCADE,
    FOREIGN KEY (MazayaId) REFERENCES Mazaya (MazayaId)
);

CREATE UNIQUE INDEX ux_MazayaAhkam_Ahkam_Item ON MazayaAhkam (AhkamId, MazayaId);
CREATE INDEX ix_MazayaAhkam_Item ON MazayaAhkam (MazayaId);

-- Computed pay per employee, month (ShDate yyyymm), item and decree
-- (written by the payroll).
CREATE TABLE StoreHoghogh (
    StoreHoghoghID {IDENTITY},
    ahkamid INTEGER NULL,
    PersonelId BIGINT NOT NULL,
    MazayaId INTEGER NOT NULL,
    ShDate VARCHAR(6) NOT NULL CHECK (LENGTH(ShDate) = 6),
    Mablagh BIGINT NOT NULL DEFAULT 0,
    FOREIGN KEY (ahkamid) REFERENCES Ahkam (AhkamId),
    FOREIGN KEY (PersonelId) REFERENCES personel (Personelid) ON UPDATE CASCADE,
    FOREIGN KEY (MazayaId) REFERENCES Mazaya (MazayaId)
);

CREATE INDEX ix_StoreHoghogh_Pers_Month ON StoreHoghogh (PersonelId, ShDate);
CREATE INDEX ix_StoreHoghogh_Ahkam ON StoreHoghogh (ahkamid);

-- Change log of decrees (written by the database layer on every change; no
-- foreign keys: log rows outlive the decree). log_datetime: yyyymmdd hh:mm:ss.
CREATE TABLE _LOG_Ahkam (
    A_pk {IDENTITY},
    personelid BIGINT NULL,
    ahkamid INTEGER NULL,
    datestart VARCHAR(8) NULL,
    dateend VARCHAR(8) NULL,
    datesodoor VARCHAR(8) NULL,
    Depid INTEGER NULL,
    hokmdes VARCHAR(1000) NULL,
    hokmtype INTEGER NULL,
    ispersonel SMALLINT NULL,
    jobid INTEGER NULL,
    userid_name VARCHAR(100) NULL,
    log_status VARCHAR(20) NOT NULL DEFAULT '',
    log_AppName VARCHAR(100) NOT NULL DEFAULT '',
    log_datetime VARCHAR(17) NOT NULL DEFAULT '',
    log_hostname VARCHAR(100) NOT NULL DEFAULT '',
    log_username VARCHAR(100) NOT NULL DEFAULT ''
);

CREATE INDEX ix_LOG_Ahkam_Time ON _LOG_Ahkam (ispersonel, log_datetime);
CREATE INDEX ix_LOG_Ahkam_Ahkam ON _LOG_Ahkam (ahkamid);

-- Change log of decree pay items (MA_Pk = the MazayaAhkam row).
CREATE TABLE _log_mazayaahkam (
    LogID {IDENTITY},
    Ahkamid INTEGER NULL,
    MA_Pk INTEGER NULL,
    mazayaid INTEGER NULL,
    mazayariyal BIGINT NULL,
    log_status VARCHAR(20) NOT NULL DEFAULT '',
    log_appName VARCHAR(100) NOT NULL DEFAULT '',
    log_datetime VARCHAR(17) NOT NULL DEFAULT '',
    log_hostname VARCHAR(100) NOT NULL DEFAULT '',
    log_username VARCHAR(100) NOT NULL DEFAULT ''
);

CREATE INDEX ix_log_mazayaahkam_Ahkam ON _log_mazayaahkam (Ahkamid, log_username);

-- ---------------------------------------------------------------------------
-- Contracts
-- ---------------------------------------------------------------------------

-- Employment contracts. gararid: contract number typed by the user.
-- isbime 0 insured, 1 not insured; signflag 1 signed contract confirmed.
-- Latest contract = greatest Sdate.
CREATE TABLE Garardad (
    gararid INTEGER NOT NULL PRIMARY KEY,
    personelid BIGINT NOT NULL,
    stekhdamid INTEGER NULL,
    pkid INTEGER NULL,
    Sdate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(Sdate) IN (0, 8)),
    edate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(edate) IN (0, 8)),
    datesodoor VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(datesodoor) IN (0, 8)),
    titel VARCHAR(300) NOT NULL DEFAULT '',
    minhozoor INTEGER NOT NULL DEFAULT 0,
    maxhozoor INTEGER NOT NULL DEFAULT 0,
    Grial BIGINT NOT NULL DEFAULT 0,
    isbime SMALLINT NOT NULL DEFAULT 0,
    signflag SMALLINT NOT NULL DEFAULT 0,
    FOREIGN KEY (personelid) REFERENCES personel (Personelid) ON UPDATE CASCADE,
    FOREIGN KEY (stekhdamid) REFERENCES Stekhdam (stekhdamid),
    FOREIGN KEY (pkid) REFERENCES Post (pkid)
);

CREATE INDEX ix_Garardad_Pers_End ON Garardad (personelid, edate);
CREATE INDEX ix_Garardad_Pers_Start ON Garardad (personelid, Sdate);
CREATE INDEX ix_Garardad_End ON Garardad (edate);

-- Word-processor contract templates (.docx, at most 2 MB). CT_ID is
-- assigned by the database; the audit columns are filled by the application.
CREATE TABLE k_p_ContractTypes (
    CT_ID {IDENTITY},
    CT_Name VARCHAR(200) NOT NULL DEFAULT '',
    CT_WordImage {BLOB} NULL,
    IUserId INTEGER NULL,
    IDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(IDate) IN (0, 8)),
    IHostName VARCHAR(100) NOT NULL DEFAULT '',
    UUserId INTEGER NULL,
    UDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(UDate) IN (0, 8)),
    UHostName VARCHAR(100) NOT NULL DEFAULT ''
);

-- Run-time contract layouts.
CREATE TABLE PersonelContractFormats (
    FormatID {IDENTITY},
    FormatName VARCHAR(300) NOT NULL DEFAULT '',
    CreateDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(CreateDate) IN (0, 8)),
    ImageFormat {BLOB} NULL
);

-- Fields offered to a new contract layout (columns of v_gharardad).
CREATE TABLE PersonelContractItems (
    FieldLatinName VARCHAR(50) NOT NULL PRIMARY KEY,
    FieldName VARCHAR(100) NOT NULL
);

-- ---------------------------------------------------------------------------
-- SMS
-- ---------------------------------------------------------------------------

-- Persons outside the company (Jensiat 0 man, 1 woman).
CREATE TABLE persOutOfCompany (
    PKID {IDENTITY},
    PersCode INTEGER NOT NULL DEFAULT 0,
    PersName VARCHAR(50) NOT NULL DEFAULT '',
    PersName_key VARCHAR(50) GENERATED ALWAYS AS ({SEARCHKEY(PersName)}) STORED,
    PersFamily VARCHAR(80) NOT NULL DEFAULT '',
    PersFamily_key VARCHAR(80) GENERATED ALWAYS AS ({SEARCHKEY(PersFamily)}) STORED,
    Jensiat SMALLINT NOT NULL DEFAULT 0 CHECK (Jensiat IN (0, 1)),
    Mobile VARCHAR(15) NOT NULL DEFAULT '',
    birthdate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(birthdate) IN (0, 8)),
    LocationId INTEGER NULL,
    Semat VARCHAR(100) NOT NULL DEFAULT '',
    FOREIGN KEY (LocationId) REFERENCES Location (LocationId)
);

CREATE INDEX ix_persOutOfCompany_Name ON persOutOfCompany (PersFamily_key, PersName_key);

-- Messages sent to employees (a log: no foreign key to personel).
-- SalMah: yyyymm; Sendid: gateway send id ('' when not sent).
CREATE TABLE smslog (
    logSmsId {IDENTITY},
    Sendid VARCHAR(50) NOT NULL DEFAULT '',
    personelid BIGINT NULL,
    sal VARCHAR(4) NOT NULL DEFAULT '',
    SalMah VARCHAR(6) NOT NULL DEFAULT '',
    DatePay VARCHAR(8) NOT NULL DEFAULT '',
    SmsDsc VARCHAR(1000) NOT NULL DEFAULT '',
    SmsStatus VARCHAR(200) NOT NULL DEFAULT '',
    SmsTime VARCHAR(8) NOT NULL DEFAULT '',
    SmsHost VARCHAR(100) NOT NULL DEFAULT '',
    Userid_name VARCHAR(100) NOT NULL DEFAULT '',
    typeid SMALLINT NOT NULL DEFAULT 2
);

CREATE INDEX ix_smslog_Sendid ON smslog (Sendid);
CREATE INDEX ix_smslog_Pers ON smslog (personelid, SalMah);

-- Messages sent to persons outside the company (a log). persCode is the
-- outside person's code (persOutOfCompany.PersCode / PKID).
CREATE TABLE SmsLogPersOut (
    logSmsId {IDENTITY},
    Sendid VARCHAR(50) NOT NULL DEFAULT '',
    persCode INTEGER NULL,
    DateSms VARCHAR(8) NOT NULL DEFAULT '',
    SmsDsc VARCHAR(1000) NOT NULL DEFAULT '',
    SmsStatus VARCHAR(200) NOT NULL DEFAULT '',
    SmsTime VARCHAR(8) NOT NULL DEFAULT '',
    SmsHost VARCHAR(100) NOT NULL DEFAULT '',
    Userid_name VARCHAR(100) NOT NULL DEFAULT '',
    typeid SMALLINT NOT NULL DEFAULT 2
);

CREATE INDEX ix_SmsLogPersOut_Sendid ON SmsLogPersOut (Sendid);

-- Standard message texts (Status 1 outside persons, 2 employees).
CREATE TABLE smsDefaults (
    SmsDefaultId {IDENTITY},
    SmsDsc VARCHAR(1000) NOT NULL DEFAULT '',
    Status SMALLINT NOT NULL DEFAULT 2 CHECK (Status IN (1, 2))
);

-- ---------------------------------------------------------------------------
-- Group-wide re-employment ban list
-- ---------------------------------------------------------------------------

-- Employees of the other firms of the group whose re-employment is banned
-- (kept in step by the group's data exchange). The view personnelLS adds
-- this firm's own banned former employees.
CREATE TABLE GroupBannedPersonnel (
    Companyid INTEGER NOT NULL,
    PersonelId BIGINT NOT NULL,
    B_parentid INTEGER NULL,
    companyname VARCHAR(200) NOT NULL DEFAULT '',
    Pname VARCHAR(150) NOT NULL DEFAULT '',
    Codemelli VARCHAR(10) NOT NULL DEFAULT '',
    UnactiveDate VARCHAR(8) NOT NULL DEFAULT '' CHECK (LENGTH(UnactiveDate) IN (0, 8)),
    AlatTark SMALLINT NOT NULL DEFAULT 8,
    TozihatTark VARCHAR(500) NOT NULL DEFAULT '',
    PRIMARY KEY (Companyid, PersonelId)
);

CREATE INDEX ix_GroupBannedPersonnel_CodeMelli ON GroupBannedPersonnel (Codemelli);

-- ---------------------------------------------------------------------------
-- Views
-- Dates are returned as stored (yyyymmdd) unless a column is a printed
-- display form; those are built as yyyy/mm/dd. Values that need Solar Hijri
-- day arithmetic or today's date (ages, service lengths up to today, contract
-- durations) are computed by the application, not here.
-- ---------------------------------------------------------------------------

-- Fixed code lists.
CREATE VIEW vwUnactiveDalil AS
SELECT 0 AS Id, CAST('بازنشسته' AS VARCHAR(30)) AS Dalil
UNION ALL SELECT 1, 'مستعفی'
UNION ALL SELECT 2, 'اتمام قرارداد'
UNION ALL SELECT 3, 'فوت'
UNION ALL SELECT 4, 'اخراجی'
UNION ALL SELECT 5, 'انتقالی'
UNION ALL SELECT 6, 'از کار افتاده'
UNION ALL SELECT 7, 'ترک کار'
UNION ALL SELECT 8, 'اخراجی - لیست سیاه';

CREATE VIEW vwRelation AS
SELECT 0 AS id, CAST('مادر' AS VARCHAR(20)) AS Relation
UNION ALL SELECT 1, 'پدر'
UNION ALL SELECT 2, 'همسر'
UNION ALL SELECT 3, 'فرزند'
UNION ALL SELECT 4, 'خواهر'
UNION ALL SELECT 5, 'برادر';

-- Latest records per employee (the "latest decree" rule and friends):
-- LastAhkamID any decree, LastPersonelAhkamID latest personnel decree,
-- LastSalaryAhkamID latest salary decree (greatest DateStart, then AhkamId);
-- LastUnAcID latest status row; LastGararID latest contract (greatest
-- Sdate); LastSTID highest education (degree, then receipt and start date);
-- NationalityID main nationality.
CREATE VIEW vwPersLast AS
SELECT
    p.Personelid AS PersonelID,
    (SELECT a.AhkamId FROM Ahkam a WHERE a.PersonelID = p.Personelid
        ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1) AS LastAhkamID,
    (SELECT a.AhkamId FROM Ahkam a WHERE a.PersonelID = p.Personelid AND a.IsPersonel = 1
        ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1) AS LastPersonelAhkamID,
    (SELECT a.AhkamId FROM Ahkam a WHERE a.PersonelID = p.Personelid AND a.IsPersonel = 0
        ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1) AS LastSalaryAhkamID,
    (SELECT u.UnAcID FROM UnActive u WHERE u.PersonelID = p.Personelid
        ORDER BY u.TarkDate DESC, u.UnAcID DESC LIMIT 1) AS LastUnAcID,
    (SELECT g.gararid FROM Garardad g WHERE g.personelid = p.Personelid
        ORDER BY g.Sdate DESC, g.gararid DESC LIMIT 1) AS LastGararID,
    (SELECT s.STID FROM SavabeqTahsili s WHERE s.PersonelID = p.Personelid
        ORDER BY s.AkharinMadrak DESC, s.ReciveDate DESC, s.StartDate DESC, s.STID DESC LIMIT 1) AS LastSTID,
    (SELECT n.PN_CountryID FROM Personel_Nationalities n WHERE n.PN_PersonelID = p.Personelid
        ORDER BY n.PN_Default DESC, n.PN_ID LIMIT 1) AS NationalityID,
    (SELECT COUNT(*) FROM Family f WHERE f.Personelid = p.Personelid AND f.Relation = 3) AS CountOlad
FROM personel p;

-- Pay sums of a decree: base wage (typem 1), job allowance (item 7),
-- housing (item 3), child allowance (item 2), all other items, total.
CREATE VIEW vwAhkamPaySum AS
SELECT
    ma.AhkamId AS AhkamId,
    CAST(SUM(CASE WHEN m.typem = 1 THEN ma.RiyalMazaya ELSE 0 END) AS BIGINT) AS MozdeMabna,
    CAST(SUM(CASE WHEN ma.MazayaId = 7 THEN ma.RiyalMazaya ELSE 0 END) AS BIGINT) AS Fogh,
    CAST(SUM(CASE WHEN ma.MazayaId = 3 THEN ma.RiyalMazaya ELSE 0 END) AS BIGINT) AS Maskan,
    CAST(SUM(CASE WHEN ma.MazayaId = 2 THEN ma.RiyalMazaya ELSE 0 END) AS BIGINT) AS Olad,
    CAST(SUM(CASE WHEN m.typem = 1 THEN 0 ELSE ma.RiyalMazaya END) AS BIGINT) AS Mazaya,
    CAST(SUM(ma.RiyalMazaya) AS BIGINT) AS MozdAndMazaya
FROM MazayaAhkam ma
INNER JOIN Mazaya m ON m.MazayaId = ma.MazayaId
GROUP BY ma.AhkamId;

-- ---------------------------------------------------------------------------
-- Views over employees
-- ---------------------------------------------------------------------------

CREATE VIEW V_PersName AS
SELECT
    p.Personelid AS PersonelID,
    CAST(p.Personelid AS VARCHAR(15)) || ' - ' || p.PersonelFamily || ' - ' || p.PersOnelName AS Name,
    p.Status AS Status
FROM personel p;

-- One object for both spellings: offers Name (with the number) and JustName.
CREATE VIEW V_Personel AS
SELECT
    p.Personelid AS PersonelID,
    CAST(p.Personelid AS VARCHAR(15)) || ' - ' || p.PersonelFamily || ' - ' || p.PersOnelName AS Name,
    p.PersonelFamily || ' - ' || p.PersOnelName AS JustName,
    p.Status AS Status,
    p.Sectionid AS Sectionid
FROM personel p;

-- Group-wide re-employment ban list: other firms' rows plus this firm's
-- inactive employees whose latest status row is "dismissed - black list" (8).
CREATE VIEW personnelLS AS
SELECT
    b.B_parentid AS B_parentid,
    b.Companyid AS Companyid,
    b.companyname AS companyname,
    b.PersonelId AS PersonelId,
    b.Pname AS Pname,
    b.Codemelli AS Codemelli,
    b.UnactiveDate AS UnactiveDate,
    b.AlatTark AS AlatTark,
    b.TozihatTark AS TozihatTark
FROM GroupBannedPersonnel b
UNION ALL
SELECT
    (SELECT i.ParentCompanyID FROM Initial i LIMIT 1),
    (SELECT i.CompanyID FROM Initial i LIMIT 1),
    COALESCE((SELECT i.CompanyName FROM Initial i LIMIT 1), ''),
    p.Personelid,
    p.PersOnelName || ' ' || p.PersonelFamily,
    p.CodeMelli,
    u.TarkDate,
    u.AlatTark,
    u.Tozihat
FROM personel p
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
INNER JOIN UnActive u ON u.UnAcID = l.LastUnAcID
WHERE u.AlatTark = 8 AND u.flagStatus = 0;

-- All personnel in display form. LastDeparteman: unit of the latest decree;
-- PerLastDepatmat: unit of the latest personnel decree; pay sums from the
-- latest salary decree; Tarkdate / alatTark filled for inactive employees.
CREATE VIEW V_rptpersonel AS
SELECT
    p.Personelid AS Personelid,
    p.KartId AS KartId,
    p.PersOnelName AS PersOnelName,
    p.PersonelFamily AS PersonelFamily,
    p.IDNumber AS IDNumber,
    p.CodeMelli AS codeMelli,
    p.BirthDate AS BirthDate,
    p.realBirthDate AS realBirthDate,
    COALESCE(cb.Cityname, '') AS CityCode,
    COALESCE(cs.Cityname, '') AS CitySodoor,
    p.FatherName AS FatherName,
    CASE p.Jensiat WHEN 1 THEN 'زن' ELSE 'مرد' END AS jensiat,
    COALESCE(vf.Vazeait, '') AS Vazeaitfamilly,
    p.WeddingDate AS WeddingDate,
    COALESCE(vk.VazeaitKhedmat, '') AS vazeaitkhedmat,
    COALESCE(rm.ResonMoeaf, '') AS Resonmoeaf,
    p.Tel AS Tel,
    p.Mobile AS Mobile,
    p.TelZarory AS TelZarory,
    COALESCE(cr.Cityname, '') AS citysokonat,
    p.Address AS Address,
    p.Address2 AS Address2,
    COALESCE(ts.TypeOFSokonat, '') AS TypeOfSokonat,
    p.Rahn AS Rahn,
    p.Ejareh AS Ejareh,
    p.BimehId AS BimehId,
    p.NumBimeh AS NumBimeh,
    p.HireDate AS HireDate,
    COALESCE(bl.Blood, '') AS BooldGroup,
    COALESCE(dn.din, '') AS Din,
    CASE p.Status WHEN 1 THEN 'فعال' ELSE 'غیر فعال' END AS status,
    COALESCE(bd.Body, '') AS Body,
    p.Semat AS Semat,
    CASE p.flagBimehOlad WHEN 1 THEN 'شده' ELSE 'نشده' END AS flagBimehOlad,
    p.AccountNo AS AccountNo,
    p.BankName AS BankName,
    CASE p.isjanbaz WHEN 1 THEN 'بله' ELSE 'خیر' END AS isjanbaz,
    COALESCE(sk.stekhdamname, '') AS perslastStekhdamname,
    COALESCE(ls.sectionname, '') AS perslastSecname,
    COALESCE(ld.depname, '') AS LastDeparteman,
    la.Rotbeh AS Rotbeh,
    COALESCE(pd.depname, '') AS PerLastDepatmat,
    COALESCE(md.Madrak, '') AS Madrak,
    COALESCE(rt.ReshteName, TRIM(st.Reshteh), '') AS ReshteTahsili,
    COALESCE(ps.MozdeMabna, 0) AS MozdeMabna,
    COALESCE(ps.Mazaya, 0) AS Mazaya,
    COALESCE(ps.MozdAndMazaya, 0) AS MozdAndMazaya,
    CASE WHEN p.Status = 0 THEN COALESCE(u.TarkDate, '') ELSE '' END AS Tarkdate,
    CASE WHEN p.Status = 0 THEN COALESCE(ud.Dalil, '') ELSE '' END AS alatTark,
    COALESCE(ac.ActivityName, '') AS ActivityName,
    COALESCE(cn.C_Nationality, cn.C_Name, '') AS Nationality
FROM personel p
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
LEFT JOIN Ahkam la ON la.AhkamId = l.LastAhkamID
LEFT JOIN Ahkam lp ON lp.AhkamId = l.LastPersonelAhkamID
LEFT JOIN vwAhkamPaySum ps ON ps.AhkamId = l.LastSalaryAhkamID
LEFT JOIN UnActive u ON u.UnAcID = l.LastUnAcID
LEFT JOIN vwUnactiveDalil ud ON ud.Id = u.AlatTark
LEFT JOIN SavabeqTahsili st ON st.STID = l.LastSTID
LEFT JOIN tblMadrak md ON md.MadrakId = st.AkharinMadrak
LEFT JOIN tblReshteTahsili rt ON rt.RTID = st.reshtetahsiliID
LEFT JOIN Stekhdam sk ON sk.stekhdamid = la.StekhdamID
LEFT JOIN section ls ON ls.sectionid = la.SectionID
LEFT JOIN Departeman ld ON ld.depid = la.DepID
LEFT JOIN Departeman pd ON pd.depid = lp.DepID
LEFT JOIN tblActivity ac ON ac.ActivityID = la.ActivityID
LEFT JOIN Countries cn ON cn.C_ID = l.NationalityID
LEFT JOIN city cb ON cb.cityCode = p.CityCode
LEFT JOIN city cs ON cs.cityCode = p.CitySodoor
LEFT JOIN city cr ON cr.cityCode = p.CitySokonat
LEFT JOIN tblVazeaitFamilly vf ON vf.id = p.VazeaitFamilly
LEFT JOIN tblVazeaitKhedmat vk ON vk.id = p.VazeaitKhedmat
LEFT JOIN tblResonMoeaf rm ON rm.id = p.ResonMoeaf
LEFT JOIN tblTypeOFSokonat ts ON ts.id = p.TypeOFSokonat
LEFT JOIN tblBlood bl ON bl.id = p.booldGroup
LEFT JOIN tblDin dn ON dn.Id = p.Din
LEFT JOIN tblBody bd ON bd.id = p.Body;

-- The personnel record in display form (personnel information report).
-- Modir: the managing unit of the latest decree's unit.
CREATE VIEW vwRptPersonelInfo AS
SELECT
    p.Personelid AS Personelid,
    p.PersOnelName AS PersOnelName,
    p.PersonelFamily AS PersonelFamily,
    p.IDNumber AS IDNumber,
    p.BirthDate AS BirthDate,
    COALESCE(cs.Cityname, '') AS Cityname,
    p.FatherName AS FatherName,
    CASE p.Jensiat WHEN 1 THEN 'زن' ELSE 'مرد' END AS Jensiat,
    l.CountOlad AS CountOlad,
    COALESCE(vf.Vazeait, '') AS Vazeait,
    COALESCE(md.Madrak, '') AS Madrak,
    COALESCE(rt.ReshteName, TRIM(st.Reshteh), '') AS Reshteh,
    COALESCE(vk.VazeaitKhedmat, '') AS VazeaitKhedmat,
    COALESCE(rm.ResonMoeaf, '') AS resonMoeaf,
    p.HireDate AS HireDate,
    COALESCE(dn.din, '') AS din,
    p.KartId AS kartid,
    COALESCE(bd.Body, '') AS body,
    p.Tel AS tel,
    p.Address AS Address,
    COALESCE(bl.Blood, '') AS Blood,
    p.WeddingDate AS WeddingDate,
    p.NumBimeh AS NumBimeh,
    p.CodeMelli AS CodeMelli,
    p.Mobile AS Mobile,
    la.Rotbeh AS Rotbeh,
    COALESCE(sc.sectionname, '') AS SectionName,
    COALESCE(dm.depname, '') AS Modir,
    p.Semat AS Semat,
    km.checkOrsefte AS checkOrsefte,
    km.mablaghzemanat AS mablaghzemanat,
    p.TelZarory AS telzarory,
    p.CodePosti AS CodePosti,
    COALESCE(ts.TypeOFSokonat, '') AS TypeOFSokonat,
    la.DepID AS Depid,
    p.Status AS status
FROM personel p
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
LEFT JOIN Ahkam la ON la.AhkamId = l.LastAhkamID
LEFT JOIN Departeman d ON d.depid = la.DepID
LEFT JOIN Departeman dm ON dm.depid = d.ModirId
LEFT JOIN SavabeqTahsili st ON st.STID = l.LastSTID
LEFT JOIN tblMadrak md ON md.MadrakId = st.AkharinMadrak
LEFT JOIN tblReshteTahsili rt ON rt.RTID = st.reshtetahsiliID
LEFT JOIN section sc ON sc.sectionid = p.Sectionid
LEFT JOIN KasrMadarek km ON km.personelId = p.Personelid
LEFT JOIN city cs ON cs.cityCode = p.CitySodoor
LEFT JOIN tblVazeaitFamilly vf ON vf.id = p.VazeaitFamilly
LEFT JOIN tblVazeaitKhedmat vk ON vk.id = p.VazeaitKhedmat
LEFT JOIN tblResonMoeaf rm ON rm.id = p.ResonMoeaf
LEFT JOIN tblTypeOFSokonat ts ON ts.id = p.TypeOFSokonat
LEFT JOIN tblBlood bl ON bl.id = p.booldGroup
LEFT JOIN tblDin dn ON dn.Id = p.Din
LEFT JOIN tblBody bd ON bd.id = p.Body;

-- Active employees without a photo.
CREATE VIEW v_notpics AS
SELECT
    p.Personelid AS pid,
    p.PersonelFamily AS pf,
    p.PersOnelName AS PN
FROM personel p
WHERE p.Status = 1
  AND NOT EXISTS (SELECT 1 FROM personelPic pp WHERE pp.PersonelId = p.Personelid AND pp.Pic IS NOT NULL);

-- Active female employees by unit of their latest decree.
CREATE VIEW ViewRptDepFemale AS
SELECT
    la.DepID AS DI,
    d.depname AS dn,
    p.Personelid AS PID,
    p.PersonelFamily AS PF,
    p.PersOnelName AS PN,
    j.anjobid AS anjobid
FROM personel p
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
INNER JOIN Ahkam la ON la.AhkamId = l.LastAhkamID
LEFT JOIN Departeman d ON d.depid = la.DepID
LEFT JOIN jobs j ON j.jobid = la.JobID
WHERE p.Status = 1 AND p.Jensiat = 1;

-- Active staff of units (latest decree): unit, section, post.
CREATE VIEW VIEWRptPersonelDep AS
SELECT
    la.DepID AS DI,
    d.depname AS dn,
    d.ParentID AS ParentId,
    la.SectionID AS secid,
    s.sectionname AS sec,
    p.Personelid AS PID,
    p.PersonelFamily AS PF,
    p.PersOnelName AS PN,
    la.JobID AS JI,
    j.titeljob AS TJ
FROM personel p
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
INNER JOIN Ahkam la ON la.AhkamId = l.LastAhkamID
LEFT JOIN Departeman d ON d.depid = la.DepID
LEFT JOIN section s ON s.sectionid = la.SectionID
LEFT JOIN jobs j ON j.jobid = la.JobID
WHERE p.Status = 1;

-- Classification plan list: one day's base wage (latest salary decree / 30),
-- last degree, hire date, place of work.
CREATE VIEW V_TarhTabagheBandi AS
SELECT
    p.Personelid AS personelid,
    p.PersOnelName AS personelname,
    p.PersonelFamily AS personelfamily,
    CAST(COALESCE(ps.MozdeMabna, 0) / 30 AS BIGINT) AS oneday,
    COALESCE(md.Madrak, '') AS finalmadrak,
    p.HireDate AS hiredate,
    p.Sectionid AS SECTIONID
FROM personel p
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
LEFT JOIN vwAhkamPaySum ps ON ps.AhkamId = l.LastSalaryAhkamID
LEFT JOIN SavabeqTahsili st ON st.STID = l.LastSTID
LEFT JOIN tblMadrak md ON md.MadrakId = st.AkharinMadrak
WHERE p.Status = 1;

-- Grading data: experience outside the company (sum of previous jobs' days
-- as years and months of 365 / 30 days) and what the plan requires for the
-- post and group of the latest decree (plan post, job group, education,
-- experience in years).
CREATE VIEW Vw_RotbehBandi_WithSabeqe AS
SELECT
    p.Personelid AS PID,
    p.PersOnelName AS fName,
    p.PersonelFamily AS Family,
    CASE WHEN LENGTH(p.HireDate) = 8 THEN SUBSTR(p.HireDate, 1, 4) || '/' || SUBSTR(p.HireDate, 5, 2) || '/' || SUBSTR(p.HireDate, 7, 2) ELSE '' END AS HireDate,
    la.JobID AS jobid,
    la.Rotbeh AS Rotbeh,
    COALESCE(md.Madrak, '') AS AkharinMadrak,
    COALESCE((SELECT SUM(k.Sabeghe) FROM SabeqehKAreQabli k WHERE k.Personelid = p.Personelid), 0) / 365 AS SabeqeYearOutSide,
    (COALESCE((SELECT SUM(k.Sabeghe) FROM SabeqehKAreQabli k WHERE k.Personelid = p.Personelid), 0) % 365) / 30 AS SabeqeMonthOutSide,
    COALESCE(po.postname, '') AS PostEhraz,
    j.groupjob AS JobGroupEhraz,
    COALESCE((SELECT t.tahsilname FROM jobattribute ja INNER JOIN tahsil t ON t.tahsilid = ja.tahsilid
        WHERE ja.jobcode = po.jobcode AND ja.jobgroup = la.Rotbeh AND ja.Attrstatus = 1
        ORDER BY ja.pkid LIMIT 1), '') AS MadrakEhraz,
    (SELECT ja.tajrobe FROM jobattribute ja
        WHERE ja.jobcode = po.jobcode AND ja.jobgroup = la.Rotbeh AND ja.Attrstatus = 1
        ORDER BY ja.pkid LIMIT 1) AS TajrobeEhraz
FROM personel p
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
LEFT JOIN Ahkam la ON la.AhkamId = l.LastAhkamID
LEFT JOIN jobs j ON j.jobid = la.JobID
LEFT JOIN Post po ON po.pkid = j.postid
LEFT JOIN SavabeqTahsili st ON st.STID = l.LastSTID
LEFT JOIN tblMadrak md ON md.MadrakId = st.AkharinMadrak
WHERE p.Status = 1;

-- One row per previous-work item, with the employee's current unit, section
-- (latest decree) and post.
CREATE VIEW vw_SabegheKarReport AS
SELECT
    p.Personelid AS PersonelID,
    p.PersonelFamily || ' - ' || p.PersOnelName AS PersName,
    p.PersOnelName AS FirstName,
    p.PersonelFamily AS LastName,
    p.Status AS Status,
    k.ComPanyName AS CompanyName,
    k.Semat AS Semat,
    k.StartDate AS StartDate,
    k.EndDate AS EndDate,
    k.ResonLeave AS ReasonLeave,
    COALESCE(c.Cityname, '') AS City,
    k.Sabeghe AS SabegheDay,
    k.DarSadSabeghe AS DarsadSabeghe,
    CASE k.MortabetBaSherkat WHEN 1 THEN 'است' ELSE 'نیست' END AS MBS,
    COALESCE(j.ONVANjob, p.Semat) AS JobDesc,
    la.DepID AS DepID,
    COALESCE(d.depname, '') AS DepName,
    la.SectionID AS SecID,
    COALESCE(s.sectionname, '') AS SecName
FROM SabeqehKAreQabli k
INNER JOIN personel p ON p.Personelid = k.Personelid
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
LEFT JOIN Ahkam la ON la.AhkamId = l.LastAhkamID
LEFT JOIN jobs j ON j.jobid = la.JobID
LEFT JOIN Departeman d ON d.depid = la.DepID
LEFT JOIN section s ON s.sectionid = la.SectionID
LEFT JOIN city c ON c.cityCode = k.Cityid;

-- One row per guarantor (ZamenType 0) with the employee's data.
CREATE VIEW vw_rptZamen AS
SELECT
    p.Personelid AS PersonelID,
    p.PersonelFamily || ' - ' || p.PersOnelName AS PersName,
    p.FatherName AS FName,
    CASE WHEN LENGTH(p.HireDate) = 8 THEN SUBSTR(p.HireDate, 1, 4) || '/' || SUBSTR(p.HireDate, 5, 2) || '/' || SUBSTR(p.HireDate, 7, 2) ELSE '' END AS HDate,
    p.Tel AS Tel,
    p.Mobile AS PersonMobile,
    p.Address AS PersAddress,
    p.CodePosti AS PerCodePosti,
    p.Status AS Status,
    la.DepID AS DepID,
    COALESCE(d.depname, '') AS DepName,
    la.SectionID AS SecID,
    COALESCE(s.sectionname, '') AS SecName,
    z.FirstName || ' ' || z.LastName AS ZName,
    z.Relation AS ZRelation,
    z.Job AS ZJob,
    z.HomeAddress AS ZAddress,
    z.HomeTel AS ZHTEL,
    z.JobTel AS ZJTEL,
    z.Mobile AS ZMobile,
    z.JobAddress AS ZJobAddress,
    COALESCE(zt.ZemanatTypeDesc, '') AS ZTypeDesc,
    z.ZemanatPrice AS ZPrice,
    z.BankName AS ZBank,
    z.BranchName AS ZBranch,
    z.Account AS ZAccount
FROM Zamen z
INNER JOIN personel p ON p.Personelid = z.personelId
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
LEFT JOIN Ahkam la ON la.AhkamId = l.LastAhkamID
LEFT JOIN Departeman d ON d.depid = la.DepID
LEFT JOIN section s ON s.sectionid = la.SectionID
LEFT JOIN ZemanatTypes zt ON zt.ZemanatTypeId = z.ZemanatTypeId
WHERE z.ZamenType = 0;

-- One row per dependant. FHasBime: supplementary insurance (1/0);
-- FHasBime2: the same as text.
CREATE VIEW vw_rptPersonnelFamily AS
SELECT
    p.Personelid AS PersonelID,
    p.PersOnelName AS PersName,
    p.PersonelFamily AS PersLastName,
    p.CodeMelli AS PersCodeMelli,
    COALESCE(j.ONVANjob, p.Semat) AS JobDesc,
    la.DepID AS DepID,
    COALESCE(d.depname, '') AS DepName,
    la.SectionID AS SecID,
    COALESCE(s.sectionname, '') AS SecName,
    f.HasBimeMokamel AS FHasBime,
    f.nameTakafol AS FName,
    f.familyTakafol AS FLastName,
    f.fathername AS FFatherName,
    COALESCE(r.Relation, '') AS Relation,
    f.BirthDate AS FBD,
    f.Idnum AS IDNum,
    f.NumBimeh AS FBimeNo,
    CASE f.HasBimeMokamel WHEN 1 THEN 'دارد' ELSE 'ندارد' END AS FHasBime2,
    f.IsTakafol AS IsTakafol,
    f.govahi18 AS FGovahi18,
    f.dategovahi18 AS FDateGovahi,
    f.CodeMeli AS FCodeMelli,
    p.Status AS Status
FROM Family f
INNER JOIN personel p ON p.Personelid = f.Personelid
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
LEFT JOIN Ahkam la ON la.AhkamId = l.LastAhkamID
LEFT JOIN jobs j ON j.jobid = la.JobID
LEFT JOIN Departeman d ON d.depid = la.DepID
LEFT JOIN section s ON s.sectionid = la.SectionID
LEFT JOIN vwRelation r ON r.id = f.Relation;

-- Active / inactive personnel with their latest status row.
CREATE VIEW vw_k_RptUnActive AS
SELECT
    p.Personelid AS PersonelID,
    p.PersonelFamily || ' - ' || p.PersOnelName AS Name,
    COALESCE(s.sectionname, '') AS SectionName,
    CASE WHEN LENGTH(p.HireDate) = 8 THEN SUBSTR(p.HireDate, 1, 4) || '/' || SUBSTR(p.HireDate, 5, 2) || '/' || SUBSTR(p.HireDate, 7, 2) ELSE '' END AS HireDate,
    CASE WHEN LENGTH(COALESCE(u.TarkDate, '')) = 8 THEN SUBSTR(COALESCE(u.TarkDate, ''), 1, 4) || '/' || SUBSTR(COALESCE(u.TarkDate, ''), 5, 2) || '/' || SUBSTR(COALESCE(u.TarkDate, ''), 7, 2) ELSE '' END AS TarkDate,
    CASE WHEN COALESCE(u.flagStatus, 1) = 0 THEN COALESCE(ud.Dalil, '') ELSE '' END AS Dalil,
    COALESCE(u.Tozihat, '') AS Tozihat,
    p.Status AS Hidden_flagStatus
FROM personel p
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
LEFT JOIN UnActive u ON u.UnAcID = l.LastUnAcID
LEFT JOIN vwUnactiveDalil ud ON ud.Id = u.AlatTark
LEFT JOIN section s ON s.sectionid = p.Sectionid;

-- One row per employee, field of activity and decree.
CREATE VIEW vw_rptHozehFaaliat AS
SELECT
    a.ActivityID AS ActivityID,
    t.ActivityName AS ActivityName,
    p.Personelid AS PersonelID,
    p.PersonelFamily || ' - ' || p.PersOnelName AS PersName,
    a.DateStart AS DateStart,
    p.Tel AS Tel,
    p.Mobile AS PersonMobile,
    p.Address AS PersAddress,
    p.CodePosti AS PerCodePosti,
    p.CodeMelli AS PerCodeMelli,
    COALESCE(j.ONVANjob, '') AS JobDesc,
    COALESCE(d.depname, '') AS DepName,
    COALESCE(s.sectionname, '') AS SecName,
    a.AhkamId AS AhkamID,
    p.Status AS Status,
    CASE WHEN LENGTH(p.HireDate) = 8 THEN SUBSTR(p.HireDate, 1, 4) || '/' || SUBSTR(p.HireDate, 5, 2) || '/' || SUBSTR(p.HireDate, 7, 2) ELSE '' END AS HDate,
    CASE WHEN LENGTH(a.DateStart) = 8 THEN SUBSTR(a.DateStart, 1, 4) || '/' || SUBSTR(a.DateStart, 5, 2) || '/' || SUBSTR(a.DateStart, 7, 2) ELSE '' END AS FDateStart,
    p.FatherName AS FName
FROM Ahkam a
INNER JOIN personel p ON p.Personelid = a.PersonelID
INNER JOIN tblActivity t ON t.ActivityID = a.ActivityID
LEFT JOIN jobs j ON j.jobid = a.JobID
LEFT JOIN Departeman d ON d.depid = a.DepID
LEFT JOIN section s ON s.sectionid = a.SectionID;

-- Language skills and certificates per employee (one row per language,
-- skill and certificate). Captions are the column names; a blank in a
-- caption is written as '_'.
CREATE VIEW vw_PersonelLanguageSkill AS
SELECT
    p.PersonelFamily || ' - ' || p.PersOnelName AS پرسنل,
    COALESCE(s.sectionname, '') AS محل_استقرار,
    COALESCE(d.depname, '') AS دپارتمان,
    COALESCE(j.ONVANjob, p.Semat) AS سمت,
    lg.L_Name AS زبان,
    COALESCE(ls.LS_Title, '') AS مهارت,
    COALESCE(lst.LST_Title, '') AS سطح,
    COALESCE(lc.LC_Title, '') AS مدرك,
    CASE WHEN LENGTH(COALESCE(plc.PLC_Date, '')) = 8 THEN SUBSTR(COALESCE(plc.PLC_Date, ''), 1, 4) || '/' || SUBSTR(COALESCE(plc.PLC_Date, ''), 5, 2) || '/' || SUBSTR(COALESCE(plc.PLC_Date, ''), 7, 2) ELSE '' END AS تاريخ_اخذ_مدرك,
    COALESCE(li.LI_Title, '') AS مركز_اخذ_مدرك,
    p.Personelid AS _H_I_D_D_E_N_PersonelID,
    pl.PL_LanguageID AS _H_I_D_D_E_N_L_ID,
    pls.PLS_LSID AS _H_I_D_D_E_N_LS_ID,
    pls.PLS_LSTIS AS _H_I_D_D_E_N_LST_ID,
    plc.PLC_LCID AS _H_I_D_D_E_N_LC_ID,
    p.Status AS _H_I_D_D_E_N_Status
FROM Personel_Language pl
INNER JOIN personel p ON p.Personelid = pl.PL_PersonelID
INNER JOIN Languages lg ON lg.L_ID = pl.PL_LanguageID
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
LEFT JOIN Ahkam la ON la.AhkamId = l.LastAhkamID
LEFT JOIN jobs j ON j.jobid = la.JobID
LEFT JOIN Departeman d ON d.depid = la.DepID
LEFT JOIN section s ON s.sectionid = la.SectionID
LEFT JOIN Personel_Language_Skill pls ON pls.PLS_PLID = pl.PL_ID
LEFT JOIN LanguageSkill ls ON ls.LS_ID = pls.PLS_LSID
LEFT JOIN LanguageSkillType lst ON lst.LST_ID = pls.PLS_LSTIS
LEFT JOIN Personel_Language_Certificate plc ON plc.PLC_PLID = pl.PL_ID
LEFT JOIN LanguageCertificate lc ON lc.LC_ID = plc.PLC_LCID
LEFT JOIN LanguageInstitute li ON li.LI_ID = plc.PLC_LIID;

-- Fields of study with specialisations and degree levels.
CREATE VIEW vw_rptReshteTahsili AS
SELECT
    r.ReshteTypeID AS ReshteTypeID,
    COALESCE(t.TypeName, '') AS TypeName,
    r.ReshteName AS ReshteName,
    COALESCE(g.GerayeshName, '') AS GerayeshName,
    COALESCE(m.Madrak, '') AS Madrak
FROM tblReshteTahsili r
LEFT JOIN tblReshtehType t ON t.ReshteTypeID = r.ReshteTypeID
LEFT JOIN tblGerayesh g ON g.RTID = r.RTID
LEFT JOIN tblMadrak m ON m.MadrakId = r.MadrakID;

-- Contract end per employee (latest contract). tozihat: the contract's
-- subject.
CREATE VIEW V_etmamdate AS
SELECT
    p.Personelid AS pid,
    g.edate AS Etmamdate,
    p.Sectionid AS sectionid,
    g.stekhdamid AS stekhdamid,
    g.titel AS tozihat,
    p.Status AS status
FROM personel p
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
INNER JOIN Garardad g ON g.gararid = l.LastGararID;

-- Documents per employee with their properties.
CREATE VIEW V_PersMardarekPID AS
SELECT
    p.Personelid AS PersonelID,
    p.PersonelFamily || ' - ' || p.PersOnelName AS Name,
    p.Status AS status,
    k.KMID AS kmid,
    k.MadrakName AS MadrakName,
    COALESCE(ms.StatusName, '') AS NoeSataus,
    pm.TahvilDate AS tahvilDate,
    pm.Tozihat AS Tozihat,
    COALESCE(md.MdetailsDSC, '') AS MdetailsDSC,
    COALESCE(mp.Description, '') AS Description
FROM PersonelMadarek pm
INNER JOIN personel p ON p.Personelid = pm.PersonelID
INNER JOIN KindMadarek k ON k.KMID = pm.KindMadrakid
LEFT JOIN MadarekStatus ms ON ms.StatusCode = pm.StatusCode
LEFT JOIN MadarekProperties mp ON mp.personelMadrakId = pm.PMID
LEFT JOIN MadarekDetails md ON md.MDID = mp.PersonelDetailsId;

-- Document checklist per employee in display form.
CREATE VIEW V_Rptkasr AS
SELECT
    p.Personelid AS personelid,
    p.PersonelFamily || ' - ' || p.PersOnelName AS name,
    CASE k.Photo WHEN 1 THEN 'دارد' WHEN 2 THEN 'لازم نیست' ELSE 'ندارد' END AS photo,
    CASE k.Shenascopy WHEN 1 THEN 'دارد' WHEN 2 THEN 'لازم نیست' ELSE 'ندارد' END AS shenascopy,
    CASE k.MadrakTahsilcopy WHEN 1 THEN 'دارد' WHEN 2 THEN 'لازم نیست' ELSE 'ندارد' END AS Madraktahsilcopy,
    CASE k.Addiction WHEN 1 THEN 'دارد' WHEN 2 THEN 'لازم نیست' ELSE 'ندارد' END AS addiction,
    CASE k.SoeaPishineh WHEN 1 THEN 'دارد' WHEN 2 THEN 'لازم نیست' ELSE 'ندارد' END AS Soeapishineh,
    CASE k.Formstekhdam WHEN 1 THEN 'دارد' WHEN 2 THEN 'لازم نیست' ELSE 'ندارد' END AS formstekhdam,
    CASE k.photocopyBime WHEN 1 THEN 'دارد' WHEN 2 THEN 'لازم نیست' ELSE 'ندارد' END AS photocopybime,
    CASE k.Photocopypersoneli WHEN 1 THEN 'دارد' WHEN 2 THEN 'لازم نیست' ELSE 'ندارد' END AS photocopypersoneli,
    CASE k.zemanat WHEN 1 THEN 'دارد' WHEN 2 THEN 'لازم نیست' ELSE 'ندارد' END AS zemanat,
    CASE k.Sabeqhkar WHEN 1 THEN 'دارد' WHEN 2 THEN 'لازم نیست' ELSE 'ندارد' END AS sabeqhkar,
    CASE k.Khedmatcopy WHEN 1 THEN 'دارد' WHEN 2 THEN 'لازم نیست' ELSE 'ندارد' END AS khedmatcopy,
    CASE k.Drivingcopy WHEN 1 THEN 'دارد' WHEN 2 THEN 'لازم نیست' ELSE 'ندارد' END AS drivingcopy,
    CASE k.checkOrsefte WHEN 1 THEN 'سفته' ELSE 'چک' END AS checkorsefte,
    k.mablaghzemanat AS mablaghzemanat,
    k.tozihat AS tozihat,
    p.Status AS status
FROM KasrMadarek k
INNER JOIN personel p ON p.Personelid = k.personelId;

-- ---------------------------------------------------------------------------
-- Views over decrees, jobs and contracts
-- ---------------------------------------------------------------------------

CREATE VIEW vwCheckNewHokm AS
SELECT
    a.PersonelID AS Personelid,
    p.PersOnelName AS PersOnelName,
    p.PersonelFamily AS PersonelFamily,
    a.Hokm_No AS Hokm_no,
    COALESCE(k.kindhokm, '') AS Kindhokm,
    a.DateStart AS dateStart,
    COALESCE(s.sectionname, '') AS SectionName,
    a.IsPersonel AS ispersonel,
    a.AhkamId AS AhkamId
FROM Ahkam a
INNER JOIN personel p ON p.Personelid = a.PersonelID
LEFT JOIN KindHokm k ON k.pkid = a.HokmType
LEFT JOIN section s ON s.sectionid = a.SectionID;

-- One row per employee with the data of the latest decree.
CREATE VIEW vwPersonelHokmLastInfo AS
SELECT
    p.Personelid AS Personelid,
    p.PersOnelName AS PersOnelName,
    p.PersonelFamily AS PersonelFamily,
    COALESCE(s.sectionname, '') AS SectionName,
    COALESCE(cs.Cityname, '') AS Cityname,
    p.FatherName AS FatherName,
    p.IDNumber AS IDNumber,
    p.BirthDate AS BirthDate,
    CASE p.Jensiat WHEN 1 THEN 'زن' ELSE 'مرد' END AS Jensiat,
    la.DateStart AS DateStart,
    l.CountOlad AS CountOlad,
    COALESCE(vf.Vazeait, '') AS Vazeait,
    COALESCE(md.Madrak, '') AS Madrak,
    COALESCE(vk.VazeaitKhedmat, '') AS VazeaitKhedmat,
    p.Semat AS Semat,
    COALESCE(j.titeljob, '') AS TitelJob,
    p.HireDate AS HireDate,
    COALESCE(d.depname, '') AS Depname,
    la.Rotbeh AS Rotbeh,
    COALESCE(k.kindhokm, '') AS Kindhokm,
    la.HokmDes AS HokmDes,
    la.DateSodoor AS DateSodoor,
    la.Hokm_No AS Hokm_no,
    p.Status AS Status
FROM personel p
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
INNER JOIN Ahkam la ON la.AhkamId = l.LastAhkamID
LEFT JOIN section s ON s.sectionid = la.SectionID
LEFT JOIN Departeman d ON d.depid = la.DepID
LEFT JOIN jobs j ON j.jobid = la.JobID
LEFT JOIN KindHokm k ON k.pkid = la.HokmType
LEFT JOIN SavabeqTahsili st ON st.STID = l.LastSTID
LEFT JOIN tblMadrak md ON md.MadrakId = st.AkharinMadrak
LEFT JOIN city cs ON cs.cityCode = p.CitySodoor
LEFT JOIN tblVazeaitFamilly vf ON vf.id = p.VazeaitFamilly
LEFT JOIN tblVazeaitKhedmat vk ON vk.id = p.VazeaitKhedmat;

-- Dates of the decree in force (latest decree) of every active employee.
CREATE VIEW vw_HokmDate AS
SELECT
    p.Personelid AS Personelid,
    p.PersOnelName AS PersonelName,
    p.PersonelFamily AS PersonelFamily,
    la.DateStart AS DateStart,
    la.DateEnd AS DateEnd,
    la.Hokm_No AS Hokm_No,
    la.HokmType AS HokmType,
    p.Semat AS Semat,
    COALESCE(s.sectionname, '') AS SectionName
FROM personel p
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
INNER JOIN Ahkam la ON la.AhkamId = l.LastAhkamID
LEFT JOIN section s ON s.sectionid = la.SectionID
WHERE p.Status = 1;

CREATE VIEW vw_PostInJobs AS
SELECT
    po.pkid AS pkid,
    po.postname AS name,
    po.poststatus AS Poststatus,
    po.postcode AS postcode,
    po.jobcode AS jobcode
FROM Post po;

CREATE VIEW vw_ReshtehName AS
SELECT
    r.RTID AS rtid,
    r.ReshteName AS RName,
    r.ReshteName AS Name,
    r.MadrakID AS MadrakID,
    r.ReshteTypeID AS ReshteTypeID
FROM tblReshteTahsili r;

CREATE VIEW vw_k_University_UniType AS
SELECT
    u.UniversityID AS UniversityID,
    u.UniName AS UniName,
    COALESCE(t.UniTypeName, '') AS UniTypeName,
    u.UniTypeID AS UniTypeID
FROM tblUniversity u
LEFT JOIN tblUniType t ON t.UniTypeID = u.UniTypeID;

CREATE VIEW Vw_PersonelMadarekScan AS
SELECT
    s.PersonelMadarekScanId AS PersonelMadarekScanID,
    s.PersonelMadarekId AS PersonelMadarekID,
    s.FileName AS FileName,
    s.FileExtension AS FileExtension
FROM PersonelMadarekScan s;

-- Contract data: one row per employee for the latest contract, with the pay
-- of the latest salary decree (mozdeshoghl monthly base wage, mozd daily
-- base wage, fogh job allowance, maskan housing, olad child allowance,
-- mazaya all items but the base wage, sumhoghogh total). Dates slashed.
CREATE VIEW v_gharardad AS
SELECT
    p.PersonelFamily || '  -  ' || p.PersOnelName AS name,
    CASE p.VazeaitFamilly WHEN 0 THEN 'مجرد' WHEN 1 THEN 'متاهل' WHEN 2 THEN 'مطلقه' ELSE COALESCE(vf.Vazeait, '') END AS mo,
    p.FatherName AS fname,
    p.IDNumber AS no,
    CASE WHEN LENGTH(p.BirthDate) = 8 THEN SUBSTR(p.BirthDate, 1, 4) || '/' || SUBSTR(p.BirthDate, 5, 2) || '/' || SUBSTR(p.BirthDate, 7, 2) ELSE '' END AS bdate,
    CASE WHEN LENGTH(g.Sdate) = 8 THEN SUBSTR(g.Sdate, 1, 4) || '/' || SUBSTR(g.Sdate, 5, 2) || '/' || SUBSTR(g.Sdate, 7, 2) ELSE '' END AS sdate,
    CASE WHEN LENGTH(g.edate) = 8 THEN SUBSTR(g.edate, 1, 4) || '/' || SUBSTR(g.edate, 5, 2) || '/' || SUBSTR(g.edate, 7, 2) ELSE '' END AS Edate,
    l.CountOlad AS child,
    COALESCE(vk.VazeaitKhedmat, '') AS vk,
    COALESCE(md.Madrak, '') AS tahsil,
    p.Tel AS ptel,
    lsal.Rotbeh AS grooh,
    COALESCE((SELECT i.NoKargah FROM Initial i LIMIT 1), '') AS no_kargah,
    p.Personelid AS personelid,
    lp.DepID AS dep,
    COALESCE(d.depname, '') AS depname,
    p.Sectionid AS secid,
    COALESCE(s.sectionname, '') AS secname,
    p.NumBimeh AS numbimeh,
    COALESCE(rt.ReshteName, TRIM(st.Reshteh), '') AS reshteh,
    COALESCE(ps.MozdeMabna, 0) AS mozdeshoghl,
    COALESCE(ps.Fogh, 0) AS fogh,
    CAST(COALESCE(ps.MozdeMabna, 0) / 30 AS BIGINT) AS mozd,
    COALESCE(ps.Maskan, 0) AS maskan,
    COALESCE(ps.Mazaya, 0) AS mazaya,
    COALESCE(ps.MozdAndMazaya, 0) AS sumhoghogh,
    COALESCE(ps.Olad, 0) AS olad,
    COALESCE((SELECT i.CompanyName FROM Initial i LIMIT 1), '') AS namecomp,
    TRIM(p.Address || ' - ' || p.Tel) AS padd,
    p.Address2 AS padd2,
    COALESCE((SELECT i.add_sherkat FROM Initial i LIMIT 1), '') AS addr,
    COALESCE((SELECT i.add_sherkat FROM Initial i LIMIT 1), '') AS addkar,
    p.Tel AS tel,
    g.stekhdamid AS StekhdamId,
    g.gararid AS shomare,
    CASE WHEN LENGTH(g.datesodoor) = 8 THEN SUBSTR(g.datesodoor, 1, 4) || '/' || SUBSTR(g.datesodoor, 5, 2) || '/' || SUBSTR(g.datesodoor, 7, 2) ELSE '' END AS datesodoor,
    COALESCE(po.postname, j.ONVANjob, '') AS onvanshoghl,
    COALESCE(c.Cityname, '') AS c,
    p.AccountNo AS AccountNo,
    p.CodeMelli AS CodeMelli,
    g.titel AS titel,
    g.signflag AS signflag,
    p.Status AS status
FROM personel p
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
INNER JOIN Garardad g ON g.gararid = l.LastGararID
LEFT JOIN Ahkam lp ON lp.AhkamId = l.LastAhkamID
LEFT JOIN Ahkam lsal ON lsal.AhkamId = l.LastSalaryAhkamID
LEFT JOIN vwAhkamPaySum ps ON ps.AhkamId = l.LastSalaryAhkamID
LEFT JOIN Departeman d ON d.depid = lp.DepID
LEFT JOIN jobs j ON j.jobid = lp.JobID
LEFT JOIN Post po ON po.pkid = g.pkid
LEFT JOIN section s ON s.sectionid = p.Sectionid
LEFT JOIN SavabeqTahsili st ON st.STID = l.LastSTID
LEFT JOIN tblMadrak md ON md.MadrakId = st.AkharinMadrak
LEFT JOIN tblReshteTahsili rt ON rt.RTID = st.reshtetahsiliID
LEFT JOIN tblVazeaitFamilly vf ON vf.id = p.VazeaitFamilly
LEFT JOIN tblVazeaitKhedmat vk ON vk.id = p.VazeaitKhedmat
LEFT JOIN city c ON c.cityCode = p.CitySodoor;

-- Contract data for word-processor templates (placeholders = column names).
CREATE VIEW v_Gharardad_Word AS
SELECT
    v.personelid AS PersonelId,
    v.child AS Child,
    v.olad AS olad,
    v.vk AS vk,
    v.fogh AS fogh,
    v.tahsil AS tahsil,
    v.mo AS mo,
    v.ptel AS ptel,
    v.fname AS fName,
    v.no_kargah AS no_kargah,
    v.bdate AS bdate,
    v.no AS no,
    v.c AS c,
    v.namecomp AS namecomp,
    v.dep AS dep,
    v.name AS Name,
    v.depname AS depname,
    v.grooh AS grooh,
    v.secname AS secname,
    v.sdate AS sdate,
    v.secid AS Secid,
    v.Edate AS Edate,
    v.numbimeh AS numbimeh,
    v.padd AS padd,
    v.reshteh AS reshteh,
    v.onvanshoghl AS onvanshoghl,
    v.mozdeshoghl AS mozdeshoghl,
    v.mozd AS mozd,
    v.datesodoor AS datesodoor,
    v.maskan AS maskan,
    v.shomare AS shomare,
    v.mazaya AS mazaya,
    v.AccountNo AS AccountNo,
    v.sumhoghogh AS sumhoghogh,
    v.CodeMelli AS CodeMelli
FROM v_gharardad v;

-- ---------------------------------------------------------------------------
-- Views for training reports
-- ---------------------------------------------------------------------------

CREATE VIEW V_RPTAmozeshPersonel AS
SELECT
    p.Personelid AS personelid,
    p.Status AS status,
    p.PersonelFamily || ' - ' || p.PersOnelName AS name,
    CASE p.Jensiat WHEN 1 THEN 'زن' ELSE 'مرد' END AS Jensiat,
    p.Semat AS semat,
    p.HireDate AS hiredate,
    p.FatherName AS fathername,
    p.IDNumber AS idnumber,
    COALESCE(d.depname, '') AS depname,
    p.BirthDate AS birthdate,
    COALESCE(c.Cityname, '') AS Cityname,
    COALESCE(sk.stekhdamname, '') AS StekhdamName,
    p.Tel AS tel,
    COALESCE((SELECT i.CompanyName FROM Initial i LIMIT 1), '') AS companyname,
    (SELECT i.Arm FROM Initial i LIMIT 1) AS Arm
FROM personel p
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
LEFT JOIN Ahkam la ON la.AhkamId = l.LastAhkamID
LEFT JOIN Departeman d ON d.depid = la.DepID
LEFT JOIN Stekhdam sk ON sk.stekhdamid = la.StekhdamID
LEFT JOIN city c ON c.cityCode = p.CitySodoor;

-- Courses of an employee. incom / outcom: 1 when held inside / outside
-- the company.
CREATE VIEW V_RPTAmozeshOutCompany AS
SELECT
    a.Personelid AS personelid,
    COALESCE(ca.NameDoreh, '') AS nameDoreh,
    a.namemoaseseh AS namemoaseseh,
    a.Modat AS Modat,
    a.Datestart AS Datestart,
    a.dateEnd AS Dateend,
    CASE a.IncoOutCo WHEN 1 THEN 1 ELSE 0 END AS incom,
    CASE a.IncoOutCo WHEN 1 THEN 0 ELSE 1 END AS outcom,
    a.Tozihat AS Tozihat,
    a.incoOutCo2 AS incoOutCo2
FROM Amozeshi a
LEFT JOIN CategoriesAmozesh ca ON ca.Dorehid = a.Dorehid;

CREATE VIEW V_RPTAmozeshMadrak AS
SELECT
    st.PersonelID AS personelid,
    COALESCE(md.Madrak, '') AS Madrak,
    COALESCE(rt.ReshteName, TRIM(st.Reshteh), '') AS Reshteh,
    st.PresentDate AS PresentDate,
    st.ReciveDate AS ReciveDate,
    st.ReciveCountry AS ReciveCountry,
    COALESCE(c.Cityname, '') AS city,
    st.Average AS Average,
    st.IsFinished AS IsFinished
FROM SavabeqTahsili st
LEFT JOIN tblMadrak md ON md.MadrakId = st.AkharinMadrak
LEFT JOIN tblReshteTahsili rt ON rt.RTID = st.reshtetahsiliID
LEFT JOIN city c ON c.cityCode = st.CityCode;

CREATE VIEW V_RPTAmozeshTeachingExperience AS
SELECT
    te.PersonelID AS personelid,
    tc.CourseName AS CourseName,
    COALESCE(tp.PalceName, '') AS PlaceName,
    te.TeachingHours AS TeachingHours,
    te.BargozarCount AS BargozarCount,
    te.StartDate AS StartDate,
    te.EndDate AS EndDate
FROM TeachingExperience te
INNER JOIN tblTeachingCourse tc ON tc.TeachingCourseID = te.TeachingCourseID
LEFT JOIN tblTeachingPlace tp ON tp.TeachingPlaceID = te.TeachingPlaceID;

-- Courses taken, with the unit of the employee's latest decree.
CREATE VIEW V_rpttotalAmozesh AS
SELECT
    p.Personelid AS pid,
    p.PersonelFamily || ' - ' || p.PersOnelName AS name,
    COALESCE(ca.NameDoreh, '') AS Ndor,
    a.Dorehid AS dorehid,
    la.DepID AS depid,
    p.Status AS status,
    a.Result AS result,
    a.dateEnd AS dateend,
    a.IncoOutCo AS Incooutco,
    a.incoOutCo2 AS Incooutco2
FROM Amozeshi a
INNER JOIN personel p ON p.Personelid = a.Personelid
INNER JOIN vwPersLast l ON l.PersonelID = p.Personelid
LEFT JOIN Ahkam la ON la.AhkamId = l.LastAhkamID
LEFT JOIN CategoriesAmozesh ca ON ca.Dorehid = a.Dorehid;

CREATE VIEW View_Doreh AS
SELECT
    ca.NameDoreh AS nd,
    ca.Dorehid AS di
FROM CategoriesAmozesh ca;
